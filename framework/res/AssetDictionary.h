#pragma once
// AssetDictionary: the resource catalogue: its categories in order.
#include <string>
#include <string_view>
#include <vector>

#include "framework/res/AssetKeyValue.h"

namespace NimboFramework {

class AssetDictionary {
 public:
  std::vector<AssetKeyValue> dic;

  // The first category whose key is `key`, or null.
  const AssetKeyValue* operator[](std::string_view key) const;
  AssetKeyValue* operator[](std::string_view key);
  bool ContainsKey(std::string_view key) const { return (*this)[key] != nullptr; }
  // The category `key`, appended empty when missing.
  AssetKeyValue& Category(std::string_view key);

  template <class V>
  void VisitFields(V& v) {
    v("dic", dic);
  }
};

}  // namespace NimboFramework
