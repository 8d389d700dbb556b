#include "engine/effects/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/util/Log.h"

namespace engine {

// ---- data ----

SkeletonData& SkeletonData::Add(std::string name, AnimationClip clip) {
  animations_.insert_or_assign(std::move(name), std::move(clip));
  return *this;
}

const AnimationClip* SkeletonData::Find(std::string_view name) const {
  auto it = animations_.find(name);
  return it == animations_.end() ? nullptr : &it->second;
}

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
  data_ = std::move(data);
  clip_ = nullptr;
  name_.clear();
  queue_.clear();
  binding_.Reset();
  SetUpdateEnabled(false);
}

// ---- playing ----

bool SkeletonAnimation::SetAnimation(std::string_view name, bool loop) {
  if (!HasAnimation(name)) {
    LogWarn("skeleton animation on '" + (Object() ? Object()->Name() : std::string()) + "': no animation '" +
            std::string(name) + "'; add it to the skeleton data");
    return false;
  }
  queue_.clear();
  BeginAnimation(std::string(name), loop, 0);
  return true;
}

bool SkeletonAnimation::AddAnimation(std::string_view name, bool loop, float delay) {
  if (!HasAnimation(name)) {
    LogWarn("skeleton animation on '" + (Object() ? Object()->Name() : std::string()) + "': no animation '" +
            std::string(name) + "' to queue; add it to the skeleton data");
    return false;
  }
  if (!clip_) {
    BeginAnimation(std::string(name), loop, 0);
    return true;
  }
  // A looping animation hands over at the end of the loop that is running now.
  const int afterEnd = queue_.empty() && loop_ ? completedLoops_ + 1 : 1;
  queue_.push_back({std::string(name), loop, std::max(0.f, delay), afterEnd});
  SetUpdateEnabled(true);
  return true;
}

void SkeletonAnimation::ClearTrack() {
  clip_ = nullptr;
  name_.clear();
  loop_ = false;
  time_ = 0;
  completedLoops_ = 0;
  queue_.clear();
  binding_.Reset();
  SetUpdateEnabled(false);
}

void SkeletonAnimation::BeginAnimation(const std::string& name, bool loop, float time) {
  clip_ = data_->Find(name);
  name_ = name;
  loop_ = loop;
  time_ = time;
  completedLoops_ = 0;
  ++starts_;
  if (!queue_.empty()) queue_.front().afterEnd = 1;
  binding_.Bind(Object(), clip_);
  binding_.Sample(clip_->LocalTime(time_, loop_));
  SetUpdateEnabled(true);
}

// ---- state ----

bool SkeletonAnimation::IsComplete() const { return !clip_ || (!loop_ && completedLoops_ >= 1 && queue_.empty()); }

void SkeletonAnimation::RaiseComplete() {
  const std::string name = name_;  // a listener may start another animation
  Complete.Raise(name);
  if (onComplete) onComplete(name);
}

void SkeletonAnimation::Advance(float seconds) {
  if (!clip_) return;
  const AnimationClip* clip = clip_;
  const uint64_t started = starts_;
  // 1. The track's clock.
  time_ += std::max(0.f, seconds) * std::max(0.f, timeScale);
  // 2. Every end reached in this step is reported (a listener may replace the animation).
  const float length = clip->length;
  int ends = length > 0 ? static_cast<int>(std::floor(time_ / length)) : 1;
  if (!loop_) ends = std::min(ends, 1);
  while (completedLoops_ < ends) {
    ++completedLoops_;
    RaiseComplete();
    if (starts_ != started || !clip_) return;  // a listener started another animation or cleared
  }
  // 3. The queued animation takes over at the end it waits for, plus its delay.
  if (!queue_.empty() && completedLoops_ >= queue_.front().afterEnd) {
    const float startAt = queue_.front().afterEnd * std::max(length, 0.f) + queue_.front().delay;
    if (time_ >= startAt) {
      Queued next = queue_.front();
      queue_.pop_front();
      BeginAnimation(next.name, next.loop, time_ - startAt);
      return;
    }
  }
  // 4. The pose of the moment; a finished single play asks for no more frames.
  binding_.Sample(clip->LocalTime(time_, loop_));
  if (IsComplete()) SetUpdateEnabled(false);
}

// ---- engine side ----

void SkeletonAnimation::Awake() {
  if (!clip_ && !startingAnimation.empty() && HasAnimation(startingAnimation)) SetAnimation(startingAnimation, startingLoop);
}

void SkeletonAnimation::OnEnable() {
  if (autoPlay && !startingAnimation.empty() && HasAnimation(startingAnimation)) {
    SetAnimation(startingAnimation, startingLoop);
    return;
  }
  if (!IsComplete()) SetUpdateEnabled(true);
}

void SkeletonAnimation::Update() {
  Advance(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

}  // namespace engine
