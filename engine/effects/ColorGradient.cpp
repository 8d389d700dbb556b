/*
 * Holds the colour keys in time order and blends the two around t; the constructor's sort is what
 * lets Evaluate stop at the first key that is not before t.
 */
#include "engine/effects/ColorGradient.h"

#include <algorithm>

namespace engine {

ColorGradient::ColorGradient(std::initializer_list<ColorKey> keys) : keys_(keys) {
  std::stable_sort(keys_.begin(), keys_.end(), [](const ColorKey& a, const ColorKey& b) { return a.time < b.time; });
}

Color ColorGradient::Evaluate(float t) const {
  if (keys_.empty()) return Color::White();
  if (t <= keys_.front().time) return keys_.front().color;
  for (size_t i = 1; i < keys_.size(); ++i) {
    const ColorKey& a = keys_[i - 1];
    const ColorKey& b = keys_[i];
    // Of two keys at one time, the first listed applies exactly there and the second from just
    // after, which makes a step.
    if (t > b.time) continue;
    const float span = b.time - a.time;
    return span > 0 ? Lerp(a.color, b.color, (t - a.time) / span) : b.color;
  }
  return keys_.back().color;
}

ColorGradient ColorGradient::Fade(Color color, float startAlpha, float endAlpha) {
  Color from = color, to = color;
  from.a = startAlpha;
  to.a = endAlpha;
  return ColorGradient{{0, from}, {1, to}};
}

}  // namespace engine
