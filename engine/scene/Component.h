#pragma once
// Component: behaviour attached to a SceneObject.
//
// Lifecycle (see SceneObject.h for when each runs):
//   Awake -> OnEnable -> Start (once, before its first Update) -> Update ... -> OnDisable -> OnDestroy
// plus OnApplicationPause(bool) and OnApplicationQuit, sent to every active component.
// Update is opt-in: a component that needs it every frame calls SetUpdateEnabled(true) (for
// example only while it animates), so that a still screen lets the frame loop sleep.
#include <functional>
#include <string>
#include <string_view>

#include "engine/routine/Routine.h"

namespace engine {

class SceneObject;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  SceneObject* Object() const { return object_; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  // Short class name for dumps and look-ups ("BeginPopup"); defaults to the demangled type name.
  virtual std::string TypeName() const;

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  // A press on this object's world collider (see engine/ui/EventSystem.h).
  virtual void OnMouseDown() {}
  // A message from the native side (NativeBridge::SendMessage to this object's name);
  // return true when the method name is handled.
  virtual bool OnMessage(std::string_view /*method*/, const std::string& /*text*/) { return false; }

  // Routines owned by this component; they stop when its object is deactivated or destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle h);
  void StopAllRoutines();
  // Calls `fn` after `seconds` (game time, or real time), unless the object is deactivated first.
  RoutineHandle DelayCall(float seconds, std::function<void()> fn, bool realTime = false);

  bool WantsUpdate() const { return wantsUpdate_; }
  // What the component shows as text, for the headless driver's dump (texts, labels); empty
  // when it shows none.
  virtual std::string ShownText() const { return {}; }

 protected:
  void SetUpdateEnabled(bool on);

 private:
  friend class SceneObject;
  friend class SceneGraph;
  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
  bool wantsUpdate_ = false;
  bool destroyed_ = false;
};

}  // namespace engine
