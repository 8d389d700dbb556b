#pragma once
// Tween: one animation on its own clock: an optional delay, then `duration` seconds repeated
// `loops` times. The base class keeps the clock, the options and the callbacks; subclasses show
// a moment of it (Tweener: one eased value; Sequence: a timeline of nested tweens).
//
// Index: program-wide default ease · options · control · state · clock (engine side)
//
// Life of a tween (see TweenManager for the frame side):
//   created (registered with the manager; first step in the next pass, see TweenManager) ->
//   waiting its delay -> started (Startup reads the start values, once) -> playing ->
//   complete (end values shown, OnComplete runs) -> ended (removed; handles become inert).
// A top-level tween always ends after its OnComplete, even when the callback rewinds it (the
// values then stay rewound). A tween nested in a sequence belongs to the sequence: it never ends
// on its own and ignores Kill/Complete/Rewind/Pause/Play through a handle.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace engine {

class SceneObject;
class Sequence;

enum class LoopType {
  Restart,  // each loop runs from the start values again
  Yoyo,     // every second loop runs backwards
};

class Tween {
 public:
  // ---- program-wide default ease ----
  // The ease a tween gets when it is created; OutQuad until changed.
  static void SetDefaultEase(Ease ease) { defaultEase_ = ease; }
  static Ease DefaultEase() { return defaultEase_; }

  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;
  virtual ~Tween() = default;

  // ---- options (set before the tween starts; later changes take effect where they can) ----
  void SetEase(Ease ease) { ease_ = ease; }
  void SetDelay(float seconds) { delay_ = seconds > 0 ? seconds : 0; }
  void SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: for ever; 0 and 1: once
  void SetUpdate(bool realTime) { realTime_ = realTime; }      // real time ignores timeScale
  void SetRelative(bool relative) { relative_ = relative; }    // the end value is an offset
  void SetTarget(const void* target) { target_ = target; }
  // Ends the tween, without callbacks, when this object is destroyed. Transform tweens are
  // linked to their object, colour tweens to the object of their component.
  void SetLink(const SceneObject* object) { link_ = object; }
  void SetOnComplete(std::function<void()> fn) { onComplete_ = std::move(fn); }
  void SetOnUpdate(std::function<void()> fn) { onUpdate_ = std::move(fn); }

  // ---- control ----
  void Kill(bool complete = false);  // complete: jump to the end values and run OnComplete first
  void Complete();                   // jump to the end values, run OnComplete, end
  void Rewind();                     // back to the start values and the start of the delay, paused
  void Pause();
  void Play();

  // ---- state ----
  bool IsActive() const { return !ended_; }
  bool IsPlaying() const { return !ended_ && !paused_; }
  bool IsComplete() const { return completed_; }
  bool IsNested() const { return parent_ != nullptr; }
  bool RealTime() const { return realTime_; }
  bool Relative() const { return relative_; }
  Ease GetEase() const { return ease_; }
  const void* Target() const { return target_; }
  const SceneObject* Link() const { return link_; }
  float Delay() const { return delay_; }
  float Duration() const { return static_cast<float>(duration_); }  // one loop, no delay
  int Loops() const { return loops_; }
  double FullDuration() const;                  // delay + all loops; infinite for endless loops
  double Elapsed() const { return elapsed_; }   // on this tween's clock, delay included

  // True when the tween, or a tween nested in it, has this target.
  virtual bool HasTarget(const void* target) const;
  // True when the tween, or a tween nested in it, has this object as its target or its link.
  virtual bool UsesObject(const SceneObject* object) const;

  // ---- clock (engine side) ----
  void Step(double dt) { GoTo(elapsed_ + dt); }
  // Shows the tween at time `tau` of its own clock (forward only, except through Rewind).
  void GoTo(double tau) { GoTo(tau, false); }
  // Ends the tween now without showing anything or running callbacks.
  virtual void End();

 protected:
  explicit Tween(float duration);

  virtual void Startup() {}                       // read the start values (once, when it starts)
  virtual void Render(double loopTime, int loop) = 0;  // show time `loopTime` of loop `loop`
  virtual void FinishLoop(int /*loop*/) {}        // before moving on from a loop
  virtual void BeginLoop(int /*loop*/) {}         // entering a new loop
  virtual void RestoreStart() {}                  // put the start values back
  virtual void ResetClock();                      // back to time 0, start values kept

  double duration_ = 0;
  Ease ease_;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  uint64_t generation_ = 0;  // bumped by Kill/Complete/Rewind so a running GoTo can tell

  // Clock readings this close to a moment count as that moment, so that frame deltas summed in
  // floating point reach an end (or a sequence step) on the frame where its time is up.
  static constexpr double kTimeSlack = 1e-6;

 private:
  friend class Sequence;
  void GoTo(double tau, bool forceEnd);

  static inline Ease defaultEase_ = Ease::OutQuad;

  float delay_ = 0;
  bool realTime_ = false;
  bool relative_ = false;
  const void* target_ = nullptr;
  const SceneObject* link_ = nullptr;
  std::function<void()> onComplete_, onUpdate_;

  Tween* parent_ = nullptr;  // the sequence holding this tween
  double elapsed_ = 0;
  int loopIndex_ = 0;
  bool started_ = false;
  bool completed_ = false;
  bool paused_ = false;
  bool ended_ = false;
};

}  // namespace engine
