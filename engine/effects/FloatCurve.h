#pragma once
// FloatCurve: a value over a 0..1 fraction (of a particle's life), given by a few keys and
// interpolated linearly between them. Before the first key it holds the first value, after the
// last key the last one; a curve without keys is `fallback` everywhere.
#include <initializer_list>
#include <vector>

namespace engine {

struct CurveKey {
  float time = 0;  // 0..1
  float value = 1;
};

class FloatCurve {
 public:
  FloatCurve() = default;
  FloatCurve(std::initializer_list<CurveKey> keys);  // sorted by time here

  bool Empty() const { return keys_.empty(); }
  const std::vector<CurveKey>& Keys() const { return keys_; }
  void AddKey(float time, float value);
  float Evaluate(float t, float fallback = 1) const;

 private:
  std::vector<CurveKey> keys_;
};

}  // namespace engine
