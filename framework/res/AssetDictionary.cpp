/*
 * Finds categories by scanning the list in order, so of two with the same key only the first is
 * ever reached.
 */
#include "framework/res/AssetDictionary.h"

namespace NimboFramework {

const AssetKeyValue* AssetDictionary::operator[](std::string_view key) const {
  for (const AssetKeyValue& entry : dic)
    if (entry.key == key) return &entry;
  return nullptr;
}

AssetKeyValue* AssetDictionary::operator[](std::string_view key) {
  for (AssetKeyValue& entry : dic)
    if (entry.key == key) return &entry;
  return nullptr;
}

AssetKeyValue& AssetDictionary::Category(std::string_view key) {
  if (AssetKeyValue* entry = (*this)[key]) return *entry;
  // Appending may reallocate `dic`, which invalidates pointers and references to categories
  // obtained earlier.
  dic.push_back(AssetKeyValue{std::string(key), {}});
  return dic.back();
}

}  // namespace NimboFramework
