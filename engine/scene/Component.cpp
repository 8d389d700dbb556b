/*
 * Carries out enabling, routine and update requests for a component attached to a scene object. On
 * an inactive object SetEnabled only stores the flag, and the object's later activation runs the
 * hooks. Routines go to the shared RoutineScheduler with this component as owner; update requests
 * enter the object in SceneGraph's updating_ map.
 */
#include "engine/scene/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/scene/SceneGraph.h"
#include "engine/scene/SceneObject.h"

namespace engine {

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!object_ || destroyed_ || !object_->ActiveInHierarchy()) return;
  if (enabled) {
    if (!awoken_) {
      awoken_ = true;
      Awake();
    }
    // Awake may have called SetEnabled itself: a component that disabled itself gets no OnEnable,
    // and one already enabled gets no second.
    if (!enabledCalled_ && enabled_) {
      enabledCalled_ = true;
      OnEnable();
      SceneGraph::Instance().ComponentEnabled(this);
    }
  } else if (enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && object_ && !destroyed_ && object_->ActiveInHierarchy();
}

std::string Component::TypeName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && d ? d.get() : mangled;
  auto colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!object_ || !object_->ActiveInHierarchy() || destroyed_) return {};  // as engines do: inactive objects run none
  return RoutineScheduler::Instance().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle h) { RoutineScheduler::Instance().Stop(h); }

void Component::StopAllRoutines() { RoutineScheduler::Instance().StopAllOf(this); }

// Parameters are taken by value so that they live in the coroutine frame; fn runs after DelayCall
// has returned.
static Routine DelayedCall(float seconds, bool realTime, std::function<void()> fn) {
  if (realTime) co_await WaitForSecondsRealtime(seconds);
  else co_await WaitForSeconds(seconds);
  fn();
}

RoutineHandle Component::DelayCall(float seconds, std::function<void()> fn, bool realTime) {
  return StartRoutine(DelayedCall(seconds, realTime, std::move(fn)));
}

void Component::SetUpdateEnabled(bool on) {
  // Without an object only the flag is kept, and Attach makes the entry later. Switching off
  // leaves the entry for an update pass to drop.
  wantsUpdate_ = on;
  if (on && object_) {
    SceneGraph::Instance().updating_.emplace(object_->id_, object_);
    SceneGraph::Instance().ComponentEnabled(this);
  }
}

}  // namespace engine
