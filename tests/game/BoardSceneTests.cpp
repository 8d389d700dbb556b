// The board in a scene, played on the manual clock with the null device: the entry of a new
// board, crush, fall and closing columns, the bomb, the hint, presses, the grey flash, the colour
// refresh, restored and tutorial boards, and blocks taken again from the pool.
//
// Sections
//   1. fixture: engine, save store, camera, level, board; boards written as rows of characters
//   2. entry of a new board
//   3. collapse after a crush or a bomb
//   4. hint
//   5. presses and the grey flash
//   6. colour refresh
//   7. restored and tutorial boards
//   8. the pool
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "engine/app/Engine.h"
#include "engine/app/EngineServices.h"
#include "engine/core/Time.h"
#include "engine/effects/Animator.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Random.h"
#include "framework/core/SingletonRegistry.h"
#include "game/board/Block.h"
#include "game/board/BoardRules.h"
#include "game/board/GameField.h"
#include "game/board/Grid.h"
#include "game/data/GameConfigManager.h"
#include "game/data/GameDataManager.h"
#include "game/data/UserDataManager.h"
#include "game/play/LevelManager.h"

using namespace NimboBlocks;
using engine::SceneObject;
using engine::Vec3;

namespace {

// ---- 1. fixture ---------------------------------------------------------------------------------

constexpr double kFrame = 1.0 / 60;

class BoardScene : public gametest::GameEngineTest {
 protected:
  void SetUp() override {
    OpenEngine("nimbo-board");
    if (HasFatalFailure()) return;

    SceneObject::Create("Main Camera")->AddComponent<engine::Camera>();
    UserDataManager::Instance().data.isFinishTutorial = true;
    SetLevel(5, 0.5f);
    field = GameField::Create();
    ASSERT_NE(field, nullptr);
    field->onBlockPressed.Add([this](Block* b) { taps.push_back(b); }, this);
    field->onNoGroupLeft.Add([this] { ++levelEnds; }, this);
  }

  void TearDown() override { CloseEngine(); }

  void SetLevel(int maxColor, float difficulty) {
    GameConfigManager::Instance().data.levelConfigs = {LevelConfig{1, 0, maxColor, difficulty}};
    if (LevelManager::Instance() == nullptr) SceneObject::Create("LevelManager")->AddComponent<LevelManager>();
    LevelManager::curLevel = 1;
    LevelManager::Instance()->InitLevelConfig();
  }

  static void Frame() { engine::Engine::Instance().RunFrame(); }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  static bool RunUntil(const std::function<bool()>& done, int maxFrames = 900) {
    for (int i = 0; i < maxFrames && !done(); ++i) Frame();
    return done();
  }
  bool RunUntilReady() {
    return RunUntil([this] { return field->IsAllBlockReady(); });
  }

  // A board written as its bottom rows ('.' empty, '0'..'4' a colour), restored as a saved
  // game and entered; the rows above are empty.
  void Restore(std::vector<std::string> bottomRows) {
    std::vector<BlockSave>& saves = GameDataManager::Instance().data.blockSaves;
    saves.clear();
    const int top = field->fieldSize.y - static_cast<int>(bottomRows.size());
    for (int r = 0; r < static_cast<int>(bottomRows.size()); ++r)
      for (int x = 0; x < field->fieldSize.x && x < static_cast<int>(bottomRows[size_t(r)].size()); ++x) {
        char c = bottomRows[size_t(r)][size_t(x)];
        if (c != '.') saves.push_back({field->CellIndex({x, top + r}), static_cast<BlockColor>(c - '0')});
      }
    field->Init();
    field->InitBlocks();
    ASSERT_TRUE(RunUntilReady());
    saves.clear();
  }

  std::vector<std::string> Rows(int bottom) const { return gametest::BottomRows(field->DumpBoard(), bottom); }

  Block* At(int x, int y) const { return field->BlockAt({x, y}); }

  // Every block rests in the cell that refers to it, exactly on its anchor.
  void ExpectSettledAndConsistent() const {
    for (int i = 0; i < static_cast<int>(GameField::blocks.size()); ++i) {
      Block* b = GameField::blocks[size_t(i)];
      if (b == nullptr) continue;
      EXPECT_EQ(b->index, i);
      EXPECT_EQ(b->pos, field->CellPosOf(i));
      EXPECT_FALSE(b->moving) << "cell " << i;
      EXPECT_TRUE(b->IsOnBoard());
      EXPECT_EQ(b->Object()->Position(), field->grids[size_t(i)]->Object()->Position()) << "cell " << i;
    }
  }

  // What the crush sequence does to the tapped group: each block destroyed, then the collapse.
  void Crush(CellPos tapped) {
    Block* b = field->BlockAt(tapped);
    ASSERT_NE(b, nullptr);
    auto group = std::find_if(field->matches.begin(), field->matches.end(), [b](const Matches& m) {
      return std::find(m.blocks.begin(), m.blocks.end(), b) != m.blocks.end();
    });
    ASSERT_NE(group, field->matches.end()) << "the tapped block is in no group";
    const std::vector<Block*> members = group->blocks;
    for (Block* m : members) m->Destroy();
    field->CheckMoveDown();
  }

  static std::array<int, kColorCount> Counts(const std::vector<int>& cells) {
    std::array<int, kColorCount> n{};
    for (int c : cells)
      if (c >= 0 && c < kColorCount) ++n[size_t(c)];
    return n;
  }

  GameField* field = nullptr;
  std::vector<Block*> taps;
  int levelEnds = 0;
};

// ---- 2. entry of a new board --------------------------------------------------------------------

TEST_F(BoardScene, NewBoardEntersBottomRowFirstStaggeredAndIsReadyOnlyWhenAllHaveLanded) {
  GameDataManager::Instance().data.gameDuration = 5;
  engine::Random::Global().Seed(42);
  field->Init();
  field->InitBlocks();

  // The board is the rules' generation for the same seed, so a seed replays the game.
  engine::Random replay(42);
  const Board expected = GenerateBoard(8, 8, 5, 0.5f, replay);
  EXPECT_EQ(field->CellColors(), expected.colors);
  EXPECT_EQ(GameDataManager::Instance().data.gameDuration, 0.f) << "a new game at level 1 starts its clock again";

  // Every block starts above the board, moving: the bottom row 0.6 of a cell over the top edge,
  // each row higher one cell higher, so a column enters as one stack.
  const float top = field->fieldRect.y + field->fieldRect.h;
  std::map<const Block*, Vec3> start;
  for (Block* b : GameField::blocks) {
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->moving);
    EXPECT_NEAR(b->Object()->Position().y, top + (7 - b->pos.y + 0.6f) * field->gridSize.y, 1e-4f);
    EXPECT_EQ(b->Object()->Position().x, field->grids[size_t(b->index)]->Object()->Position().x);
    start[b] = b->Object()->Position();
  }
  ASSERT_EQ(start.size(), 64u);

  std::map<const Block*, double> started;
  for (int i = 0; i < 600 && !field->IsAllBlockReady(); ++i) {
    Frame();
    for (auto& [b, p] : start)
      if (!started.count(b) && b->Object()->Position() != p) started[b] = engine::Time::time();
    if (field->IsAllBlockReady()) ExpectSettledAndConsistent();  // ready only once every block has landed
  }
  ASSERT_TRUE(field->IsAllBlockReady());
  ASSERT_EQ(started.size(), 64u);

  // Bottom row first, each row from the left, each start at least 0.02 s after the one before.
  std::vector<double> order;
  for (int y = 7; y >= 0; --y)
    for (int x = 0; x < 8; ++x) order.push_back(started[At(x, y)]);
  for (size_t i = 1; i < order.size(); ++i) EXPECT_GE(order[i] - order[i - 1], 0.02 - 1e-6) << "entry " << i;
  EXPECT_GE(order.back() - order.front(), 63 * 0.02 - 1e-6);
  ExpectSettledAndConsistent();
  EXPECT_FALSE(field->matches.empty());
}

TEST_F(BoardScene, ANewBoardAtLevelTwoKeepsTheGamesClock) {
  LevelManager::curLevel = 2;
  LevelManager::Instance()->InitLevelConfig();  // the level manager hands the board its level
  GameDataManager::Instance().data.gameDuration = 5;
  field->Init();
  field->InitBlocks();
  EXPECT_EQ(GameDataManager::Instance().data.gameDuration, 5.f);
  EXPECT_FALSE(field->IsAllBlockReady()) << "not ready before the blocks have entered";
  ASSERT_TRUE(RunUntilReady());
}

TEST_F(BoardScene, NeighboursAndTheLowestEmptyCellOfAColumn) {
  Restore({"1.", "2.", "34"});
  // The board value of the scene, as the rules see it.
  EXPECT_EQ(CrossVectors(field->ToBoard(), {0, 0}), (std::array<CellPos, 4>{kOutside, CellPos{1, 0}, kOutside, CellPos{0, 1}}));
  const Board board = field->ToBoard();
  EXPECT_EQ(board.At({0, 5}), 1);
  EXPECT_EQ(board.At({1, 7}), 4);
  EXPECT_EQ(board.BlockCount(), 4);
  EXPECT_EQ(BottomEmptyRow(board, 0), 4);
  EXPECT_EQ(BottomEmptyRow(board, 1), 6);
  EXPECT_EQ(BottomEmptyRow(board, 2), 7) << "an empty column";
  for (int y = 0; y < 8; ++y) field->CreateBlock({3, y})->SetColor(BlockColor::RED);
  EXPECT_EQ(BottomEmptyRow(field->ToBoard(), 3), -1) << "a full column";
  EXPECT_FALSE(field->IsInsideField({8, 0}));
  EXPECT_FALSE(field->IsInsideField({0, -1}));
  EXPECT_EQ(GameField::GetColors(3), (std::vector<BlockColor>{BlockColor::BLUE, BlockColor::GREEN, BlockColor::ORANGE}));
  EXPECT_TRUE(GameField::GetColors(0).empty());
  EXPECT_EQ(GameField::GetColors(7).size(), 5u);
}

// ---- 3. collapse after a crush or a bomb --------------------------------------------------------

struct CollapseCase {
  const char* name;
  std::vector<std::string> before;  // bottom rows
  bool bomb;                        // the bomb at `cell`; otherwise the crush of its group
  CellPos cell;
  std::vector<std::string> after;
  double minSeconds;  // a fall takes 0.3 s, a fall and a sideways move 0.6 s
};

void PrintTo(const CollapseCase& c, std::ostream* os) { *os << c.name; }

class BoardCollapse : public BoardScene, public ::testing::WithParamInterface<CollapseCase> {};

TEST_P(BoardCollapse, EndsPackedDownAndLeftSearchedAndReady) {
  const CollapseCase& c = GetParam();
  Restore(c.before);
  const int endsBefore = levelEnds;
  const double begin = engine::Time::time();
  if (c.bomb) field->Bomb(field->BlockAt(c.cell));
  else Crush(c.cell);

  // At once: not ready, and no group left to crush while blocks move.
  EXPECT_FALSE(field->IsAllBlockReady());
  EXPECT_TRUE(field->matches.empty());
  EXPECT_TRUE(field->matchedBlocks.empty());

  ASSERT_TRUE(RunUntilReady());
  const double took = engine::Time::time() - begin;
  EXPECT_GE(took, c.minSeconds - 1e-6);
  EXPECT_LE(took, c.minSeconds + 5 * kFrame);
  EXPECT_EQ(Rows(static_cast<int>(c.after.size())), c.after);
  ExpectSettledAndConsistent();
  // The search ran on the new board.
  std::vector<int> sizes;
  for (auto& g : FindGroups(field->ToBoard())) sizes.push_back(static_cast<int>(g.size()));
  EXPECT_EQ(field->LastGroupSizes(), sizes);
  EXPECT_EQ(levelEnds - endsBefore, sizes.empty() ? 1 : 0) << "a board left without a group ends the level";
}

INSTANTIATE_TEST_SUITE_P(
    Board, BoardCollapse,
    ::testing::Values(
        CollapseCase{"MiddleOfAColumnCrushedTheBlocksAboveDropInOrder",
                     {"3.......", "4.......", "11......", "2......."}, false, {0, 6},
                     {"........", "3.......", "4.......", "2......."}, 0.3},
        CollapseCase{"ColumnTwoCrushedColumnsThreeAndFourMoveOneLeft",
                     {"01234...", "10243..."}, false, {2, 7},
                     {"0134....", "1043...."}, 0.3},
        CollapseCase{"ColumnsOneAndTwoCrushedColumnsThreeAndFourMoveTwoLeft",
                     {"02234...", "12241..."}, false, {1, 6},
                     {"034.....", "141....."}, 0.3},
        CollapseCase{"BombInTheCornerRemovesFourAndTheRestFalls",
                     {"012.....", "340.....", "123....."}, true, {0, 7},
                     {"..2.....", "..0.....", "013....."}, 0.3},
        CollapseCase{"BombInTheMiddleThenAFallThenColumnsClose",
                     {"1.......", "2.3.....", "201.....", "4123...."}, true, {1, 6},
                     {"........", "........", "........", "13......"}, 0.6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardScene, ABlockThatFallsOntoAnEmptiedCellFallsOnAndRestsAtOnce) {
  // Column 0 from row 3: 1, 2, 3, a gap, 4.
  Restore({"1.", "2.", "3.", "..", "4."});
  Block* middle = At(0, 5);
  field->CheckMoveDown();
  Frames(6);  // 0.1 s into the fall
  ASSERT_TRUE(middle->moving);
  ASSERT_EQ(middle->pos, (CellPos{0, 6}));
  middle->Destroy();  // its cell empties while the blocks above are still falling
  ASSERT_TRUE(RunUntilReady());
  EXPECT_EQ(Rows(4), (std::vector<std::string>{"........", "1.......", "2.......", "4......."}));
  ExpectSettledAndConsistent();
}

// A whole level played through the scene, the first group each time: the array after each fall,
// after each closing of columns, the groups and the hint are what the board rules compute on
// the board value, step by step.
TEST_F(BoardScene, EveryCollapseOfALevelIsTheBoardRulesFallAndClosingOfColumns) {
  engine::Random::Global().Seed(7);
  SetLevel(3, 0.5f);
  field->Init();
  field->InitBlocks();
  ASSERT_TRUE(RunUntilReady());
  int crushes = 0;
  while (!field->Groups().empty()) {
    SCOPED_TRACE("crush " + std::to_string(crushes));
    Board expected = field->ToBoard();
    EXPECT_EQ(field->Groups(), FindGroups(expected));
    field->ShowMatchGuide();
    std::vector<int> hint = HintGroup(FindGroups(expected));
    std::sort(hint.begin(), hint.end());
    EXPECT_EQ(field->HintCells(), hint);
    field->HideMatchGuide();
    // The crush: the first group goes; the rules' fall, then their closing of columns.
    for (int cell : field->Groups().front()) {
      field->BlockAt(field->CellPosOf(cell))->Destroy();
      expected.colors[size_t(cell)] = kEmpty;
    }
    field->CheckMoveDown();
    // While blocks fall the array already holds the fall (with nothing to fall, the columns close
    // at once).
    if (!ApplyFall(expected).empty()) EXPECT_EQ(field->CellColors(), expected.colors) << "the fall";
    ASSERT_TRUE(RunUntilReady());
    ApplyCloseColumns(expected);
    EXPECT_EQ(field->CellColors(), expected.colors) << "the closing of columns";
    ExpectSettledAndConsistent();
    ++crushes;
  }
  EXPECT_GT(crushes, 5);
  EXPECT_EQ(levelEnds, 1) << "no group left ends the level once";
}

// ---- 4. hint ------------------------------------------------------------------------------------

struct HintCase {
  const char* name;
  std::vector<std::string> bottom;
  std::vector<int> cells;
};

void PrintTo(const HintCase& c, std::ostream* os) { *os << c.name; }

class BoardHint : public BoardScene, public ::testing::WithParamInterface<HintCase> {};

TEST_P(BoardHint, ShowsTheFirstOfTheLargestGroupsAndHidesEverywhere) {
  Restore(GetParam().bottom);
  field->ShowMatchGuide();
  EXPECT_EQ(field->HintCells(), GetParam().cells);
  field->HideMatchGuide();
  EXPECT_TRUE(field->HintCells().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Board, BoardHint,
    ::testing::Values(HintCase{"EqualGroupsTheFirstFromTheTopWins", {"...111..", "222....."}, {51, 52, 53}},
                      HintCase{"ALargerGroupFoundLaterWins", {"11......", "0.2.222."}, {60, 61, 62}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- 5. presses and the grey flash --------------------------------------------------------------

TEST_F(BoardScene, PressesReachTheBlockOnlyWhenItRestsIsTouchableAndNotUnderTheInterface) {
  Restore({"1.", "2.", "3.", "..", "40"});
  auto tap = [this](int x, int y) {
    taps.clear();
    EXPECT_TRUE(field->TapCell(x, y));
    Frame();
    return taps;
  };
  // A resting block.
  EXPECT_EQ(tap(1, 7), std::vector<Block*>{At(1, 7)});
  // Its touch disabled.
  At(1, 7)->SetTouchEnable(false);
  EXPECT_TRUE(tap(1, 7).empty());
  At(1, 7)->SetTouchEnable(true);
  // Moving blocks: the array already holds them in their new cells.
  field->CheckMoveDown();
  Frame();
  ASSERT_TRUE(At(0, 6)->moving);
  EXPECT_FALSE(field->IsBlockReady(At(0, 6)));
  EXPECT_TRUE(tap(0, 6).empty());
  ASSERT_TRUE(RunUntilReady());
  EXPECT_EQ(tap(0, 6), std::vector<Block*>{At(0, 6)});

  // An interface element over the board takes the press, unless the tutorial guides a block tap.
  engine::EventSystem::Instance().worldPressUnderUI = true;
  auto* canvas = SceneObject::Create("Canvas")->AddComponent<engine::Canvas>();
  auto* cover = SceneObject::Create("Cover", canvas->Object());
  auto* rt = engine::RectTransform::Of(cover);
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetSizeDelta({0, 0});
  cover->AddComponent<engine::Image>();
  EXPECT_TRUE(tap(1, 7).empty());
  field->guidingBlockTap = true;  // the tutorial guides a block tap
  EXPECT_EQ(tap(1, 7), std::vector<Block*>{At(1, 7)});
  EXPECT_FALSE(field->TapCell(5, 0)) << "an empty cell";
}

TEST_F(BoardScene, NoMatchClickFlashesGreyForThreeTenthsOfASecondAndKeepsTheColour) {
  Restore({"12"});
  Block* b = At(0, 7);
  b->NoMatchClick();
  EXPECT_TRUE(b->IsGray());
  const double begin = engine::Time::time();
  RunUntil([&] { return engine::Time::time() - begin >= 0.3 - kFrame - 1e-9; });
  EXPECT_TRUE(b->IsGray()) << "still grey just before 0.3 s";
  Frames(2);
  EXPECT_FALSE(b->IsGray());
  EXPECT_EQ(b->color, BlockColor::GREEN);
}

// ---- 6. colour refresh --------------------------------------------------------------------------

struct RefreshCase {
  const char* name;
  std::vector<std::string> bottom;
  int maxColor;
  float difficulty;
  bool group;  // the arrangement after the refresh has a group
};

void PrintTo(const RefreshCase& c, std::ostream* os) { *os << c.name; }

class BoardRefresh : public BoardScene, public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(BoardRefresh, KeepsEveryColoursCountAndTheEmptyCellsInBoundedTime) {
  const RefreshCase& c = GetParam();
  SetLevel(c.maxColor, c.difficulty);
  Restore(c.bottom);
  const std::vector<int> before = field->CellColors();
  const int endsBefore = levelEnds;
  field->RefreshAll();

  const std::vector<int> after = field->CellColors();
  EXPECT_EQ(Counts(after), Counts(before));
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i] == kEmpty, before[i] == kEmpty) << "cell " << i;
  // The search already sees the new colours; readiness is unchanged.
  EXPECT_TRUE(field->IsAllBlockReady());
  std::vector<int> sizes;
  for (auto& g : FindGroups(field->ToBoard())) sizes.push_back(static_cast<int>(g.size()));
  EXPECT_EQ(field->LastGroupSizes(), sizes);
  EXPECT_EQ(!sizes.empty(), c.group);
  EXPECT_EQ(levelEnds - endsBefore, c.group ? 0 : 1) << "a board left without a group ends the level";
  // The pictures follow after the shrink and grow.
  Frames(40);
  for (Block* b : GameField::blocks)
    if (b != nullptr) {
      EXPECT_EQ(b->spriteRenderer->Sprite(), b->sprites[size_t(b->color)]);
      EXPECT_EQ(b->spriteRenderer->Object()->LocalScale(), (Vec3{1, 1, 1}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Board, BoardRefresh,
    ::testing::Values(
        RefreshCase{"ABoardWithGapsKeepsItsCountsAndGaps", {"0.1.23..", "01.12340", "12340123"}, 5, 0.5f, true},
        RefreshCase{"TwoOfOneColourAndOneOfAnotherEndSideBySide", {"010....."}, 2, 0.5f, true},
        RefreshCase{"ACheckerboardAtDifficultyOneStillGetsAGroup", {"01......", "10......"}, 2, 1.f, true},
        RefreshCase{"NoColourBudgetForTheLevelWritesNothingOutside", {"34......", "43......"}, 0, 0.5f, true},
        RefreshCase{"NoArrangementHasAGroupTheCountsStayAndTheLevelEnds", {"0.0.1.1."}, 5, 0.f, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- 7. restored and tutorial boards ------------------------------------------------------------

TEST_F(BoardScene, ARestoredBoardReproducesTheSavedColoursAndCellsExactly) {
  // A saved board with gaps, from a seeded draw; the tutorial is not finished.
  UserDataManager::Instance().data.isFinishTutorial = false;
  GameDataManager::Instance().data.gameDuration = 5;
  engine::Random draw(7);
  std::vector<int> saved(64, kEmpty);
  std::vector<BlockSave>& saves = GameDataManager::Instance().data.blockSaves;
  for (int i = 0; i < 64; ++i)
    if (draw.Range(0, 4) != 0) {
      saved[size_t(i)] = draw.Range(0, 5);
      saves.push_back({i, static_cast<BlockColor>(saved[size_t(i)])});
    }
  field->Init();
  field->InitBlocks();
  // Each restored block starts as high as the number of unsaved cells below it in its column.
  const float top = field->fieldRect.y + field->fieldRect.h;
  for (Block* b : GameField::blocks) {
    if (b == nullptr) continue;
    int gapsBelow = 0;
    for (int y = b->pos.y + 1; y < 8; ++y) gapsBelow += saved[size_t(b->pos.x + y * 8)] == kEmpty;
    EXPECT_NEAR(b->Object()->Position().y, top + (gapsBelow + 0.6f) * field->gridSize.y, 1e-4f) << "cell " << b->index;
  }
  ASSERT_TRUE(RunUntilReady());
  EXPECT_EQ(field->CellColors(), saved);
  EXPECT_EQ(GameDataManager::Instance().data.gameDuration, 5.f) << "a restored game keeps its clock";
  ExpectSettledAndConsistent();
  for (Block* b : GameField::blocks)
    if (b != nullptr) {
      EXPECT_FALSE(b->TouchEnable()) << "the tutorial enables the blocks it names";
    }
}

TEST_F(BoardScene, TheTutorialBoardTakesItsColoursByCellAndStartsUntouchable) {
  UserDataManager::Instance().data.isFinishTutorial = false;
  field->tutorialColors.clear();
  for (int idx = 0; idx < 40; ++idx) field->tutorialColors.push_back(idx % 5);  // the rest: BLUE
  field->Init();
  field->InitBlocks();
  ASSERT_TRUE(RunUntilReady());
  for (int i = 0; i < 64; ++i) {
    Block* b = GameField::blocks[size_t(i)];
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(static_cast<int>(b->color), i < 40 ? i % 5 : 0);
    EXPECT_FALSE(b->TouchEnable());
  }
}

// ---- 8. the pool --------------------------------------------------------------------------------

TEST_F(BoardScene, ABlockTakenAgainFromThePoolShowsNoneOfItsPastStates) {
  Restore({"12"});
  Block* b = At(0, 7);
  b->NoMatchClick();
  b->SetHighlight(true);
  b->SetMatchGuide(true);
  b->SetMatchSelect(true);
  b->Refresh(BlockColor::RED, true);
  b->PlayBounce();
  Frames(3);  // mid-animation
  b->Destroy();
  EXPECT_EQ(At(0, 7), nullptr);
  EXPECT_FALSE(b->IsOnBoard());
  Frames(12);  // idle for more than 0.1 s, so the pool hands it out again

  Block* again = field->CreateBlock({3, 3});
  ASSERT_EQ(again, b) << "the pool reuses the block";
  EXPECT_FALSE(again->IsGray());
  EXPECT_EQ(again->DrawOrder(), 0);
  EXPECT_FALSE(again->IsMatchGuideShown());
  EXPECT_FALSE(again->IsMatchSelectShown());
  EXPECT_EQ(again->TargetPosition(), Block::kNoTarget);
  EXPECT_TRUE(again->animator->Enabled());
  EXPECT_EQ(again->spriteRenderer->Object()->LocalScale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(again->spriteRenderer->Object()->Parent()->LocalScale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(again->index, 27);
  EXPECT_TRUE(again->moving && again->TouchEnable());
  Frames(40);  // nothing left over from its past life plays on it
  EXPECT_FALSE(again->IsGray());
  EXPECT_EQ(again->spriteRenderer->Object()->LocalScale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(GameField::blocks[27], again);
}

}  // namespace
