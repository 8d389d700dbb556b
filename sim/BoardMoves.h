#pragma once
// BoardMoves: what a tap or a prop does to the board value, as the game does it, on the board
// rules: a crush or a bomb empties cells, then every block falls and the empty columns close.
#include <vector>

#include "game/board/BoardRules.h"

namespace NimboBlocks::sim {

// Empties `cells`, then the fall and the closing of columns.
void CrushCells(Board& b, const std::vector<int>& cells);
// Empties the 3 x 3 square around `center` (the cells on the board), then the fall and the
// closing of columns.
void BombAt(Board& b, CellPos center);
// The number of blocks that belong to some group.
int BlocksInGroups(const std::vector<std::vector<int>>& groups);
// The same count straight from a settled board, without listing the groups: a block is in a
// group exactly when one of its four neighbours has its colour. `HasGroup` is that count above 0.
int BlocksInGroups(const Board& b);
bool HasGroup(const Board& b);

}  // namespace NimboBlocks::sim
