#pragma once
// PropStatus: the prop that the next block tap applies (bomb, brush) or that is being applied
// (refresh). Saved with the game.
#include <cstdint>

namespace NimboBlocks {

enum class PropStatus : int32_t { NONE = 0, REFRESH = 1, BOMB = 2, BRUSH = 3 };

// "NONE", "REFRESH", "BOMB", "BRUSH" for logs and the driver's dump.
constexpr const char* PropStatusName(PropStatus s) {
  switch (s) {
    case PropStatus::NONE: return "NONE";
    case PropStatus::REFRESH: return "REFRESH";
    case PropStatus::BOMB: return "BOMB";
    case PropStatus::BRUSH: return "BRUSH";
  }
  return "NONE";
}

}  // namespace NimboBlocks
