#pragma once
// ColorTarget: anything whose colour (and so opacity) can be read and set: sprite drawers,
// interface images and texts, canvas groups (opacity only). Tweens and animations fade through it.
#include "engine/core/Math.h"

namespace engine {

class ColorTarget {
 public:
  virtual ~ColorTarget() = default;
  virtual Color GetColor() const = 0;
  virtual void SetColor(Color c) = 0;
  float GetAlpha() const { return GetColor().a; }
  void SetAlpha(float a) {
    Color c = GetColor();
    c.a = a;
    SetColor(c);
  }
};

}  // namespace engine
