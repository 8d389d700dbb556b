#pragma once
// GuideStepConfig: one step of the tutorial.
//   stepId       the step number, from 1 without gaps
//   guideType    what the player does in this step
//   blockIndex   cell index of the block to tap (CLICK_BLOCK)
//   propType     the prop button to press (CLICK_PROP)
//   selectColor  the colour to pick (BLOCK_BRUSH)
#include <cstdint>

#include "game/data/BlockColor.h"
#include "game/play/GuideType.h"
#include "game/data/PropType.h"

namespace NimboBlocks {

struct GuideStepConfig {
  int32_t stepId = 0;
  GuideType guideType = GuideType::CLICK_BLOCK;
  int32_t blockIndex = 0;
  PropType propType = PropType::REFRESH;
  BlockColor selectColor = BlockColor::BLUE;

  template <class V>
  void VisitFields(V& v) {
    v("stepId", stepId);
    v("guideType", guideType);
    v("blockIndex", blockIndex);
    v("propType", propType);
    v("selectColor", selectColor);
  }
  bool operator==(const GuideStepConfig&) const = default;
};

}  // namespace NimboBlocks
