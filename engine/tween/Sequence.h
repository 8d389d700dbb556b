#pragma once
// Sequence: a timeline of nested tweens and callbacks, itself a tween.
//
//   Append(t)          t starts when everything placed so far has ended
//   Join(t)            t starts together with the last appended or inserted one
//   Insert(time, t)    t starts at `time`
//   AppendCallback(fn) fn runs when everything placed so far has ended
//   AppendInterval(s)  s seconds of nothing at the end
//
// Time runs through the timeline in order: an advance that crosses the end of one step and the
// start of the next finishes the first, then starts the second with the time left over, in the
// same frame (two appended 0.1 s tweens end after exactly 0.2 s). Steps that start at the same
// moment run in the order they were placed. A nested tween reads its start values when the
// timeline reaches it, so a step starts from where the previous one left off. Its own delay
// shifts it within its slot; endless loops in a nested tween count as one loop. Set a tween's
// delay and loops before placing it: its slot is measured when it is placed. The sequence's
// own ease is not used: time passes linearly and each step eases itself.
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence final : public Tween {
 public:
  Sequence();

  // Each returns false (and places nothing) for a tween that is null, has ended, is already
  // nested, or is this sequence.
  bool Append(const std::shared_ptr<Tween>& t);
  bool Join(const std::shared_ptr<Tween>& t);
  bool Insert(double time, const std::shared_ptr<Tween>& t);
  void AppendCallback(std::function<void()> fn);
  void InsertCallback(double time, std::function<void()> fn);
  void AppendInterval(float seconds);

  size_t StepCount() const { return steps_.size(); }
  bool HasTarget(const void* target) const override;
  bool UsesObject(const SceneObject* object) const override;
  void End() override;

 protected:
  void Render(double loopTime, int /*loop*/) override { SweepTo(loopTime); }
  void FinishLoop(int /*loop*/) override { SweepTo(duration_); }
  void BeginLoop(int /*loop*/) override;
  void RestoreStart() override;
  void ResetClock() override;

 private:
  struct Step {
    double start = 0, end = 0;
    std::shared_ptr<Tween> tween;    // or
    std::function<void()> callback;
    bool done = false;
  };
  bool Adopt(const std::shared_ptr<Tween>& t);
  void Place(Step step);
  void SweepTo(double time);
  void ResetSteps();

  std::vector<Step> steps_;  // by start time; equal starts in placing order
  double lastStart_ = 0;     // where the last appended or inserted tween starts (for Join)
  double cursor_ = 0;        // timeline time shown so far in this loop
};

}  // namespace engine
