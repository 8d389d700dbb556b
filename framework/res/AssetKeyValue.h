#pragma once
// AssetKeyValue: one category of the resource catalogue: its key (the name of its asset kind)
// and its assets in catalogue order.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/res/ResAsset.h"

namespace NimboFramework {

class AssetKeyValue {
 public:
  std::string key;
  std::vector<ResAsset> values;

  // The assets for which `match` holds, in order.
  std::vector<ResAsset> FindAll(const std::function<bool(const ResAsset&)>& match) const;
  // `selector` applied to every asset, in order.
  template <class F>
  auto Select(F selector) const -> std::vector<std::invoke_result_t<F, const ResAsset&>> {
    std::vector<std::invoke_result_t<F, const ResAsset&>> out;
    out.reserve(values.size());
    for (const ResAsset& asset : values) out.push_back(selector(asset));
    return out;
  }

  // The asset named `name`, or null.
  const ResAsset* Find(const std::string& name) const;
  // Puts `asset` in place of the asset of the same name, or appends it.
  void Put(ResAsset asset);
  // Removes the asset named `name`; false when there was none.
  bool Remove(const std::string& name);

  template <class V>
  void VisitFields(V& v) {
    v("key", key);
    v("values", values);
  }
};

}  // namespace NimboFramework
