/*
 * Queries and edits one category's assets by scanning them in order.
 */
#include "framework/res/AssetKeyValue.h"

#include <algorithm>

namespace NimboFramework {

std::vector<ResAsset> AssetKeyValue::FindAll(const std::function<bool(const ResAsset&)>& match) const {
  std::vector<ResAsset> out;
  // An empty `match` selects nothing instead of throwing std::bad_function_call.
  for (const ResAsset& asset : values)
    if (match && match(asset)) out.push_back(asset);
  return out;
}

const ResAsset* AssetKeyValue::Find(const std::string& name) const {
  for (const ResAsset& asset : values)
    if (asset.name == name) return &asset;
  return nullptr;
}

void AssetKeyValue::Put(ResAsset asset) {
  for (ResAsset& existing : values) {
    if (existing.name == asset.name) {
      // Overwriting in place keeps the asset's position in catalogue order.
      existing = std::move(asset);
      return;
    }
  }
  values.push_back(std::move(asset));
}

bool AssetKeyValue::Remove(const std::string& name) {
  // Should the list hold duplicates, every asset of that name goes.
  return std::erase_if(values, [&name](const ResAsset& asset) { return asset.name == name; }) > 0;
}

}  // namespace NimboFramework
