/*
 * Keeps a value's keys in time order, through the constructor's sort and AddKey's sorted
 * insertion, so Evaluate can blend in the first span that reaches t.
 */
#include "engine/effects/FloatCurve.h"

#include <algorithm>

#include "engine/core/Math.h"

namespace engine {

FloatCurve::FloatCurve(std::initializer_list<CurveKey> keys) : keys_(keys) {
  std::stable_sort(keys_.begin(), keys_.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

void FloatCurve::AddKey(float time, float value) {
  // A key at a time already present goes after the existing ones, the same order the constructor's
  // stable sort gives.
  auto at = std::upper_bound(keys_.begin(), keys_.end(), time,
                             [](float t, const CurveKey& k) { return t < k.time; });
  keys_.insert(at, CurveKey{time, value});
}

float FloatCurve::Evaluate(float t, float fallback) const {
  if (keys_.empty()) return fallback;
  if (t <= keys_.front().time) return keys_.front().value;
  for (size_t i = 1; i < keys_.size(); ++i) {
    const CurveKey& a = keys_[i - 1];
    const CurveKey& b = keys_[i];
    if (t > b.time) continue;
    const float span = b.time - a.time;
    // Keys {0, 0.6} and {0.2, 1} at t = 0.1: halfway along the span, so 0.8.
    return span > 0 ? Lerp(a.value, b.value, (t - a.time) / span) : b.value;
  }
  return keys_.back().value;
}

}  // namespace engine
