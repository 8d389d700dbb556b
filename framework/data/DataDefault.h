#pragma once
// DataDefault<T, D>: the settings asset T that carries one authored default record D.
//
//   class UserDataDefault : public DataDefault<UserDataDefault, UserData> {};
//   UserData d = UserDataDefault::Instance().CloneData();
//
// Instance() loads settings/<class name of T>.json once (the file holds the record's fields, e.g.
// settings/UserDataDefault.json); `data` is that record, or none when the file is missing or
// unreadable (one error line says which file to add or fix). The loaded asset is kept; the lookup
// is repeated only while nothing was stored.
#include <optional>
#include <string>

#include "engine/util/Log.h"
#include "framework/core/SettingsAsset.h"
#include "framework/core/SingletonRegistry.h"
#include "framework/core/TypeName.h"

namespace NimboFramework {

template <class T, class D>
class DataDefault {
 public:
  static T& Instance() {
    if (inst == nullptr) {
      T* asset = new T();  // lives until the process ends
      D record{};
      switch (SettingsAsset::Load(ShortTypeName<T>(), record)) {
        case SettingsAsset::Result::Loaded: asset->data = std::move(record); break;
        case SettingsAsset::Result::Missing:
          engine::LogError("settings asset '" + ShortTypeName<T>() + "' is missing; add settings/" +
                           ShortTypeName<T>() + ".json with the default record");
          break;
        case SettingsAsset::Result::Refused: break;  // logged by SettingsAsset
      }
      inst = asset;
      SingletonRegistry::AddReset([] {
        delete inst;
        inst = nullptr;
      });
    }
    return *inst;
  }

  // A copy of the authored record (a deep copy: edits of it never reach the asset). Without one,
  // a record with D's own default values, and one error line.
  D CloneData() const {
    if (data) return *data;
    engine::LogError("settings asset '" + ShortTypeName<T>() + "' has no default record; using " +
                     ShortTypeName<D>() + "'s built-in values, add settings/" + ShortTypeName<T>() + ".json");
    return D{};
  }

  std::optional<D> data;

 protected:
  DataDefault() = default;
  ~DataDefault() = default;

  static inline T* inst = nullptr;
};

}  // namespace NimboFramework
