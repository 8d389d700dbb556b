// The board's pure rules: group search order, fall, closing columns, generation, the colour
// refresh and the scores.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/util/Random.h"
#include "game/board/BoardRules.h"

using namespace NimboBlocks;

namespace {

// A board from rows of characters, top row first: '.' empty, '0'..'4' a colour.
Board Parse(const std::vector<std::string>& rows) {
  // The first row sets the width, so there must be at least one row and none may be shorter than
  // the first.
  Board b(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) {
      char c = rows[size_t(y)][size_t(x)];
      b.At({x, y}) = c == '.' ? kEmpty : c - '0';
    }
  return b;
}

// The reverse of Parse, top row first, so that a failed comparison prints boards in the form the
// tests write them.
std::vector<std::string> Rows(const Board& b) {
  std::vector<std::string> rows;
  for (int y = 0; y < b.height; ++y) {
    std::string r;
    for (int x = 0; x < b.width; ++x) r += b.At({x, y}) == kEmpty ? '.' : char('0' + b.At({x, y}));
    rows.push_back(r);
  }
  return rows;
}

// Counts how often each colour occurs. Negative values are skipped, and a colour must be below
// kColorCount because the index is not checked.
std::array<int, kColorCount> Counts(const std::vector<int>& colors) {
  std::array<int, kColorCount> n{};
  for (int c : colors)
    if (c >= 0) ++n[size_t(c)];
  return n;
}

// ---- neighbours ---------------------------------------------------------------------------------

TEST(BoardRules, NeighboursOfTheCornerUseTheOutsideMarker) {
  Board b(8, 8);
  // The four entries are left, right, up and down. The corner has no left or upper neighbour, so
  // entries 0 and 2 hold the marker and the positions of the others do not shift.
  auto n = CrossVectors(b, {0, 0});
  EXPECT_EQ(n[0], kOutside);
  EXPECT_EQ(n[1], (CellPos{1, 0}));
  EXPECT_EQ(n[2], kOutside);
  EXPECT_EQ(n[3], (CellPos{0, 1}));
  EXPECT_TRUE(GetColors(0).empty());
  // A request for more colours than exist is cut to the five there are.
  EXPECT_EQ(GetColors(9).size(), 5u);
  EXPECT_EQ(GetColors(3), (std::vector<int>{0, 1, 2}));
}

TEST(BoardRules, BottomEmptyRow) {
  Board b = Parse({"1.", "1.", "1."});
  EXPECT_EQ(BottomEmptyRow(b, 0), -1);  // a full column
  EXPECT_EQ(BottomEmptyRow(b, 1), 2);   // an empty column
  Board c = Parse({".", ".", "2"});
  // Rows count from the top, so the lowest free cell above a block in row 2 is row 1.
  EXPECT_EQ(BottomEmptyRow(c, 0), 1);
}

// ---- group search -------------------------------------------------------------------------------

TEST(BoardRules, GroupsComeInVisitOrderAndGrowDepthFirst) {
  // Cells are numbered x + y * width, so with width 4 the 2 in the second row is cell 5.
  Board b = Parse({
      "0011",
      "0211",
      "2233",
  });
  auto groups = FindGroups(b);
  ASSERT_EQ(groups.size(), 4u);
  // Group of 0 found at (0,0): left, right, up, down from each cell, depth first.
  EXPECT_EQ(groups[0], (std::vector<int>{0, 1, 4}));
  // From 2 the search goes right to 3, down to 7, then left to 6. Cell 6 comes last although it
  // touches the start, because 3 is followed to its end first.
  EXPECT_EQ(groups[1], (std::vector<int>{2, 3, 7, 6}));
  // The scan reaches 5 first, goes down to 9 and from there left to 8, so a group's cells are not
  // in ascending order.
  EXPECT_EQ(groups[2], (std::vector<int>{5, 9, 8}));
  EXPECT_EQ(groups[3], (std::vector<int>{10, 11}));
  // The hint takes the first of the largest.
  EXPECT_EQ(HintGroup(groups), groups[1]);
}

TEST(BoardRules, DiagonalNeighboursMakeNoGroupAndMovingBlocksLinkNothing) {
  Board diag = Parse({"01", "10"});
  EXPECT_TRUE(FindGroups(diag).empty());

  Board b = Parse({"000"});
  b.moving[1] = 1;  // the middle block is on its way: the two ends are not linked through it
  // Each end is now a single block, and a single block is no group. Once the middle one rests, all
  // three form one.
  EXPECT_TRUE(FindGroups(b).empty());
  b.moving[1] = 0;
  EXPECT_EQ(FindGroups(b).size(), 1u);
}

TEST(BoardRules, EqualGroupsHintTheOneFoundFirst) {
  Board b = Parse({
      "1.22",
      "1...",
  });
  auto groups = FindGroups(b);
  ASSERT_EQ(groups.size(), 2u);
  // Both groups have two blocks. The scan meets cell 0 before cell 2, and cell 4 lies directly
  // below cell 0.
  EXPECT_EQ(HintGroup(groups), (std::vector<int>{0, 4}));
  EXPECT_TRUE(HintGroup({}).empty());
}

// ---- fall and closing columns -------------------------------------------------------------------

struct CollapseCase {
  // The name also becomes part of the GoogleTest test name, so it must be unique in the suite and
  // hold only letters, digits and underscores.
  const char* name;
  std::vector<std::string> before, after;
};
// The case as ctest and the failure messages name it.
void PrintTo(const CollapseCase& c, std::ostream* os) { *os << c.name; }

class Collapse : public ::testing::TestWithParam<CollapseCase> {};

TEST_P(Collapse, FallThenCloseColumns) {
  Board b = Parse(GetParam().before);
  // The order matters, since closing moves whole columns that the fall has already packed. In
  // FirstColumnEmpty the 2 first drops to the bottom row, then all three columns move one to the
  // left.
  ApplyFall(b);
  ApplyCloseColumns(b);
  EXPECT_EQ(Rows(b), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    BoardRules, Collapse,
    ::testing::Values(
        CollapseCase{"MiddleCrushedColumnDropsInOrder", {"1", "2", ".", ".", "3"}, {".", ".", "1", "2", "3"}},
        CollapseCase{"EmptyColumnTwoCloses", {"01.34", "01.34"}, {"0134.", "0134."}},
        CollapseCase{"ColumnsOneAndTwoClose", {"0..34", "0..34"}, {"034..", "034.."}},
        CollapseCase{"FirstColumnEmpty", {".123", ".1.3"}, {"1.3.", "123."}},
        CollapseCase{"SettledBoardStays", {"..", "12"}, {"..", "12"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoardRules, FallMovesAreListedAndMovingBlocksStay) {
  Board b = Parse({"1", ".", "2", "."});
  auto moves = ApplyFall(b);
  // In a board one cell wide the cell number is the row. The lower block is listed first: 2 goes
  // from row 2 to 3, which lets 1 fall from row 0 to 2.
  EXPECT_EQ(moves, (std::vector<CellMove>{{2, 3}, {0, 2}}));
  Board m = Parse({"1", "."});
  m.moving[0] = 1;
  // A moving block is left where it is, even with an empty cell below it, and no move is listed.
  EXPECT_TRUE(ApplyFall(m).empty());
  // Columns 0 and 1 are both empty, so column 2 has two places to go.
  EXPECT_EQ(MoveLeftLength(Parse({"..1", "..1"}), 2), 2);
}

// ---- generation ---------------------------------------------------------------------------------

TEST(BoardRules, GenerationFillsEveryCellWithTheLevelsColours) {
  engine::Random rng(11);
  for (float difficulty : {0.f, 0.5f, 0.9f}) {
    // The generator carries on from one board to the next, so the three boards come from different
    // parts of one sequence.
    Board b = GenerateBoard(8, 8, 3, difficulty, rng);
    EXPECT_EQ(b.BlockCount(), 64);
    for (int c : b.colors) EXPECT_TRUE(c >= 0 && c < 3);
  }
}

TEST(BoardRules, DifficultyOneMakesNoGroupAndZeroMakesLargeOnes) {
  engine::Random rng(3);
  Board hard = GenerateBoard(8, 8, 3, 1.f, rng);
  // At difficulty 1 no two neighbours share a colour, so there is nothing to crush at the start.
  EXPECT_TRUE(FindGroups(hard).empty());
  Board easy = GenerateBoard(8, 8, 5, 0.f, rng);
  auto groups = FindGroups(easy);
  ASSERT_FALSE(groups.empty());
  // At difficulty 0 the largest group must have at least six blocks even with all five colours in
  // play. The fixed seed makes this repeatable.
  EXPECT_GE(HintGroup(groups).size(), 6u);
}

TEST(BoardRules, OneColourIsOneGroupAndNoColourIsAllBlue) {
  engine::Random rng(5);
  Board one = GenerateBoard(8, 8, 1, 0.5f, rng);
  ASSERT_EQ(FindGroups(one).size(), 1u);
  // With a single colour all 64 cells join up, whatever the difficulty asks for.
  EXPECT_EQ(FindGroups(one)[0].size(), 64u);
  Board none = GenerateBoard(4, 4, 0, 0.5f, rng);
  // A level without colours still gets a full board, with colour 0 in every cell.
  for (int c : none.colors) EXPECT_EQ(c, 0);
}

TEST(BoardRules, GenerationIsReplayedBySeed) {
  // Two generators are needed because each board advances the one it draws from. Equal seeds must
  // give equal boards, cell for cell.
  engine::Random a(99), b(99);
  EXPECT_EQ(GenerateBoard(8, 8, 4, 0.6f, a).colors, GenerateBoard(8, 8, 4, 0.6f, b).colors);
}

// ---- colour refresh -----------------------------------------------------------------------------

TEST(BoardRules, RefreshKeepsCountsAndEmptyCellsAndMakesAGroup) {
  engine::Random rng(17);
  for (float difficulty : {0.f, 0.5f, 0.9f}) {
    Board gen = GenerateBoard(8, 8, 5, 0.8f, rng);
    ApplyFall(gen);
    // The hole is in the top row, so no block hangs over it and the board remains a settled one.
    gen.At({0, 0}) = kEmpty;
    auto r = RefreshColors(gen, 5, difficulty, rng);
    EXPECT_TRUE(r.hasGroup);
    // A refresh only rearranges: each colour occurs as often as before, and the hole stays in cell
    // 0.
    EXPECT_EQ(Counts(r.colors), Counts(gen.colors));
    EXPECT_EQ(r.colors[0], kEmpty);
  }
}

TEST(BoardRules, RefreshOfTwoAndOnePutsTheEqualColoursTogether) {
  engine::Random rng(1);
  for (int i = 0; i < 20; ++i) {
    // Two 1s and a 0 in one row have a group only as 110 or 011. The 20 passes draw on from the
    // same generator, so the result may not depend on one lucky draw.
    auto r = RefreshColors(Parse({"101"}), 2, 0.5f, rng);
    EXPECT_EQ(Counts(r.colors), Counts(Parse({"101"}).colors));
    EXPECT_TRUE(r.hasGroup);
    EXPECT_EQ(r.colors[1], 1);  // the middle block must be one of the pair
  }
}

TEST(BoardRules, RefreshEndsInBoundedTimeWhereRandomAttemptsFail) {
  // Two of each colour on a 2 x 2 board at difficulty 1: random attempts make a checkerboard.
  engine::Random rng(8);
  auto r = RefreshColors(Parse({"01", "10"}), 2, 1.f, rng, 16);
  // The flag tells that the random attempts gave no usable board and another arrangement was
  // taken. That one must still have a group and keep two blocks of each colour.
  EXPECT_TRUE(r.fallback);
  EXPECT_TRUE(r.hasGroup);
  EXPECT_EQ(Counts(r.colors), (std::array<int, kColorCount>{2, 2, 0, 0, 0}));
  // No arrangement has a group: every colour once.
  auto none = RefreshColors(Parse({"012"}), 3, 0.f, rng, 4);
  // When no group is possible the call reports so and returns with the counts kept, rather than
  // searching on.
  EXPECT_FALSE(none.hasGroup);
  EXPECT_EQ(Counts(none.colors), Counts(Parse({"012"}).colors));
}

TEST(BoardRules, RefreshKeepsColoursOutsideTheLevelsPaletteAndWritesNoOtherColour) {
  engine::Random rng(4);
  Board b = Parse({"4433", "0011"});
  auto r = RefreshColors(b, 0, 0.3f, rng);  // a palette of no colours: counts still kept
  // Colours 3 and 4 are not in the palette, yet the comparison covers all five counters, so a
  // block recoloured to fit the palette would show up here.
  EXPECT_EQ(Counts(r.colors), Counts(b.colors));
  EXPECT_TRUE(r.hasGroup);
}

// ---- scores -------------------------------------------------------------------------------------

TEST(BoardRules, Scores) {
  struct {
    int blocks, score;
  } crush[] = {{2, 20}, {5, 125}, {6, 180}, {8, 320}, {12, 720}, {15, 1125}};
  // The expected scores are five times the square of the block count: 6 blocks give 5 * 36 = 180.
  for (auto c : crush) EXPECT_EQ(GroupScore(c.blocks), c.score);
  EXPECT_EQ(DefaultLevelTarget(0), 0);
  // The targets start at 2000 and rise by 3300 a level, so level 10 needs 2000 + 9 * 3300 = 31700.
  // Level 0 is a case of its own with target 0.
  EXPECT_EQ(DefaultLevelTarget(1), 2000);
  EXPECT_EQ(DefaultLevelTarget(2), 5300);
  EXPECT_EQ(DefaultLevelTarget(10), 31700);
  EXPECT_EQ(LevelEndBonus(0, 1000, 100, 2000), 2000);
  // The first argument costs 100 apiece off 1000, so 3 leaves 700. For 12 the result would be -200
  // and is held at 0, while 0 earns the full 2000.
  EXPECT_EQ(LevelEndBonus(3, 1000, 100, 2000), 700);
  EXPECT_EQ(LevelEndBonus(12, 1000, 100, 2000), 0);
}

}  // namespace
