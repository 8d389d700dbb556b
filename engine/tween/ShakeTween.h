#pragma once
// ShakeTween: shakes an object's local position about where it stood when the shake started.
//
// The shake is a chain of keyframe offsets at equal time steps, about `vibrato` per second:
// each one points roughly away from the last (turned 180 degrees plus or minus up to
// `randomness` degrees), `strength` long on each axis, shrinking to nothing towards the end
// when `fadeOut` is on. The first and last offsets are zero, so a shake always ends exactly
// where it began. The keyframes come from `seed`, so a seed gives the same shake every time.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Tweener.h"

namespace engine {

class SceneObject;

struct ShakeOptions {
  Vec3 strength{1, 1, 0};
  int vibrato = 10;         // direction changes per second
  float randomness = 90;    // degrees, 0..180
  bool snapping = false;    // round positions to whole units
  bool fadeOut = true;
  uint32_t seed = 0;
};

class ShakeTween final : public Tweener {
 public:
  ShakeTween(SceneObject* object, float duration, const ShakeOptions& options);
  SceneObject* Object() const { return object_; }
  const std::vector<Vec3>& Keyframes() const { return keys_; }  // empty until started

 protected:
  void Startup() override;
  void Apply(float progress) override;

 private:
  SceneObject* object_;
  ShakeOptions options_;
  Vec3 start_{};
  std::vector<Vec3> keys_;
};

}  // namespace engine
