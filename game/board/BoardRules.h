#pragma once
// The rules of the board as pure functions over a small value: cells holding a colour, empty,
// or moving. GameField and RefreshHelper call them; tests, benchmarks and any bot call them
// too, with no scene at all.
//
// Index: the board value · neighbours · group search · fall and closing columns · generation
//        · colour refresh · scores
//
// Cells are addressed (x, y): x the column from 0 at the left, y the row from 0 at the top;
// index = x + y * width. Every neighbour walk goes left, right, up, down, in that order.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/data/BlockColor.h"

namespace engine {
class Random;
}

namespace NimboBlocks {

constexpr int kEmpty = -1;

struct CellPos {
  int x = 0, y = 0;
  bool operator==(const CellPos&) const = default;
};
constexpr CellPos kOutside{-1000, 0};  // a neighbour that lies outside the board
constexpr std::array<CellPos, 4> kAround{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};  // left, right, up, down

// ---- the board value ---------------------------------------------------------------------------

struct Board {
  int width = 8, height = 8;
  std::vector<int> colors;     // per cell: a colour value, or kEmpty
  std::vector<uint8_t> moving; // per cell: 1 while the block there is on its way (no groups)

  Board() = default;
  Board(int w, int h) : width(w), height(h), colors(size_t(w) * h, kEmpty), moving(size_t(w) * h, 0) {}
  int Index(CellPos p) const { return p.x + p.y * width; }
  CellPos Pos(int index) const { return {index % width, index / width}; }
  bool Inside(CellPos p) const { return p.x >= 0 && p.x < width && p.y >= 0 && p.y < height; }
  int At(CellPos p) const { return colors[size_t(Index(p))]; }
  int& At(CellPos p) { return colors[size_t(Index(p))]; }
  bool Occupied(CellPos p) const { return Inside(p) && At(p) != kEmpty; }
  bool Moving(CellPos p) const { return !moving.empty() && moving[size_t(Index(p))] != 0; }
  int BlockCount() const;
};

// ---- neighbours --------------------------------------------------------------------------------

// The four neighbour cells of `p` in the walking order; kOutside for those off the board.
std::array<CellPos, 4> CrossVectors(const Board& b, CellPos p);
// The first min(maxColor, 5) colours in their order; empty for maxColor <= 0.
std::vector<int> GetColors(int maxColor);
// The lowest empty row of column x above its topmost block (-1 when the top cell is taken;
// the bottom row for an empty column).
int BottomEmptyRow(const Board& b, int x);

// ---- group search ------------------------------------------------------------------------------

// Every group of two or more linked blocks (same colour, orthogonal neighbours, neither moving),
// as cell indexes. Groups come in the order of their first cell in a row-by-row visit from the
// top-left; within a group the first cell is the one the visit met, then depth-first growth.
std::vector<std::vector<int>> FindGroups(const Board& b, bool skipMoving = true);
// The group holding cell `index`, empty when the cell is in none.
std::vector<int> GroupAt(const std::vector<std::vector<int>>& groups, int index);
// The group the idle hint shows: the first of the largest. Empty when there are none.
std::vector<int> HintGroup(const std::vector<std::vector<int>>& groups);

// ---- fall and closing columns ------------------------------------------------------------------

struct CellMove {
  int from = 0, to = 0;  // cell indexes
  bool operator==(const CellMove&) const = default;
};
// The lowest empty cell of the unbroken run of empty cells below `p` (its index), -1 when the
// cell below is taken or `p` is on the bottom row.
int FallLanding(const Board& b, CellPos p);
// Every block falls to the lowest empty cell of the unbroken run of empty cells below it;
// columns left to right, each from the bottom up. Applies the moves to `b` and returns them.
std::vector<CellMove> ApplyFall(Board& b);
// Number of columns among 0 .. endX-1 that hold no block.
int MoveLeftLength(const Board& b, int endX);
// Every column moves left over the empty columns at its left; applies and returns the moves.
std::vector<CellMove> ApplyCloseColumns(Board& b);

// ---- generation --------------------------------------------------------------------------------

// A draw from [0, 1] with both ends possible.
double DrawClosed01(engine::Random& rng);

// A level's board: columns left to right, each from the bottom up; each empty cell gets a seed
// colour unlike its neighbours where possible, and a group grows from it, each further block
// with probability 1 - difficulty, never touching another block of its colour.
Board GenerateBoard(int width, int height, int maxColor, float difficulty, engine::Random& rng);

// ---- colour refresh ----------------------------------------------------------------------------

struct RefreshResult {
  std::vector<int> colors;  // the new colour of every cell, kEmpty for empty cells
  int attempts = 0;         // random attempts made
  bool fallback = false;    // no random attempt made a group; the ordered arrangement was used
  bool hasGroup = false;
};
// Recolours every occupied cell, keeping the number of blocks of each colour, so that the result
// has a group when any arrangement of these cells and counts has one. Random attempts as the
// generation grows groups; after `maxAttempts` an ordered arrangement (the largest colour along
// a walk from the first block) ends the search in bounded time.
RefreshResult RefreshColors(const Board& b, int maxColor, float difficulty, engine::Random& rng,
                            int maxAttempts = 64);

// ---- scores ------------------------------------------------------------------------------------

constexpr int GroupScore(int blocks) { return blocks * blocks * 5; }
constexpr int DefaultLevelTarget(int level) { return level <= 0 ? 0 : level * 3300 - 1300; }
// The level-end bonus: a cleared board gives `perfectReward`; k blocks left give
// max(0, rewardMax - k * unitScore).
int LevelEndBonus(int blocksLeft, int rewardMax, int unitScore, int perfectReward);

}  // namespace NimboBlocks
