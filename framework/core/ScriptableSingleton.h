#pragma once
// ScriptableSingleton<T>: a settings asset reached through Instance(), looked up by its class
// name among the settings assets ("TutorialConfig" -> settings/TutorialConfig.json). T is a
// record (it declares VisitFields). It never gives none: a missing or unreadable asset gives a
// record with T's default field values (an unreadable one also logs one line). The record lives
// until the process ends; the lookup happens once.
#include "framework/core/SettingsAsset.h"
#include "framework/core/SingletonRegistry.h"
#include "framework/core/TypeName.h"

namespace NimboFramework {

template <class T>
class ScriptableSingleton {
 public:
  static T& Instance() {
    if (inst == nullptr) {
      T* record = new T();  // lives until the process ends
      T loaded;
      if (SettingsAsset::Load(ShortTypeName<T>(), loaded) == SettingsAsset::Result::Loaded)
        *record = std::move(loaded);
      inst = record;
      SingletonRegistry::AddReset([] {
        delete inst;
        inst = nullptr;
      });
    }
    return *inst;
  }

 protected:
  ScriptableSingleton() = default;
  ~ScriptableSingleton() = default;

  static inline T* inst = nullptr;
};

}  // namespace NimboFramework
