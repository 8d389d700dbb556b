#pragma once
// DataBase: the base of every persistent record.
//
//   struct UserData : DataBase {
//     int coins = 0;
//     template <class V> void VisitFields(V& v) { v("coins", coins); }
//   };
//
// A record is a plain value that declares its fields once (engine/json/Record.h). Its copy is its
// clone, and a deep one: nested records and lists are duplicated, so editing a live record never
// reaches the defaults it was copied from.
//
// DataChanged() raises DataChangedEvent with this record; listeners compare the record's address
// with the one they watch.
#include "engine/core/Event.h"

namespace NimboFramework {

class DataBase {
 public:
  static inline engine::Event<DataBase*> DataChangedEvent;

  void DataChanged() { DataChangedEvent.Raise(this); }
  bool operator==(const DataBase&) const = default;
};

}  // namespace NimboFramework
