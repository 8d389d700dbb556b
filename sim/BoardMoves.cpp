/*
 * Empties the cells of a crush or a bomb in place, settles the board by the fall and then the
 * closing of columns, and finds linked blocks by comparing each cell with its four neighbours.
 */
#include "sim/BoardMoves.h"

namespace NimboBlocks::sim {

void CrushCells(Board& b, const std::vector<int>& cells) {
  // Every cell is emptied before the fall, because the indices describe the board before anything
  // moves.
  for (int cell : cells) b.colors[size_t(cell)] = kEmpty;
  ApplyFall(b);
  ApplyCloseColumns(b);
}

void BombAt(Board& b, CellPos center) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const CellPos p{center.x + dx, center.y + dy};
      if (b.Inside(p)) b.At(p) = kEmpty;
    }
  ApplyFall(b);
  ApplyCloseColumns(b);
}

int BlocksInGroups(const std::vector<std::vector<int>>& groups) {
  int n = 0;
  for (const auto& g : groups) n += static_cast<int>(g.size());
  return n;
}

namespace {
// The range checks keep the index from wrapping into another row: at width 10, cell 19 (x 9, y 1)
// must not be compared with cell 20 (x 0, y 2).
bool Linked(const Board& b, int x, int y) {
  const int c = b.colors[size_t(x + y * b.width)];
  if (c == kEmpty) return false;
  return (x > 0 && b.colors[size_t(x - 1 + y * b.width)] == c) ||
         (x + 1 < b.width && b.colors[size_t(x + 1 + y * b.width)] == c) ||
         (y > 0 && b.colors[size_t(x + (y - 1) * b.width)] == c) ||
         (y + 1 < b.height && b.colors[size_t(x + (y + 1) * b.width)] == c);
}
}  // namespace

int BlocksInGroups(const Board& b) {
  int n = 0;
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) n += Linked(b, x, y);
  return n;
}

bool HasGroup(const Board& b) {
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x)
      if (Linked(b, x, y)) return true;
  return false;
}

}  // namespace NimboBlocks::sim
