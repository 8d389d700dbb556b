#pragma once
// AutoSingleton<T>: a manager that is a component on its own scene object, made on first use and
// kept across scene loads for the rest of the run.
//
//   class PopupManager : public AutoSingleton<PopupManager> { ... };
//   PopupManager::Instance().Open(...);
//
// Instance() gives a reference: the manager lives until the program ends. Only code that may run
// while the program shuts down (destroy and disable handling) asks TryInstance(), which gives
// nullptr once the instance is destroyed; Instance() then stops the program with a log line.
//
// TryInstance():
//   1. an instance that was recorded (alive or destroyed) is returned as it is: once destroyed,
//      it gives nullptr and never makes a second one;
//   2. otherwise a live, active component of type T in the loaded scenes is adopted;
//   3. otherwise a scene object named after the class ("PopupManager") is made and a T attached
//      to it (its wake handling runs at once), then OnCreate() is called on it.
// Wake handling (a placed component or one made by step 3): it records itself as the instance (a
// later one replaces an earlier one), marks its scene object as kept across loads, and calls
// OnAwake(); OnStart() runs before its first frame. Init() is never called by the base.
#include <string>

#include "engine/scene/SceneGraph.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/SingletonSlot.h"
#include "framework/core/TypeName.h"

namespace NimboFramework {

template <class T>
class AutoSingleton : public engine::Component {
 public:
  static T& Instance() {
    T* instance = TryInstance();
    if (instance == nullptr) SingletonRegistry::Gone(ShortTypeName<T>());
    return *instance;
  }
  static T* TryInstance() {
    // 1. Recorded before: alive, or destroyed for good.
    if (Slot::Recorded() != nullptr) return Slot::Live();
    if (Slot::Made()) return nullptr;
    // 2. A live one in the loaded scenes.
    if (T* found = FindInScenes()) {
      Slot::Record(found);
      return found;
    }
    // 3. A new scene object named after the class; attaching runs the wake handling.
    engine::SceneObject* object = engine::SceneObject::Create(ShortTypeName<T>());
    T* made = object->AddComponent<T>();
    Slot::Record(made);
    static_cast<AutoSingleton*>(made)->OnCreate();
    return made;
  }

  // Called by start-up or a caller, never by the base.
  virtual void Init() {}

  AutoSingleton(const AutoSingleton&) = delete;
  AutoSingleton& operator=(const AutoSingleton&) = delete;

 protected:
  AutoSingleton() = default;
  ~AutoSingleton() override { Slot::Forget(this); }

  virtual void OnAwake() {}
  virtual void OnStart() {}
  virtual void OnCreate() {}

  // The wake handling; derived classes use OnAwake and OnStart.
  void Awake() final {
    Slot::Record(static_cast<T*>(this));
    Slot::SetMade();
    Object()->DontDestroyOnLoad();
    OnAwake();
  }
  void Start() final { OnStart(); }

  // inst and isCreated.
  using Slot = SingletonSlot<T>;

 private:
  static T* FindInScenes() {
    for (engine::SceneObject* root : engine::SceneGraph::Instance().Roots())
      if (T* found = FindUnder(root)) return found;
    return nullptr;
  }
  static T* FindUnder(engine::SceneObject* object) {
    if (object->IsDestroyed() || !object->ActiveSelf()) return nullptr;
    if (T* found = object->GetComponent<T>()) return found;
    for (engine::SceneObject* child : object->Children())
      if (T* found = FindUnder(child)) return found;
    return nullptr;
  }
};

}  // namespace NimboFramework
