#pragma once
// ColorGradient: a colour (alpha included) over a 0..1 fraction, given by two or three keys and
// interpolated linearly between them. Before the first key it holds the first colour, after
// the last key the last one; a gradient without keys is white everywhere.
#include <initializer_list>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct ColorKey {
  float time = 0;  // 0..1
  Color color;
};

class ColorGradient {
 public:
  ColorGradient() = default;
  ColorGradient(std::initializer_list<ColorKey> keys);  // sorted by time here

  bool Empty() const { return keys_.empty(); }
  const std::vector<ColorKey>& Keys() const { return keys_; }
  Color Evaluate(float t) const;

  // A fade of `color` from `startAlpha` to `endAlpha`.
  static ColorGradient Fade(Color color, float startAlpha, float endAlpha);

 private:
  std::vector<ColorKey> keys_;
};

// Component-wise product, the way a start colour is tinted by the colour over life.
inline Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace engine
