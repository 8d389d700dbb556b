#pragma once
// Animator: runs an AnimatorController on its object: one current state whose clip it samples
// every frame, written through the object's (and its children's) transform setters and colour
// targets.
//
// Index: controller · playing · parameters · state · engine side
//
// Activation: every activation (and a new controller while active) resets the parameters to
// the controller's defaults and enters the default state at its start, posed at once. While
// disabled or inactive the animator has no current state ("") and samples nothing.
// Time: game time by default, real time with `updateMode` RealTime; `speed` multiplies every
// state's own speed. Normalized time is 0 at the start of a state and 1 once its clip has
// played through; it keeps growing past 1 (a looping state at 2.5 is half-way through its
// third loop).
// Frames: Update runs only while something can still change: a looping state, a clip still
// running, or a transition whose conditions hold and waits for its exit time. Setting a
// trigger or a bool, or Play, asks for frames again.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/effects/AnimatorController.h"
#include "engine/effects/ClipBinding.h"
#include "engine/scene/Component.h"

namespace engine {

enum class AnimatorUpdateMode { GameTime, RealTime };

class Animator : public Component {
 public:
  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller) : controller_(std::move(controller)) {
    ResetParameters();
  }

  AnimatorUpdateMode updateMode = AnimatorUpdateMode::GameTime;
  float speed = 1;

  // ---- controller ----
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* Controller() const { return controller_.get(); }
  bool HasController() const { return controller_ != nullptr; }
  bool HasState(std::string_view name) const;

  // ---- playing ----
  // Enters `state` at `normalizedTime` now (logged and ignored for an unknown state; ignored
  // while disabled or inactive).
  void Play(std::string_view state, float normalizedTime = 0);
  // A non-looping state still running, a looping one, or a transition waiting to be taken.
  bool IsPlaying() const;

  // ---- parameters (unknown names are logged and ignored; GetBool gives false) ----
  bool HasParameter(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;

  // ---- state ----
  const std::string& CurrentStateName() const;  // "" when there is none
  bool IsInState(std::string_view name) const { return CurrentStateName() == name; }
  float CurrentNormalizedTime() const;           // 0 when there is no state
  float CurrentStateLength() const;              // seconds of the current clip at speed 1
  // Raised once each time a non-looping state has played through, with the state's name.
  Event<const std::string&> StateCompleted;

  // Advances the current state by `seconds` of the animator's clock, takes a transition if
  // one is due, and samples the clip (what Update does with the frame's time).
  void Advance(float seconds);

  // ---- engine side ----
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  const AnimatorState* Current() const;
  int ParameterIndex(std::string_view name, ParameterKind kind) const;
  float Rate() const;  // clip seconds per animator second in the current state
  float NormalizedAt(float stateTime) const;
  bool ConditionsHold(const AnimatorTransition& t) const;
  bool Applies(const AnimatorTransition& t) const;  // leaves the current state
  const AnimatorTransition* DueTransition(float normalizedTime) const;
  bool TransitionWaiting() const;
  void Take(const AnimatorTransition& t, float normalizedTime);
  void Enter(int state, float stateTime);
  void ResetParameters();
  void SampleNow();
  void RaiseIfCompleted();
  void Wake();
  void SleepIfStill();
  double Clock() const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<char> values_;  // per parameter of the controller
  int state_ = -1;
  float stateTime_ = 0;       // clip seconds into the current state
  double lastClock_ = 0;      // the clock when stateTime_ was last brought up to date
  bool sleeping_ = false;     // no frames wanted; the clock still counts towards the state
  bool completedRaised_ = false;
  ClipBinding binding_;
};

}  // namespace engine
