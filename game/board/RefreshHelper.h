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

#include "game/board/SwitchColor.h"

namespace NimboBlocks {

struct LevelConfig;

class RefreshHelper {
 public:
  // The new colour of every cell of the board (GameField::blocks) in cell-index order, -1 for
  // empty cells, for the current level's difficulty.
  static std::vector<int> GetRefreshColors();
  // Fills the `to` of every occupied cell of the switch table (one entry per cell of a board
  // `width` cells wide, in cell-index order); empty cells keep -1.
  static void RefreshColors(std::vector<SwitchColor>& switchColors);
  static void RefreshColors(std::vector<SwitchColor>& switchColors, int width, const LevelConfig& level);
  // The group search on colour values (-1 empty): every group of two or more equal neighbours,
  // as cell indexes in the order of the board's search; `matchedIndexList` gets every cell of a
  // group, `tempMatchedIndexList` the last group found.
  static void CheckMatches(const std::vector<int>& blockColors, int width, std::vector<std::vector<int>>& matches,
                           std::vector<int>& matchedIndexList, std::vector<int>& tempMatchedIndexList);
};

}  // namespace NimboBlocks
