#pragma once
// ParticleDotTexture: the soft round dot that particles without a sprite are drawn with, made
// once per render device (white, alpha falling off smoothly towards the rim).
#include "engine/render/RenderDevice.h"

namespace engine {

class ParticleDotTexture {
 public:
  static constexpr int kSize = 32;
  static Texture Get(RenderDevice& device);
  // A thin vertical strip through the dot's middle: soft across, solid along, for the segments
  // of a trail.
  static constexpr Rect StripSource() { return {kSize / 2.f - 1, 0, 2, float(kSize)}; }
};

}  // namespace engine
