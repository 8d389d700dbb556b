#pragma once
// BlockSave: one block of the saved board: its cell index (x + y * board width, row 0 at the top)
// and its colour.
#include <cstdint>

#include "game/data/BlockColor.h"

namespace NimboBlocks {

struct BlockSave {
  int32_t index = 0;
  BlockColor color = BlockColor::BLUE;

  template <class V>
  void VisitFields(V& v) {
    v("index", index);
    v("color", color);
  }
  bool operator==(const BlockSave&) const = default;
};

}  // namespace NimboBlocks
