#pragma once
// FbIgData: the games platform adapter's persistent record; it holds nothing yet.
#include "framework/data/DataBase.h"

namespace NimboFramework {

struct FbIgData : DataBase {
  template <class V>
  void VisitFields(V&) {}
  bool operator==(const FbIgData&) const = default;
};

}  // namespace NimboFramework
