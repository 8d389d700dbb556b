/*
 * Builds a timeline of tweens and callbacks and plays it by sweeping a cursor forward. Placing a
 * step adopts its tween, sorts it in by start time and stretches duration_. Tween's clock then
 * calls SweepTo through Render and FinishLoop, and BeginLoop puts the values back before the next
 * pass.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

namespace engine {

Sequence::Sequence() : Tween(0) {}

// ---- building ----------------------------------------------------------------------------

bool Sequence::Adopt(const std::shared_ptr<Tween>& t) {
  if (!t || t.get() == this || t->ended_ || t->parent_) return false;
  t->parent_ = this;
  // Once parent_ is set, Play and Pause do nothing, so an earlier pause could not be lifted.
  t->paused_ = false;
  // An endless tween would have an infinite slot, and nothing could be appended after it.
  if (t->loops_ < 0) t->loops_ = 1;
  return true;
}

void Sequence::Place(Step step) {
  // upper_bound lands behind equal starts, which keeps them in placing order.
  auto at = std::upper_bound(steps_.begin(), steps_.end(), step.start,
                             [](double s, const Step& x) { return s < x.start; });
  duration_ = std::max(duration_, step.end);
  steps_.insert(at, std::move(step));
}

bool Sequence::Append(const std::shared_ptr<Tween>& t) { return Insert(duration_, t); }

bool Sequence::Join(const std::shared_ptr<Tween>& t) {
  if (!Adopt(t)) return false;
  // After appending tweens of 1 s and 0.5 s, a joined 2 s tween takes 1..3 and duration_ becomes
  // 3.
  Place({lastStart_, lastStart_ + t->FullDuration(), t, {}, false});
  return true;
}

bool Sequence::Insert(double time, const std::shared_ptr<Tween>& t) {
  if (!Adopt(t)) return false;
  time = std::max(0.0, time);
  lastStart_ = time;
  Place({time, time + t->FullDuration(), t, {}, false});
  return true;
}

void Sequence::AppendCallback(std::function<void()> fn) { InsertCallback(duration_, std::move(fn)); }

void Sequence::InsertCallback(double time, std::function<void()> fn) {
  time = std::max(0.0, time);
  Place({time, time, nullptr, std::move(fn), false});
}

void Sequence::AppendInterval(float seconds) {
  if (seconds > 0) duration_ += seconds;
}

bool Sequence::HasTarget(const void* target) const {
  if (Tween::HasTarget(target)) return true;
  for (auto& s : steps_)
    if (s.tween && s.tween->HasTarget(target)) return true;
  return false;
}

bool Sequence::UsesObject(const SceneObject* object) const {
  if (Tween::UsesObject(object)) return true;
  for (auto& s : steps_)
    if (s.tween && s.tween->UsesObject(object)) return true;
  return false;
}

void Sequence::End() {
  Tween::End();
  // End is called directly because Kill ignores nested tweens.
  for (auto& s : steps_)
    if (s.tween) s.tween->End();
}

// ---- time --------------------------------------------------------------------------------

void Sequence::SweepTo(double time) {
  const uint64_t gen = generation_;
  for (;;) {
    // 1. The next moment at which a step starts or ends, up to `time`.
    double next = time;
    // Sweeping from 0.9 to 1.3 over steps 0..1 and 1..2 stops at 1 first, finishing one and
    // starting the other, then gives the second 0.3 s.
    for (auto& s : steps_) {
      if (s.start > cursor_ + kTimeSlack && s.start < next - kTimeSlack) next = s.start;
      if (s.end > cursor_ + kTimeSlack && s.end < next - kTimeSlack) next = s.end;
    }
    // 2. Bring every step that has begun up to that moment, in timeline order.
    for (auto& s : steps_) {
      if (s.done || s.start > next + kTimeSlack) continue;
      if (s.tween) {
        s.tween->GoTo(std::max(0.0, std::min(next, s.end) - s.start));
        s.done = s.tween->completed_;
      } else {
        // Marked before the call, so a sweep started from inside the callback does not run it
        // again.
        s.done = true;
        s.callback();
      }
      if (gen != generation_ || ended_) return;  // a callback killed, completed or rewound us
    }
    cursor_ = next;
    if (next >= time) return;
  }
}

void Sequence::BeginLoop(int /*loop*/) {
  RestoreStart();
  ResetSteps();
}

void Sequence::RestoreStart() {
  // Backwards, so that when several steps change one value, the earliest step's start value is
  // written last.
  for (auto it = steps_.rbegin(); it != steps_.rend(); ++it)
    if (it->tween && it->tween->started_) it->tween->RestoreStart();
}

void Sequence::ResetClock() {
  Tween::ResetClock();
  ResetSteps();
}

void Sequence::ResetSteps() {
  for (auto& s : steps_) {
    s.done = false;
    if (s.tween) s.tween->ResetClock();
  }
  cursor_ = 0;
}

}  // namespace engine
