/*
 * Turns sparse keyframes into a value for any moment. Every builder ends in Track, which sorts the
 * keys by time and appends the track; Evaluate walks the keys in that order to find the pair
 * around the requested time. LocalTime maps elapsed seconds to a time within the clip, ready to
 * pass to Evaluate.
 */
#include "engine/effects/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vec3 AnimationTrack::Evaluate(float time) const {
  if (keys.empty()) return {};
  if (time <= keys.front().time) return keys.front().value;
  for (size_t i = 1; i < keys.size(); ++i) {
    const Keyframe& a = keys[i - 1];
    const Keyframe& b = keys[i];
    // Moving on at equality makes the later of two keys with the same time win, so such a pair
    // gives an instant jump.
    if (time >= b.time) continue;
    const float span = b.time - a.time;
    float f = span > 0 ? (time - a.time) / span : 1;
    switch (a.interp) {
      case KeyInterp::Linear: break;
      // A quarter of the way gives 0.0625 * 2.5 = 0.156, a slow start; halfway stays 0.5.
      case KeyInterp::Smooth: f = f * f * (3 - 2 * f); break;
      case KeyInterp::Step: f = 0; break;
    }
    return Lerp(a.value, b.value, f);
  }
  return keys.back().value;
}

AnimationClip& AnimationClip::Track(AnimationTrack track) {
  // The sort is stable so that keys sharing a time keep their written order, which sets the
  // direction of a jump.
  std::stable_sort(track.keys.begin(), track.keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  tracks.push_back(std::move(track));
  return *this;
}

AnimationClip& AnimationClip::Position(std::vector<Keyframe> keys, std::string path) {
  return Track({std::move(path), TrackProperty::LocalPosition, std::move(keys)});
}

AnimationClip& AnimationClip::Scale(std::vector<Keyframe> keys, std::string path) {
  return Track({std::move(path), TrackProperty::LocalScale, std::move(keys)});
}

namespace {
std::vector<Keyframe> FromFloats(std::initializer_list<FloatKey> keys, bool uniformScale) {
  std::vector<Keyframe> out;
  out.reserve(keys.size());
  for (const FloatKey& k : keys)
    out.push_back({k.time, uniformScale ? Vec3{k.value, k.value, 1} : Vec3{k.value, 0, 0}, k.interp});
  return out;
}
}  // namespace

AnimationClip& AnimationClip::UniformScale(std::initializer_list<FloatKey> keys, std::string path) {
  return Track({std::move(path), TrackProperty::LocalScale, FromFloats(keys, true)});
}

AnimationClip& AnimationClip::Rotation(std::initializer_list<FloatKey> keys, std::string path) {
  return Track({std::move(path), TrackProperty::LocalRotation, FromFloats(keys, false)});
}

AnimationClip& AnimationClip::Opacity(std::initializer_list<FloatKey> keys, std::string path) {
  return Track({std::move(path), TrackProperty::Opacity, FromFloats(keys, false)});
}

float AnimationClip::LocalTime(float seconds, bool looping) const {
  if (length <= 0) return 0;
  if (!looping) return std::clamp(seconds, 0.f, length);
  // fmod keeps the sign: with length 2, -0.5 stays -0.5 and becomes 1.5 below. Exactly `length`
  // wraps to 0.
  const float t = std::fmod(seconds, length);
  return t < 0 ? t + length : t;
}

}  // namespace engine
