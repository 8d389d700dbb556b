#pragma once
// GuideType: the kind of a tutorial step.
//   CLICK_BLOCK  tap a block
//   CLICK_PROP   press a prop button
//   BLOCK_BRUSH  pick a colour in the brush's colour selector
#include <cstdint>

namespace NimboBlocks {

enum class GuideType : int32_t { CLICK_BLOCK = 0, CLICK_PROP = 1, BLOCK_BRUSH = 2 };

}  // namespace NimboBlocks
