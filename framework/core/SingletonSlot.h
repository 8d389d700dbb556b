#pragma once
// SingletonSlot<T>: the instance record of one component singleton class, shared by the bases
// that keep their instance as a component (AutoSingleton, EntitySingleton, MonoSimpleSingleton,
// DataSingleton): the recorded instance, whether the base made one already, and the reset that
// SingletonRegistry runs for tests.
//
// The instance is kept twice: as a T* for callers and as a Component* so that a base being
// destroyed, whose T part is already gone, can tell whether it is the recorded one (Forget).
#include "engine/scene/SceneObject.h"
#include "framework/core/SingletonRegistry.h"

namespace NimboFramework {

template <class T>
class SingletonSlot {
 public:
  // The recorded instance as it is, or nullptr.
  static T* Recorded() { return instance_; }
  // The recorded instance, or nullptr when there is none or its scene object is destroyed.
  static T* Live() {
    if (component_ == nullptr) return nullptr;
    engine::SceneObject* object = component_->Object();
    return object != nullptr && object->IsDestroyed() ? nullptr : instance_;
  }
  // A later instance replaces an earlier one.
  static void Record(T* instance) {
    Register();
    instance_ = instance;
    component_ = instance;
  }
  // From a base's destructor or destroy handling: forgets `dying` if it is the recorded one.
  static void Forget(const engine::Component* dying) {
    if (component_ != dying) return;
    instance_ = nullptr;
    component_ = nullptr;
  }

  // Whether the base made or adopted an instance already; it never makes a second one.
  static bool Made() { return made_; }
  static void SetMade() {
    Register();
    made_ = true;
  }

  // Adds the class's reset to the registry the first time; `alsoReset`, once given, runs with it
  // for flags a base keeps of its own.
  static void Register(void (*alsoReset)() = nullptr) {
    if (alsoReset != nullptr) alsoReset_ = alsoReset;
    if (registered_) return;
    registered_ = true;
    SingletonRegistry::AddReset([] {
      instance_ = nullptr;
      component_ = nullptr;
      made_ = false;
      registered_ = false;
      if (alsoReset_ != nullptr) alsoReset_();
      alsoReset_ = nullptr;
    });
  }

 private:
  static inline T* instance_ = nullptr;
  static inline const engine::Component* component_ = nullptr;
  static inline bool made_ = false;
  static inline bool registered_ = false;
  static inline void (*alsoReset_)() = nullptr;
};

}  // namespace NimboFramework
