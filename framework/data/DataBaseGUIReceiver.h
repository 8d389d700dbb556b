#pragma once
// DataBaseGUIReceiver<T>: a display component bound to one named field of a record of class T,
// refreshed when that very record raises its change (DataBase::DataChanged).
//
//   class UICoins : public DataBaseGUIReceiver<UserData> {
//    public:
//     UICoins() : DataBaseGUIReceiver("coins") {}
//    protected:
//     UserData* GetData() override { return &UserDataManager::Instance().data; }
//     void OnValueChanged() override { text->SetText(std::to_string(GetValue<int>().value_or(0))); }
//   };
//
// On creation the field named dataFieldName is looked up among the record's fields (the first
// with that name), then OnAwake. When enabled: it listens for changes, calls OnValueChanged once
// at once, then OnEnableProc. When disabled: it stops listening, then OnDisableProc. A change
// refreshes it only when it is raised for the record GetData() returns (the same object, not an
// equal one) and autoChange is on.
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/json/Record.h"
#include "engine/scene/Component.h"
#include "engine/util/Log.h"
#include "framework/data/DataBase.h"

namespace NimboFramework {

template <class T>
class DataBaseGUIReceiver : public engine::Component {
  static_assert(std::is_base_of_v<DataBase, T>, "a receiver watches a record that derives from DataBase");

 public:
  std::string dataFieldName;
  bool autoChange = true;

  // The bound field's current value as JSON; null when the field or the record is missing.
  // (Include engine/json/Json.h to call it.)
  engine::Json GetValue() {
    T* record = GetData();
    if (record == nullptr || !_fieldInfo) return engine::Json();
    return engine::GetField(*record, *_fieldInfo);
  }
  // The bound field's current value as V; none when the field or the record is missing, and none
  // with one error line when the field is of another type.
  template <class V>
  std::optional<V> GetValue() {
    T* record = GetData();
    if (record == nullptr || !_fieldInfo) return std::nullopt;
    std::optional<V> value;
    bool otherType = false;
    engine::json_detail::FieldMatch match(*_fieldInfo, [&](auto& field) {
      if constexpr (std::is_same_v<std::decay_t<decltype(field)>, V>) value = field;
      else otherType = true;
    });
    record->VisitFields(match);
    if (otherType)
      engine::LogError("DataBaseGUIReceiver: the field '" + *_fieldInfo +
                       "' is not of the requested type; ask for the field's own type");
    return value;
  }

 protected:
  explicit DataBaseGUIReceiver(std::string fieldName = {}, bool autoChangeOn = true)
      : dataFieldName(std::move(fieldName)), autoChange(autoChangeOn) {}

  virtual T* GetData() = 0;
  virtual void OnAwake() {}
  virtual void OnEnableProc() {}
  virtual void OnDisableProc() {}
  virtual void OnValueChanged() {}

  void Awake() final {
    // 1. The bound field, by name.
    T* record = GetData();
    if (record != nullptr && engine::HasField(*record, dataFieldName)) _fieldInfo = dataFieldName;
    else
      engine::LogWarn("DataBaseGUIReceiver: the record has no field '" + dataFieldName +
                      "'; set dataFieldName to one of its fields");
    OnAwake();
  }
  void OnEnable() final {
    // 2. Listen, refresh at once.
    DataBase::DataChangedEvent.Add(this, &DataBaseGUIReceiver::OnDataChanged);
    OnValueChanged();
    OnEnableProc();
  }
  void OnDisable() final {
    // 3. Stop listening.
    DataBase::DataChangedEvent.Remove(this, &DataBaseGUIReceiver::OnDataChanged);
    OnDisableProc();
  }

  std::optional<std::string> _fieldInfo;  // the bound field's name, once it was found

 private:
  // 4. A change of the very record watched.
  void OnDataChanged(DataBase* record) {
    T* watched = GetData();
    if (autoChange && watched != nullptr && record == static_cast<DataBase*>(watched)) OnValueChanged();
  }
};

}  // namespace NimboFramework
