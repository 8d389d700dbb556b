#pragma once
// RefreshHelper: the colour refresh's choice of a new colour for every cell of the board, without
// moving any block and keeping how many blocks there are of each colour, so that the new
// arrangement has a group whenever any arrangement of these blocks has one.
//
// The choice is the board rules' (BoardRules.h RefreshColors): attempts in the manner of the
// board's generation, each colour drawn from a budget of that colour's count; the attempts are
// capped, and a board on which none made a group gets the ordered arrangement (the colours by
// count along a walk of neighbouring blocks), which has a group when one is possible at all.
// A board on which no arrangement has a group (for example every colour held by one block)
// keeps its counts and gets the ordered arrangement, without a group: the search after the
// refresh then ends the level. Nothing is written outside the budget: a cell whose value names
// no colour keeps it and draws nothing.
#include <vector>

#include "game/board/BoardRules.h"

namespace NimboBlocks {

struct LevelConfig;

class RefreshHelper {
 public:
  // The new colour of every cell of `board` in cell-index order, -1 for empty cells, for the
  // level's difficulty.
  static std::vector<int> GetRefreshColors(const Board& board, const LevelConfig& level);
};

}  // namespace NimboBlocks
