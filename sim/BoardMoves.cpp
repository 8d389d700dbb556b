#include "sim/BoardMoves.h"

namespace NimboBlocks::sim {

void CrushCells(Board& b, const std::vector<int>& cells) {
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

}  // namespace NimboBlocks::sim
