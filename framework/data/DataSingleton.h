#pragma once
// DataSingleton<T, D>: the manager T that owns one persistent record D.
//
//   class UserDataManager : public DataSingleton<UserDataManager, UserData> {
//    public:
//     UserData Default() override { return UserDataDefault::Instance().CloneData(); }
//   };
//   UserDataManager::Instance().data.coins += 10;
//
// Instance() gives a reference: a manager that is gone is made again, so it never gives none.
// Creation (first Instance(), or a manager placed in a scene waking):
//   1. the record is loaded from the save store under DataName() (the class name of D), read into
//      a new D by field name, then CheckStored; with no stored copy, or one that cannot be read
//      (or is refused by CheckStored, or whose members are all null), `data` is Default()
//      (see DataSingletonBase.h for what is logged and kept);
//   2. the DataRoot adopts the manager's scene object, so it lives for the rest of the run;
//   3. OnAwake(). OnStart() runs before its first frame.
// Saving: Save() explicitly, and the automatic save at pause and quit (DataRoot) when IsAutoSave():
// the record is written, or, once ClearAll() was called for this class, its key is deleted.
// Static members are per manager class.
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/scene/SceneObject.h"
#include "framework/core/RecordText.h"
#include "framework/core/SingletonSlot.h"
#include "framework/core/TypeName.h"
#include "framework/data/DataBase.h"
#include "framework/data/DataRoot.h"
#include "framework/data/DataSingletonBase.h"

namespace NimboFramework {

template <class T, class D>
class DataSingleton : public DataSingletonBase {
  static_assert(std::is_base_of_v<DataBase, D>, "a data manager's record derives from DataBase");

 public:
  static const std::string& DataName() { return ShortTypeName<D>(); }

  static T& Instance() {
    if (Slot::Recorded() == nullptr)
      engine::SceneObject::Create(ShortTypeName<T>())->template AddComponent<T>();
    return *Slot::Recorded();
  }

  // From the next automatic save on, this manager's key is deleted instead of written.
  static void ClearAll() {
    Slot::Register(&ResetClearAll);
    isClearAll = true;
  }
  static bool IsClearAll() { return isClearAll; }

  // OnPreSave, then `data` under DataName(). False when it was not written (logged).
  bool Save() { return SaveNow(); }
  // Deletes the stored key; `data` is unchanged.
  bool Clear() { return ClearNow(); }
  // `data` becomes Default(); nothing is written.
  void ResetData() { data = Default(); }
  // A new record holding the defaults.
  virtual D Default() = 0;

  const std::string& StoreKey() const final { return DataName(); }

  D data{};

 protected:
  DataSingleton() = default;
  ~DataSingleton() override { Slot::Forget(this); }

  void Awake() final {
    Slot::Register(&ResetClearAll);
    Slot::Record(static_cast<T*>(this));
    // 1. The record: stored, or the defaults.
    D stored{};
    bool loaded = LoadStored(DataName(), [this, &stored](std::string_view text, std::string& reason) {
      return RecordText::Read(text, stored, &reason) && CheckStored(stored, reason);
    });
    data = loaded ? std::move(stored) : Default();
    // 2. Kept for the whole run under the data root.
    if (DataRoot* root = DataRoot::TryInstance()) root->AddData(Object());
    else Object()->DontDestroyOnLoad();
    // 3.
    OnAwake();
  }
  void Start() final { OnStart(); }

  // A record just read from the store: true to take it (values may be mended, each with a log
  // line), false with a reason to treat it as unreadable. Takes it as it is unless overridden.
  virtual bool CheckStored(D& /*record*/, std::string& /*reason*/) { return true; }

  bool ClearAllSet() const final { return isClearAll; }
  // What a save writes, after OnPreSave: `data` unless a manager stores something else.
  virtual D SavedRecord() const { return data; }
  std::string RecordTextForSave() const final { return RecordText::Write(SavedRecord()); }

  // inst.
  using Slot = SingletonSlot<T>;
  static inline bool isClearAll = false;

 private:
  static void ResetClearAll() { isClearAll = false; }
};

}  // namespace NimboFramework
