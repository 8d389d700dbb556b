/*
 * Assembles state machines from chained calls and finds their states and parameters by name. The
 * builder merely collects entries, with transitions still holding names; Build copies them into a
 * new controller and turns the names into indices, so a transition may be written before the
 * states it mentions. A faulty entry is logged and left out or replaced by a fallback, and Build
 * still returns a controller. The ready-made controllers at the end go through the same builder.
 */
#include "engine/effects/AnimatorController.h"

#include "engine/util/Log.h"

namespace engine {

// With duplicate names the first declared wins, and -1 means not found.
int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

// ---- builder ----

using Builder = AnimatorController::Builder;

Builder& Builder::Bool(std::string name, bool defaultValue) {
  parameters_.push_back({std::move(name), ParameterKind::Bool, defaultValue});
  return *this;
}

Builder& Builder::Trigger(std::string name) {
  parameters_.push_back({std::move(name), ParameterKind::Trigger, false});
  return *this;
}

Builder& Builder::State(std::string name, AnimationClip clip, float speed) {
  states_.push_back({std::move(name), std::move(clip), speed});
  return *this;
}

Builder& Builder::Default(std::string name) {
  default_ = std::move(name);
  return *this;
}

Builder& Builder::Transition(std::string from, std::string to) {
  // An empty `from` means any state to Build, just as in FromAnyState. For a named source the last
  // field has no effect.
  transitions_.push_back({std::move(from), std::move(to), {}, {}, true});
  return *this;
}

Builder& Builder::FromAnyState(std::string to, bool canTransitionToSelf) {
  transitions_.push_back({{}, std::move(to), {}, {}, canTransitionToSelf});
  return *this;
}

Builder& Builder::Condition(PendingCondition c) {
  if (transitions_.empty()) {
    LogError("animator controller: a condition on '" + c.parameter + "' comes before any transition; "
             "write Transition(from, to) or FromAnyState(to) first");
    return *this;
  }
  transitions_.back().conditions.push_back(std::move(c));
  return *this;
}

Builder& Builder::IfTrigger(std::string parameter) { return Condition({std::move(parameter), ParameterKind::Trigger, true}); }

Builder& Builder::IfBool(std::string parameter, bool value) {
  return Condition({std::move(parameter), ParameterKind::Bool, value});
}

Builder& Builder::AtExitTime(float normalizedTime) {
  // A later call replaces the earlier value, whereas conditions add up and must all hold.
  if (!transitions_.empty()) transitions_.back().exitTime = normalizedTime;
  return *this;
}

std::shared_ptr<const AnimatorController> Builder::Build() const {
  auto c = std::make_shared<AnimatorController>();
  // 1. Parameters and states as declared.
  c->parameters_ = parameters_;
  c->states_ = states_;
  // Relies on the states having been copied already, since FindState searches the new controller.
  // Without a chosen default it is index 0, or -1 when there are no states.
  c->defaultState_ = default_.empty() ? (states_.empty() ? -1 : 0) : c->FindState(default_);
  if (!default_.empty() && c->defaultState_ < 0) {
    LogError("animator controller: default state '" + default_ + "' is not a state; add it with State()");
    c->defaultState_ = states_.empty() ? -1 : 0;
  }
  // 2. Transitions, with their names resolved; undeclared parameters are declared here.
  for (const PendingTransition& p : transitions_) {
    AnimatorTransition t;
    t.from = p.from.empty() ? -1 : c->FindState(p.from);
    t.to = c->FindState(p.to);
    t.exitTime = p.exitTime;
    t.canTransitionToSelf = p.canTransitionToSelf;
    // A `from` of -1 can mean either any state or a failed look-up; only the pending name tells
    // them apart.
    if ((!p.from.empty() && t.from < 0) || t.to < 0) {
      LogError("animator controller: transition '" + (p.from.empty() ? std::string("any state") : p.from) + "' -> '" +
               p.to + "' names a state that does not exist; add it with State()");
      continue;
    }
    // Without a condition it would compete in whatever state is current, ahead of that state's own
    // transitions. An exit time alone does not satisfy this rule.
    if (t.from < 0 && p.conditions.empty()) {
      LogError("animator controller: a transition from any state to '" + p.to + "' needs a condition");
      continue;
    }
    // Reached only by accepted transitions, so a rejected one declares no parameters.
    for (const PendingCondition& pc : p.conditions) {
      int index = c->FindParameter(pc.parameter);
      if (index < 0) {
        // Appending leaves the indices already stored in earlier conditions valid.
        c->parameters_.push_back({pc.parameter, pc.kind, false});
        index = static_cast<int>(c->parameters_.size()) - 1;
      }
      t.conditions.push_back({index, pc.kind == ParameterKind::Trigger ? true : pc.value});
    }
    c->transitions_.push_back(std::move(t));
  }
  return c;
}

// ---- ready-made controllers ----

std::shared_ptr<const AnimatorController> MakePopupController(float openSeconds, float closeSeconds) {
  const float o = openSeconds, k = closeSeconds;
  AnimationClip open(o);
  // Key times are fractions of the duration: at 0.3 s the scale peaks at 0.21 s and the opacity is
  // full at 0.18 s.
  open.UniformScale({{0, 0.6f, KeyInterp::Smooth}, {0.7f * o, 1.05f, KeyInterp::Smooth}, {o, 1}})
      .Opacity({{0, 0, KeyInterp::Smooth}, {0.6f * o, 1}});
  AnimationClip close(k);
  // At 0.2 s the popup swells until 0.06 s, then shrinks; it stays opaque until 0.08 s so the
  // swell is seen before the fade.
  close.UniformScale({{0, 1, KeyInterp::Smooth}, {0.3f * k, 1.05f, KeyInterp::Smooth}, {k, 0.6f}})
      .Opacity({{0, 1}, {0.4f * k, 1, KeyInterp::Smooth}, {k, 0}});
  // "Open" is declared first and so is the default. Neither transition has an exit time, so a
  // change of "IsOpen" cuts in even halfway, and the new clip starts from its own first key.
  return AnimatorController::Builder()
      .Bool("IsOpen", true)
      .State("Open", std::move(open))
      .State("Close", std::move(close))
      .Transition("Open", "Close").IfBool("IsOpen", false)
      .Transition("Close", "Open").IfBool("IsOpen", true)
      .Build();
}

std::shared_ptr<const AnimatorController> MakeBlockController(std::string path) {
  // Zero length with a single key: entering it writes the rest scale once, after which the
  // animator can sleep until a trigger is set.
  AnimationClip idle(0);
  idle.Scale({{0, Vec3::One()}}, path);
  AnimationClip bounce(0.25f);
  // x and y swing in opposite directions with shrinking reach (15%, then about 10%, then 3%), and
  // the last key lands on the rest scale so that the cut to "Idle" does not show.
  bounce.Scale({{0, {1, 1, 1}, KeyInterp::Smooth},
                {0.06f, {1.15f, 0.85f, 1}, KeyInterp::Smooth},
                {0.14f, {0.92f, 1.1f, 1}, KeyInterp::Smooth},
                {0.2f, {1.03f, 0.97f, 1}, KeyInterp::Smooth},
                {0.25f, {1, 1, 1}}},
               path);
  AnimationClip fall(0.2f);
  fall.UniformScale({{0, 1, KeyInterp::Smooth}, {0.1f, 0.9f, KeyInterp::Smooth}, {0.2f, 1}}, path);
  // A trigger set again during its own state restarts it. With both set, "Bounce" wins as the
  // first written and "Fall" follows on the next step, its trigger being still unspent.
  return AnimatorController::Builder()
      .Trigger("Bounce")
      .Trigger("Fall")
      .State("Idle", std::move(idle))
      .State("Bounce", std::move(bounce))
      .State("Fall", std::move(fall))
      .FromAnyState("Bounce").IfTrigger("Bounce")
      .FromAnyState("Fall").IfTrigger("Fall")
      .Transition("Bounce", "Idle").AtExitTime(1)
      .Transition("Fall", "Idle").AtExitTime(1)
      .Build();
}

}  // namespace engine
