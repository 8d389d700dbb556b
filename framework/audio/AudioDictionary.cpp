/*
 * Looks clips up by a linear search, both lookups sharing one rule.
 */
#include "framework/audio/AudioDictionary.h"

namespace NimboFramework {

const AudioClip* AudioDictionary::operator[](std::string_view key) const {
  for (const AudioKeyValue& entry : dic) {
    if (entry.key != key) continue;
    // The first match ends the search even without a recipe, so a later duplicate is never
    // reached.
    return entry.value.IsNone() ? nullptr : &entry.value;
  }
  return nullptr;
}

bool AudioDictionary::TryGetValue(std::string_view key, const AudioClip*& clip) const {
  clip = (*this)[key];
  return clip != nullptr;
}

}  // namespace NimboFramework
