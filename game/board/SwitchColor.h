#pragma once
// SwitchColor: one cell of the colour refresh's switch table.
//   from  the colour value of the block in the cell, -1 for an empty cell
//   to    the colour chosen for the cell, -1 while none is chosen
#include <cstdint>

namespace NimboBlocks {

struct SwitchColor {
  int32_t from = -1;
  int32_t to = -1;
};

}  // namespace NimboBlocks
