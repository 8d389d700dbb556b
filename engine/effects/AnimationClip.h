#pragma once
// AnimationClip: keyframed tracks of an object's local position, local scale, rotation and
// opacity, over `length` seconds. The clips of the animation controller (Animator) and of the
// keyframe runtime (SkeletonAnimation) are the same data.
//
// A track names the object it moves by a path below the animated root ("" is the root itself,
// "Sprite" or "Body/Arm" a child), like a bone. Opacity goes through the first ColorTarget on
// that object or, failing that, in its children.
// Between two keys the value follows the earlier key's interpolation; before the first key the
// first value holds, after the last key the last one.
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TrackProperty { LocalPosition, LocalScale, LocalRotation, Opacity };
enum class KeyInterp {
  Linear,
  Smooth,  // eases out of this key and into the next (smoothstep)
  Step,    // holds this key's value until the next key
};

struct Keyframe {
  float time = 0;  // seconds
  Vec3 value;      // LocalRotation (degrees) and Opacity use x
  KeyInterp interp = KeyInterp::Linear;
};

// A key of a one-number track (rotation, opacity, uniform scale), for the builders.
struct FloatKey {
  float time = 0;
  float value = 0;
  KeyInterp interp = KeyInterp::Linear;
};

struct AnimationTrack {
  std::string path;
  TrackProperty property = TrackProperty::LocalScale;
  std::vector<Keyframe> keys;  // ascending time

  Vec3 Evaluate(float time) const;
};

class AnimationClip {
 public:
  AnimationClip() = default;
  explicit AnimationClip(float length, bool loop = false) : length(length), loop(loop) {}

  float length = 0;  // seconds
  bool loop = false;
  std::vector<AnimationTrack> tracks;

  // ---- builders (each adds one track and returns the clip, so calls chain) ----
  AnimationClip& Position(std::vector<Keyframe> keys, std::string path = {});
  AnimationClip& Scale(std::vector<Keyframe> keys, std::string path = {});
  AnimationClip& UniformScale(std::initializer_list<FloatKey> keys, std::string path = {});  // (s, s, 1)
  AnimationClip& Rotation(std::initializer_list<FloatKey> keys, std::string path = {});
  AnimationClip& Opacity(std::initializer_list<FloatKey> keys, std::string path = {});
  AnimationClip& Track(AnimationTrack track);  // keys are sorted here

  // The clip's time for `seconds` since it started: wrapped when looping, held at the end
  // otherwise.
  float LocalTime(float seconds) const { return LocalTime(seconds, loop); }
  float LocalTime(float seconds, bool looping) const;  // the same, looping or not as told
};

}  // namespace engine
