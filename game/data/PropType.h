#pragma once
// PropType: names a prop (buttons, counters, analytics, tutorial steps). The selection a prop
// type makes is PropStatus value type + 1 (ToPropStatus).
#include <cstdint>

#include "game/data/PropStatus.h"

namespace NimboBlocks {

enum class PropType : int32_t { REFRESH = 0, BOMB = 1, BRUSH = 2 };

constexpr PropStatus ToPropStatus(PropType t) { return static_cast<PropStatus>(static_cast<int32_t>(t) + 1); }

// "REFRESH", "BOMB", "BRUSH": the name in the video situation "GET_" + name.
constexpr const char* PropTypeName(PropType t) {
  switch (t) {
    case PropType::REFRESH: return "REFRESH";
    case PropType::BOMB: return "BOMB";
    case PropType::BRUSH: return "BRUSH";
  }
  return "REFRESH";
}

}  // namespace NimboBlocks
