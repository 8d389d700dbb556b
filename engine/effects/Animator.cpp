/*
 * Keeps one current state and turns clock time into clip seconds in stateTime_. Each Update passes
 * the elapsed time to Advance, which may switch state and then has the binding write the pose;
 * SleepIfStill afterwards stops the frames once nothing can change without outside input. During
 * sleep stateTime_ and lastClock_ stay frozen, and the time since then is added when Wake runs or
 * the normalized time is read. state_ and values_ index into the present controller, so both are
 * reset when it is replaced.
 */
#include "engine/effects/Animator.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/util/Log.h"

namespace engine {

namespace {
// Gives CurrentStateName something lasting to return by reference when there is no state.
const std::string kNoState;
}

// ---- controller ----

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  state_ = -1;
  // The binding holds a bare pointer to a clip of the previous controller, which may be gone by
  // now, so it must be let go before the next sample.
  binding_.Reset();
  ResetParameters();
  // While inactive only the data is swapped; OnEnable enters the default state later.
  if (!IsActiveAndEnabled()) return;
  if (controller_ && controller_->DefaultState() >= 0) {
    Enter(controller_->DefaultState(), 0);
    SampleNow();
    Wake();
  } else {
    SetUpdateEnabled(false);
  }
}

bool Animator::HasState(std::string_view name) const { return controller_ && controller_->FindState(name) >= 0; }

// ---- playing ----

void Animator::Play(std::string_view state, float normalizedTime) {
  const int index = controller_ ? controller_->FindState(state) : -1;
  if (index < 0) {
    LogWarn("animator on '" + (Object() ? Object()->Name() : std::string()) + "': no state '" + std::string(state) +
            "' to play; add it to the controller");
    return;
  }
  if (!IsActiveAndEnabled()) return;
  const AnimatorState& s = controller_->States()[index];
  // Clip seconds, not animator seconds: 0.5 in a 0.4 s clip starts at 0.2 whatever the speed.
  // Negative input starts at 0.
  Enter(index, std::max(0.f, normalizedTime) * s.clip.length);
  SampleNow();
  Wake();
}

bool Animator::IsPlaying() const {
  const AnimatorState* s = Current();
  if (!s || !IsActiveAndEnabled()) return false;
  return s->clip.loop || CurrentNormalizedTime() < 1 || TransitionWaiting();
}

// ---- parameters ----

int Animator::ParameterIndex(std::string_view name, ParameterKind kind) const {
  const int index = controller_ ? controller_->FindParameter(name) : -1;
  // A parameter of the other kind counts as missing, so SetBool cannot set a trigger.
  if (index < 0 || controller_->Parameters()[index].kind != kind) {
    LogWarn("animator on '" + (Object() ? Object()->Name() : std::string()) + "': no " +
            (kind == ParameterKind::Bool ? "bool" : "trigger") + " parameter '" + std::string(name) + "'");
    return -1;
  }
  return index;
}

bool Animator::HasParameter(std::string_view name) const { return controller_ && controller_->FindParameter(name) >= 0; }

void Animator::SetTrigger(std::string_view name) {
  const int i = ParameterIndex(name, ParameterKind::Trigger);
  if (i < 0) return;
  // Stays set until a transition that uses it is taken, ResetTrigger is called or the parameters
  // are reset.
  values_[i] = true;
  Wake();
}

void Animator::ResetTrigger(std::string_view name) {
  const int i = ParameterIndex(name, ParameterKind::Trigger);
  if (i >= 0) values_[i] = false;
}

void Animator::SetBool(std::string_view name, bool value) {
  const int i = ParameterIndex(name, ParameterKind::Bool);
  if (i < 0 || static_cast<bool>(values_[i]) == value) return;
  values_[i] = value;
  Wake();
}

bool Animator::GetBool(std::string_view name) const {
  const int i = controller_ ? controller_->FindParameter(name) : -1;
  return i >= 0 && controller_->Parameters()[i].kind == ParameterKind::Bool && values_[i];
}

void Animator::ResetParameters() {
  // One entry per parameter in the controller's order, so a condition's index works on both lists.
  // Triggers start unset whatever their default.
  values_.clear();
  if (!controller_) return;
  for (const AnimatorParameter& p : controller_->Parameters())
    values_.push_back(p.kind == ParameterKind::Bool && p.defaultValue);
}

// ---- state ----

const AnimatorState* Animator::Current() const {
  return controller_ && state_ >= 0 ? &controller_->States()[state_] : nullptr;
}

const std::string& Animator::CurrentStateName() const {
  const AnimatorState* s = Current();
  return s ? s->name : kNoState;
}

float Animator::Rate() const {
  const AnimatorState* s = Current();
  // A negative product counts as 0, so a state can stand still but not run backwards.
  return s ? std::max(0.f, speed * s->speed) : 0.f;
}

float Animator::NormalizedAt(float stateTime) const {
  const AnimatorState* s = Current();
  if (!s) return 0;
  // An empty clip counts as played through at once, and then grows by 1 per clip second so that
  // exit times above 1 can still be reached.
  return s->clip.length > 0 ? stateTime / s->clip.length : 1 + stateTime;
}

float Animator::CurrentNormalizedTime() const {
  float t = stateTime_;
  // Adds the rest without storing it: a 0.5 s clip that fell asleep at its end and rested 1 s at
  // rate 1 reads (0.5 + 1) / 0.5 = 3.
  if (sleeping_) t += static_cast<float>(std::max(0.0, Clock() - lastClock_)) * Rate();
  return NormalizedAt(t);
}

float Animator::CurrentStateLength() const {
  const AnimatorState* s = Current();
  return s ? s->clip.length : 0.f;
}

// ---- stepping ----

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const TransitionCondition& c : t.conditions) {
    const bool value = values_[c.parameter];
    if (controller_->Parameters()[c.parameter].kind == ParameterKind::Trigger ? !value : value != c.value) return false;
  }
  return true;
}

bool Animator::Applies(const AnimatorTransition& t) const {
  if (t.from >= 0) return t.from == state_;
  // Only transitions from any state look at canTransitionToSelf; one that allows it restarts the
  // current state.
  return t.canTransitionToSelf || t.to != state_;
}

const AnimatorTransition* Animator::DueTransition(float normalizedTime) const {
  // Transitions from any state come first, then the current state's own, as written.
  for (int pass = 0; pass < 2; ++pass) {
    for (const AnimatorTransition& t : controller_->Transitions()) {
      // The first test leaves pass 0 to transitions without a source state and pass 1 to the
      // others.
      if ((pass == 0) != (t.from < 0) || !Applies(t) || !ConditionsHold(t)) continue;
      // One that is still too early does not block those written after it.
      if (t.exitTime && normalizedTime < *t.exitTime) continue;
      return &t;
    }
  }
  return nullptr;
}

// Exit times are left out here: a transition whose conditions hold must keep the frames coming
// until its time arrives. One with no conditions qualifies from the moment its state is entered.
bool Animator::TransitionWaiting() const {
  if (!controller_ || state_ < 0) return false;
  for (const AnimatorTransition& t : controller_->Transitions())
    if (Applies(t) && ConditionsHold(t)) return true;
  return false;
}

void Animator::Take(const AnimatorTransition& t, float normalizedTime) {
  // 1. The triggers it used are spent.
  for (const TransitionCondition& c : t.conditions)
    if (controller_->Parameters()[c.parameter].kind == ParameterKind::Trigger) values_[c.parameter] = false;
  // 2. Time past the exit time goes on in the new state.
  float carry = 0;  // animator seconds
  const float rate = Rate();
  // Must be worked out before Enter, while rate and length are still those of the old state. A
  // 0.25 s clip at 1.2 with exit time 1 and rate 2 gives 0.2 * 0.25 / 2 = 0.025 s, which the new
  // state's own rate then turns into clip seconds.
  if (t.exitTime && rate > 0) carry = (normalizedTime - *t.exitTime) * CurrentStateLength() / rate;
  Enter(t.to, 0);
  stateTime_ = std::max(0.f, carry) * Rate();
}

void Animator::Enter(int state, float stateTime) {
  if (sleeping_) {  // the rest's time belonged to the state being left
    sleeping_ = false;
    lastClock_ = Clock();
  }
  state_ = state;
  stateTime_ = stateTime;
  completedRaised_ = false;
  // The clip lives inside controller_, so the pointer is good for as long as that controller is
  // held.
  binding_.Bind(Object(), &controller_->States()[state].clip);
}

void Animator::SampleNow() {
  const AnimatorState* s = Current();
  if (!s || !IsActiveAndEnabled()) return;
  binding_.Sample(s->clip.LocalTime(stateTime_));
}

void Animator::Advance(float seconds) {
  if (!Current() || !IsActiveAndEnabled()) return;
  // 1. The state's clock.
  stateTime_ += std::max(0.f, seconds) * Rate();
  // 2. A non-looping state that has played through says so once, before it is left.
  RaiseIfCompleted();
  if (!Current()) return;  // a listener disabled the animator
  // 3. At most one transition per step.
  if (const AnimatorTransition* t = DueTransition(NormalizedAt(stateTime_))) Take(*t, NormalizedAt(stateTime_));
  // 4. The pose of the moment (a state entered now may be played through at once).
  SampleNow();
  // Reports a state entered in this step, such as one with an empty clip; completedRaised_ keeps
  // one already reported from being raised twice.
  RaiseIfCompleted();
}

void Animator::RaiseIfCompleted() {
  const AnimatorState* s = Current();
  if (!s || s->clip.loop || completedRaised_ || NormalizedAt(stateTime_) < 1) return;
  // Set before raising: if a listener calls Play, Enter clears the flag for the new state, and
  // setting it afterwards would swallow that state's completion.
  completedRaised_ = true;
  const std::string name = s->name;  // a listener may change the state
  StateCompleted.Raise(name);
}

double Animator::Clock() const {
  return updateMode == AnimatorUpdateMode::RealTime ? Time::unscaledTime() : Time::time();
}

void Animator::Wake() {
  if (sleeping_) {
    // The rest is credited at the current rate before lastClock_ moves, otherwise the next Update
    // would lose it.
    stateTime_ += static_cast<float>(std::max(0.0, Clock() - lastClock_)) * Rate();
    lastClock_ = Clock();
    sleeping_ = false;
  }
  if (Current() && IsActiveAndEnabled()) SetUpdateEnabled(true);
}

void Animator::SleepIfStill() {
  const AnimatorState* s = Current();
  // Past this point only a parameter change or a new state can alter anything, which is why the
  // setters call Wake.
  if (s && (s->clip.loop || NormalizedAt(stateTime_) < 1 || TransitionWaiting())) return;
  sleeping_ = s != nullptr;
  SetUpdateEnabled(false);
}

// ---- engine side ----

void Animator::OnEnable() {
  ResetParameters();
  state_ = -1;
  sleeping_ = false;
  // Starts the clock afresh so that the first Update does not count the time spent disabled.
  lastClock_ = Clock();
  if (!controller_ || controller_->DefaultState() < 0) return;
  Enter(controller_->DefaultState(), 0);
  SampleNow();
  SetUpdateEnabled(true);
}

void Animator::OnDisable() {
  state_ = -1;
  sleeping_ = false;
  binding_.Reset();
  SetUpdateEnabled(false);
}

void Animator::Update() {
  const double now = Clock();
  // Subtracted as doubles and only then narrowed, so short frames stay precise at large clock
  // values. A step backwards, possible when updateMode switches clocks, counts as 0.
  const float dt = static_cast<float>(std::max(0.0, now - lastClock_));
  lastClock_ = now;
  Advance(dt);
  SleepIfStill();
}

}  // namespace engine
