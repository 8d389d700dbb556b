#pragma once
// MonoSimpleSingleton<T>: a component placed in a scene by its author; Instance() is the one that
// woke last. Nothing is made on demand and nothing survives a scene load.
//
// Wake handling: records itself in Instance, then calls OnAwake(); OnStart() runs before its
// first frame. When the recorded component is destroyed (its scene unloaded), Instance() becomes
// nullptr until the next scene's instance wakes, so that nobody reaches a freed component.
#include "engine/scene/SceneObject.h"
#include "framework/core/SingletonRegistry.h"

namespace NimboFramework {

template <class T>
class MonoSimpleSingleton : public engine::Component {
 public:
  static T* Instance() { return instance_; }
  static void SetInstance(T* instance) {
    Register();
    instance_ = instance;
    recorded_ = instance;
  }

 protected:
  MonoSimpleSingleton() = default;
  ~MonoSimpleSingleton() override {
    if (recorded_ == static_cast<engine::Component*>(this)) SetInstance(nullptr);
  }

  virtual void OnAwake() {}
  virtual void OnStart() {}

  void Awake() final {
    SetInstance(static_cast<T*>(this));
    OnAwake();
  }
  void Start() final { OnStart(); }
  // Destroyed means gone for callers, even before the end of the frame frees it.
  void OnDestroy() override {
    if (recorded_ == static_cast<engine::Component*>(this)) SetInstance(nullptr);
  }

 private:
  static void Register() {
    if (registered_) return;
    registered_ = true;
    SingletonRegistry::AddReset([] {
      instance_ = nullptr;
      recorded_ = nullptr;
      registered_ = false;
    });
  }

  static inline T* instance_ = nullptr;
  static inline const engine::Component* recorded_ = nullptr;
  static inline bool registered_ = false;
};

}  // namespace NimboFramework
