#pragma once
// BlockColor: the colour of a block. The value indexes the sprite, effect and colour tables
// ("PS_BlockCrush_{0}" with the value 0 to 4) and is the colour value of the board rules
// (game/board/BoardRules.h, kColorCount of them).
#include <cstdint>
#include <string>

#include "engine/json/Record.h"

namespace NimboBlocks {

constexpr int kColorCount = 5;  // BLUE, GREEN, ORANGE, RED, PURPLE

enum class BlockColor : int32_t {
  BLUE = 0,
  GREEN = 1,
  ORANGE = 2,
  RED = 3,
  PURPLE = 4,
};

// Read from a record (a saved board, a tutorial step): only the five colour values are accepted,
// so a damaged record is refused as a whole instead of indexing past the colour tables.
inline bool ReadJsonValue(const engine::Json& in, BlockColor& value, engine::JsonReadError& error) {
  long long raw = 0;
  if (!engine::json_detail::ReadWideInteger(in, raw, error)) return false;
  if (raw < static_cast<long long>(BlockColor::BLUE) || raw > static_cast<long long>(BlockColor::PURPLE)) {
    error.message = "the value " + std::to_string(raw) + " is not a block colour (0 to 4)";
    return false;
  }
  value = static_cast<BlockColor>(raw);
  return true;
}

}  // namespace NimboBlocks
