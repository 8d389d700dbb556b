#pragma once
// MonoSimpleSingleton<T>: a component placed in a scene by its author; TryInstance() is the one
// that woke last, or nullptr. Nothing is made on demand and nothing survives a scene load, so
// every caller checks what TryInstance() gives.
//
// Wake handling: records itself as the instance, then calls OnAwake(); OnStart() runs before its
// first frame. When the recorded component is destroyed (its scene unloaded), TryInstance()
// becomes nullptr until the next scene's instance wakes, so that nobody reaches a freed component.
#include "engine/scene/SceneObject.h"
#include "framework/core/SingletonSlot.h"

namespace NimboFramework {

template <class T>
class MonoSimpleSingleton : public engine::Component {
 public:
  static T* TryInstance() { return Slot::Recorded(); }
  static T* Instance() { return Slot::Recorded(); }
  static void SetInstance(T* instance) { Slot::Record(instance); }

 protected:
  MonoSimpleSingleton() = default;
  ~MonoSimpleSingleton() override { Slot::Forget(this); }

  virtual void OnAwake() {}
  virtual void OnStart() {}

  void Awake() final {
    SetInstance(static_cast<T*>(this));
    OnAwake();
  }
  void Start() final { OnStart(); }
  // Destroyed means gone for callers, even before the end of the frame frees it.
  void OnDestroy() override { Slot::Forget(this); }

 private:
  using Slot = SingletonSlot<T>;
};

}  // namespace NimboFramework
