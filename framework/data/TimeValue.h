#pragma once
// TimeValue<T>: one value that belongs to one calendar day. `key` is the day (a date with zero
// time of day), `value` the value for it. Its owner resets it when it reads it on another day.
// A new one holds the zero date-time and the zero value of T.
#include "framework/time/DateTime.h"

namespace NimboFramework {

template <class T>
struct TimeValue {
  DateTime key;
  T value{};

  template <class V>
  void VisitFields(V& v) {
    v("key", key);
    v("value", value);
  }
  bool operator==(const TimeValue&) const = default;
};

}  // namespace NimboFramework
