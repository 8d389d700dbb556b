#pragma once
// AnimatorController: the data of an animation state machine: parameters, named states (each
// playing one clip) and the transitions between them. An Animator component runs it.
//
// Index: parameters · states · transitions · look-ups · builder · ready-made controllers
//
// Transitions are looked at once per animator step, the ones from any state first, then the
// current state's own, in the order written; the first whose conditions all hold is taken (a
// cut: the new state starts at once). Conditions: a trigger is set (taking the transition
// uses it up), a bool parameter has a value, and/or the current state's normalized time has
// reached the exit time.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/effects/AnimationClip.h"

namespace engine {

enum class ParameterKind { Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  ParameterKind kind = ParameterKind::Bool;
  bool defaultValue = false;  // a bool's value on every activation
};

struct AnimatorState {
  std::string name;
  AnimationClip clip;
  float speed = 1;
};

struct TransitionCondition {
  int parameter = -1;  // index into the controller's parameters
  bool value = true;   // bools: the value wanted; triggers: always true
};

struct AnimatorTransition {
  int from = -1;  // -1: from any state
  int to = -1;
  std::vector<TransitionCondition> conditions;
  std::optional<float> exitTime;      // normalized time of `from` at which it may be taken
  bool canTransitionToSelf = true;    // from any state: also when already in `to`
};

class AnimatorController {
 public:
  // ---- look-ups ----
  const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
  const std::vector<AnimatorState>& States() const { return states_; }
  const std::vector<AnimatorTransition>& Transitions() const { return transitions_; }
  int DefaultState() const { return defaultState_; }  // -1 when there is no state
  int FindState(std::string_view name) const;
  int FindParameter(std::string_view name) const;

  // ---- builder ----
  // AnimatorController::Builder()
  //     .Bool("IsOpen", true)
  //     .State("Open", openClip).State("Close", closeClip)   // the first state is the default
  //     .Transition("Open", "Close").IfBool("IsOpen", false)
  //     .Build();
  // Conditions and exit times apply to the transition written last. A parameter named by a
  // condition and not declared is declared by it (bool false, or trigger). Names that do not
  // resolve are logged and that transition is left out.
  class Builder {
   public:
    Builder& Bool(std::string name, bool defaultValue = false);
    Builder& Trigger(std::string name);
    Builder& State(std::string name, AnimationClip clip, float speed = 1);
    Builder& Default(std::string name);
    Builder& Transition(std::string from, std::string to);
    Builder& FromAnyState(std::string to, bool canTransitionToSelf = true);
    Builder& IfTrigger(std::string parameter);
    Builder& IfBool(std::string parameter, bool value);
    Builder& AtExitTime(float normalizedTime = 1);
    std::shared_ptr<const AnimatorController> Build() const;

   private:
    struct PendingCondition {
      std::string parameter;
      ParameterKind kind;
      bool value;
    };
    struct PendingTransition {
      std::string from;  // empty: any state
      std::string to;
      std::vector<PendingCondition> conditions;
      std::optional<float> exitTime;
      bool canTransitionToSelf = true;
    };
    Builder& Condition(PendingCondition c);
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<PendingTransition> transitions_;
    std::string default_;
  };

 private:
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> transitions_;
  int defaultState_ = -1;
};

// ---- ready-made controllers ----
// A popup: "Open" (scale 0.6 -> 1.05 -> 1, opacity 0 -> 1, in `openSeconds`) and "Close" (the
// reverse, in `closeSeconds`); bool "IsOpen", true on activation; "IsOpen" false leads from
// "Open" to "Close" and true again from "Close" to "Open". Both states hold their last pose.
std::shared_ptr<const AnimatorController> MakePopupController(float openSeconds = 0.3f, float closeSeconds = 0.2f);
// A block: "Idle" (rest pose), "Bounce" (a quick squash and stretch of the scale) and "Fall"
// (a small drop of the scale), entered from any state by the triggers "Bounce" and "Fall";
// both return to "Idle" when played through. Tracks move `path` below the animator's object
// ("" the object itself).
std::shared_ptr<const AnimatorController> MakeBlockController(std::string path = {});

}  // namespace engine
