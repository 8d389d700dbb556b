/*
 * Keeps a tween's clock: GoTo turns an absolute time, delay included, into a loop and a time
 * inside it, and drives the Startup, Render and loop hooks. Callbacks may control the tween while
 * GoTo runs, so the control calls that move or end it raise generation_, and GoTo gives up when it
 * sees a change. Nested tweens ignore control calls, as their sequence drives them.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

Tween::Tween(float duration) : duration_(duration > 0 ? duration : 0), ease_(defaultEase_) {}

void Tween::SetLoops(int loops, LoopType type) {
  // Any negative count means endless, and 0 plays once.
  loops_ = loops < 0 ? -1 : std::max(loops, 1);
  loopType_ = type;
}

double Tween::FullDuration() const {
  if (loops_ < 0 && duration_ > 0) return std::numeric_limits<double>::infinity();
  // A delay of 0.5 and three loops of 2 s give 6.5.
  return delay_ + duration_ * std::max(loops_, 1);
}

bool Tween::HasTarget(const void* target) const { return target && target_ == target; }

bool Tween::UsesObject(const SceneObject* object) const {
  return object && (link_ == object || target_ == static_cast<const void*>(object));
}

// ---- control -----------------------------------------------------------------------------

void Tween::Kill(bool complete) {
  if (ended_ || parent_) return;
  if (complete) {
    Complete();
    return;
  }
  ++generation_;
  End();
}

void Tween::Complete() {
  if (ended_ || parent_) return;
  ++generation_;
  paused_ = false;
  GoTo(elapsed_, true);
}

void Tween::Rewind() {
  if (ended_ || parent_) return;
  ++generation_;
  // started_ stays set, so a replay uses the start values read the first time.
  if (started_) RestoreStart();
  ResetClock();
  paused_ = true;
}

void Tween::Pause() {
  if (!ended_ && !parent_) paused_ = true;
}

void Tween::Play() {
  if (!ended_ && !parent_) paused_ = false;
}

void Tween::End() {
  ++generation_;
  ended_ = true;
}

void Tween::ResetClock() {
  elapsed_ = 0;
  loopIndex_ = 0;
  completed_ = false;
}

// ---- clock -------------------------------------------------------------------------------

void Tween::GoTo(double tau, bool forceEnd) {
  if (ended_) return;
  const uint64_t gen = generation_;
  const auto interrupted = [&] { return gen != generation_ || ended_; };

  // 1. Wait out the delay.
  elapsed_ = std::max(0.0, tau);
  // Nothing is read or shown during the delay, unless the end is forced.
  if (elapsed_ < delay_ && !forceEnd) return;
  if (forceEnd && loops_ >= 0) elapsed_ = std::max(elapsed_, FullDuration());

  // 2. Read the start values the first time the tween plays.
  if (!started_) {
    started_ = true;
    Startup();
    if (interrupted()) return;
  }

  // 3. Find the loop and the time inside it.
  const double t = std::max(0.0, elapsed_ - delay_);
  const bool endless = loops_ < 0 && duration_ > 0;
  const int loopCount = std::max(loops_, 1);
  bool atEnd;
  int loop;
  double loopTime;
  // Handled first, as the loop search below divides by duration_.
  if (duration_ <= 0) {
    atEnd = true;
    loop = loopCount - 1;
    loopTime = 0;
  } else if (forceEnd) {
    atEnd = true;
    // An endless tween has no last loop, so forcing it finishes the current one.
    loop = endless ? loopIndex_ : loopCount - 1;
    loopTime = duration_;
  } else if (!endless && t >= duration_ * loopCount - kTimeSlack) {
    atEnd = true;
    loop = loopCount - 1;
    loopTime = duration_;
  } else {
    atEnd = false;
    // With 2 s loops, t = 5 gives loop 2 and a loop time of 1.
    loop = static_cast<int>(std::floor(t / duration_));
    if (!endless) loop = std::min(loop, loopCount - 1);
    loopTime = std::min<double>(t - static_cast<double>(loop) * duration_, duration_);
  }

  // 4. Close the loops passed over, then show the moment.
  while (loopIndex_ < loop) {
    // A large time step may pass several loops; each is finished and the next begun, so none is
    // skipped.
    FinishLoop(loopIndex_);
    if (interrupted()) return;
    ++loopIndex_;
    BeginLoop(loopIndex_);
    if (interrupted()) return;
  }
  Render(loopTime, loop);
  if (interrupted()) return;
  if (onUpdate_) {
    onUpdate_();
    if (interrupted()) return;
  }

  // 5. Complete: callback, then a top-level tween ends.
  if (atEnd && !completed_) {
    // Set before the callback, so reaching the end again does not call it twice.
    completed_ = true;
    if (onComplete_) {
      auto fn = onComplete_;  // the callback may replace it
      fn();
    }
    // A nested tween is not ended here, because its sequence may reset and replay it in the next
    // loop.
    if (!parent_ && !ended_) End();
  }
}

}  // namespace engine
