#pragma once
// EntitySingleton<T>: a manager made, on its first access only, from the catalogue template named
// after its class, or as a bare scene object when there is no such template; kept across scene
// loads.
//
// Instance() gives a reference (the manager lives until the program ends); TryInstance() gives
// nullptr once it is destroyed, for code that runs while the program shuts down.
//
// TryInstance():
//   1. after the first access, the recorded instance is returned unchanged (nullptr once
//      destroyed);
//   2. on the first access, when no instance woke yet, the template named after the class is
//      cloned with no parent; the clone is named after the class and its T becomes the instance;
//   3. with no such template (or a clone without a T), a scene object named after the class gets
//      a new T.
// Wake handling: records itself, marks its object as kept across loads, calls OnAwake();
// OnStart() runs before its first frame.
//
// Templates are cloned through EntitySingletonBase::SetTemplateCloner, set by the resource
// catalogue; until one is set every EntitySingleton is a bare scene object.
#include <functional>
#include <string>

#include "engine/scene/SceneObject.h"
#include "framework/core/SingletonSlot.h"
#include "framework/core/TypeName.h"

namespace NimboFramework {

class EntitySingletonBase : public engine::Component {
 public:
  // Clones the template named `name` with no parent; nullptr when the catalogue has none.
  using TemplateCloner = std::function<engine::SceneObject*(const std::string& name)>;
  static void SetTemplateCloner(TemplateCloner cloner);

 protected:
  static engine::SceneObject* CloneTemplate(const std::string& name);
};

template <class T>
class EntitySingleton : public EntitySingletonBase {
 public:
  static T& Instance() {
    T* instance = TryInstance();
    if (instance == nullptr) SingletonRegistry::Gone(ShortTypeName<T>());
    return *instance;
  }
  static T* TryInstance() {
    // 1. Only the first access makes one.
    if (Slot::Made()) return Slot::Live();
    Slot::SetMade();
    // 2. From the template; the clone's T woke and recorded itself.
    if (Slot::Recorded() == nullptr) {
      if (engine::SceneObject* clone = CloneTemplate(ShortTypeName<T>())) {
        clone->SetName(ShortTypeName<T>());
        if (Slot::Recorded() == nullptr)
          if (T* found = clone->GetComponent<T>()) Slot::Record(found);
      }
    }
    // 3. A bare scene object.
    if (Slot::Recorded() == nullptr)
      engine::SceneObject::Create(ShortTypeName<T>())->template AddComponent<T>();
    return Slot::Recorded();
  }

 protected:
  EntitySingleton() = default;
  ~EntitySingleton() override { Slot::Forget(this); }

  virtual void OnAwake() {}
  virtual void OnStart() {}

  void Awake() final {
    Slot::Record(static_cast<T*>(this));
    Object()->DontDestroyOnLoad();
    OnAwake();
  }
  void Start() final { OnStart(); }

  // inst and isInit.
  using Slot = SingletonSlot<T>;
};

}  // namespace NimboFramework
