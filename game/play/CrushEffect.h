#pragma once
// CrushEffect: the particle effect of a crushed block, "PS_BlockCrush_{0}" with {0} the block's
// colour value 0 to 4, a pooled template per colour (built in CrushEffect.cpp). Used by the
// crush and by the level end.
#include <string>

#include "engine/core/Math.h"
#include "game/data/BlockColor.h"

namespace NimboBlocks {

class CrushEffect {
 public:
  static constexpr float kLifetime = 1.2f;  // seconds of game time until it goes back to the pool

  // "PS_BlockCrush_0" ... "PS_BlockCrush_4".
  static std::string TemplateName(BlockColor color);
  // Takes the effect of `color` from the pool, active, as a child of the board's scene object;
  // places it at `worldPos` and plays it.
  static void Play(BlockColor color, engine::Vec3 worldPos);
};

}  // namespace NimboBlocks
