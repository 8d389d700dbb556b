/*
 * Draws all shake offsets once at startup, then only interpolates between them. Startup records
 * the centre and fills keys_; Apply turns progress into a pair of neighbouring keys and places the
 * object about that centre.
 */
#include "engine/tween/ShakeTween.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/scene/SceneObject.h"

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.f;
}

ShakeTween::ShakeTween(SceneObject* object, float duration, const ShakeOptions& options)
    : Tweener(duration), object_(object), options_(options) {}

void ShakeTween::Startup() {
  // 1. Where the shake is centred.
  start_ = object_->LocalPosition();
  // 2. The keyframes: zero, then segments - 1 offsets that turn about and fade, then zero.
  const int segments = std::max(2, static_cast<int>(std::lround(options_.vibrato * Duration())));
  const float randomness = std::clamp(options_.randomness, 0.f, 180.f);
  // The order of draws is part of the result: first the angle, then a z sign and a turn per key.
  // Changing it changes the shake of every seed.
  std::mt19937 rng(options_.seed);
  std::uniform_real_distribution<float> unit(0.f, 1.f);
  float angle = unit(rng) * 360.f;
  keys_.assign(1, Vec3::Zero());
  for (int k = 1; k < segments; ++k) {
    // With 5 segments the four inner keys are scaled by 0.8, 0.6, 0.4 and 0.2.
    const float fade = options_.fadeOut ? static_cast<float>(segments - k) / segments : 1.f;
    const float a = angle * kDegToRad;
    const float zSign = unit(rng) < 0.5f ? -1.f : 1.f;
    keys_.push_back(Vec3{std::cos(a) * options_.strength.x, std::sin(a) * options_.strength.y,
                         zSign * options_.strength.z} * fade);
    // A randomness of 90 turns the direction by 90 to 270 degrees.
    angle += 180.f + (unit(rng) * 2 - 1) * randomness;
  }
  keys_.push_back(Vec3::Zero());
}

void ShakeTween::Apply(float progress) {
  // Offset between the two keyframes around `progress`, placed about the start.
  if (keys_.size() < 2) return;  // not started
  const float p = Clamp01(progress);
  const int segments = static_cast<int>(keys_.size()) - 1;
  const float x = p * segments;
  // At progress 1, x equals segments; the cap keeps i + 1 on the last key.
  const int i = std::min(static_cast<int>(x), segments - 1);
  Vec3 pos = start_ + Lerp(keys_[i], keys_[i + 1], x - i);
  if (options_.snapping) pos = {std::round(pos.x), std::round(pos.y), std::round(pos.z)};
  object_->SetLocalPosition(pos);
}

}  // namespace engine
