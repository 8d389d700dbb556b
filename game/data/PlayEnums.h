#pragma once
// PropStatus and PropType for the saved game and the prop stock. They belong to the play flow
// (game/play/PropStatus.h, game/play/PropType.h) and are taken from there. STAND-IN: while one of
// those headers does not exist yet, the enumeration is declared here with the same values.
#include <cstdint>

#if __has_include("game/play/PropStatus.h")
#include "game/play/PropStatus.h"
#else
namespace NimboBlocks {
// The prop that the next block tap applies (bomb, brush) or that is being applied (refresh).
enum class PropStatus : int32_t { NONE = 0, REFRESH = 1, BOMB = 2, BRUSH = 3 };
}  // namespace NimboBlocks
#endif

#if __has_include("game/play/PropType.h")
#include "game/play/PropType.h"
#else
namespace NimboBlocks {
// Names a prop; the matching PropStatus of a PropType t is t + 1.
enum class PropType : int32_t { REFRESH = 0, BOMB = 1, BRUSH = 2 };
}  // namespace NimboBlocks
#endif
