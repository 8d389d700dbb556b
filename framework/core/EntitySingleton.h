#pragma once
// EntitySingleton<T>: a manager made, on its first access only, from the catalogue template named
// after its class, or as a bare scene object when there is no such template; kept across scene
// loads.
//
// Instance():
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
#include "framework/core/SingletonRegistry.h"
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
  static T* Instance() {
    // 1. Only the first access makes one.
    if (isInit) return inst != nullptr && inst->Object()->IsDestroyed() ? nullptr : inst;
    isInit = true;
    Register();
    // 2. From the template; the clone's T woke and recorded itself.
    if (inst == nullptr) {
      if (engine::SceneObject* clone = CloneTemplate(ShortTypeName<T>())) {
        clone->SetName(ShortTypeName<T>());
        if (inst == nullptr) Record(clone->GetComponent<T>());
      }
    }
    // 3. A bare scene object.
    if (inst == nullptr) engine::SceneObject::Create(ShortTypeName<T>())->template AddComponent<T>();
    return inst;
  }

 protected:
  EntitySingleton() = default;
  ~EntitySingleton() override {
    if (recorded_ == static_cast<engine::Component*>(this)) {
      inst = nullptr;
      recorded_ = nullptr;
    }
  }

  virtual void OnAwake() {}
  virtual void OnStart() {}

  void Awake() final {
    Register();
    Record(static_cast<T*>(this));
    Object()->DontDestroyOnLoad();
    OnAwake();
  }
  void Start() final { OnStart(); }

  static inline T* inst = nullptr;
  static inline bool isInit = false;

 private:
  static void Record(T* instance) {
    inst = instance;
    recorded_ = instance;
  }
  static void Register() {
    if (registered_) return;
    registered_ = true;
    SingletonRegistry::AddReset([] {
      inst = nullptr;
      recorded_ = nullptr;
      isInit = false;
      registered_ = false;
    });
  }

  static inline const engine::Component* recorded_ = nullptr;
  static inline bool registered_ = false;
};

}  // namespace NimboFramework
