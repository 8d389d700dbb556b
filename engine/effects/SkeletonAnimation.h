#pragma once
// SkeletonAnimation: a small keyframe runtime for the skeletal-style animations (the
// celebration and praise animations). A SkeletonData is a named set of animations; each is an
// AnimationClip whose tracks move bones, that is child objects by path ("Body/Arm"), by
// position, rotation, scale and opacity. The component plays one animation on its track, with
// a queue of animations to follow.
//
// Index: data · settings · playing · state · engine side
//
// Activation: with `autoPlay`, every activation starts `startingAnimation` (looping as
// `startingLoop` says) from its beginning. Time: game time (real time with
// `useUnscaledTime`) times `timeScale`. Complete is raised each time the animation reaches
// its end: once for a single play, at the end of every loop for a looping one.
// Frames: Update runs only while an animation plays (a finished single play asks for none).
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/effects/AnimationClip.h"
#include "engine/effects/ClipBinding.h"
#include "engine/scene/Component.h"

namespace engine {

class SkeletonData {
 public:
  SkeletonData& Add(std::string name, AnimationClip clip);  // chains
  const AnimationClip* Find(std::string_view name) const;
  size_t Count() const { return animations_.size(); }

 private:
  std::map<std::string, AnimationClip, std::less<>> animations_;
};

class SkeletonAnimation : public Component {
 public:
  SkeletonAnimation() = default;
  explicit SkeletonAnimation(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}
  // With its starting animation, so that an object created active starts it at once.
  SkeletonAnimation(std::shared_ptr<const SkeletonData> data, std::string starting, bool loop)
      : startingAnimation(std::move(starting)), startingLoop(loop), data_(std::move(data)) {}

  // ---- data ----
  void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
  const SkeletonData* Data() const { return data_.get(); }
  bool HasAnimation(std::string_view name) const { return data_ && data_->Find(name); }

  // ---- settings ----
  std::string startingAnimation;
  bool startingLoop = false;
  bool autoPlay = true;
  bool useUnscaledTime = false;
  float timeScale = 1;

  // ---- playing ----
  // Replaces what plays (and empties the queue); starts `name` from its beginning. Returns
  // false, changing nothing, for an animation the data does not hold.
  bool SetAnimation(std::string_view name, bool loop);
  // Queues `name` to start when the current animation next reaches its end (plus `delay`
  // seconds); plays it at once when nothing plays.
  bool AddAnimation(std::string_view name, bool loop, float delay = 0);
  // Stops playing: no current animation, the queue emptied. The pose stays as it is.
  void ClearTrack();

  // ---- state ----
  const std::string& AnimationName() const { return name_; }  // "" when none
  bool Loop() const { return loop_; }
  float TrackTime() const { return time_; }  // seconds since the current animation started
  // Nothing is left to play: a single play has reached its end with nothing queued, or no
  // animation is set. False while looping.
  bool IsComplete() const;
  Event<const std::string&> Complete;       // the name of the animation that reached its end
  std::function<void(const std::string&)> onComplete;  // called after Complete

  // Advances by `seconds` of the runtime's clock, before timeScale (what Update does).
  void Advance(float seconds);

  // ---- engine side ----
  void Awake() override;  // the starting animation is current from the start (others read it)
  void OnEnable() override;
  void Update() override;

 private:
  struct Queued {
    std::string name;
    bool loop = false;
    float delay = 0;
    int afterEnd = 1;  // starts once the current animation reached this many ends (+ delay)
  };
  // Begins `name` `time` seconds in (a queued animation starts with the time it is late).
  void BeginAnimation(const std::string& name, bool loop, float time);
  void RaiseComplete();

  std::shared_ptr<const SkeletonData> data_;
  const AnimationClip* clip_ = nullptr;
  std::string name_;
  bool loop_ = false;
  float time_ = 0;
  int completedLoops_ = 0;  // ends reached by the current animation
  uint64_t starts_ = 0;     // animations started, to notice a listener starting one
  std::deque<Queued> queue_;
  ClipBinding binding_;
};

}  // namespace engine
