#pragma once
// AudioDictionary: the sound catalogue's entries, in order. A key that appears twice maps to the
// clip of its first entry.
#include <string_view>
#include <vector>

#include "framework/audio/AudioKeyValue.h"

namespace NimboFramework {

class AudioDictionary {
 public:
  std::vector<AudioKeyValue> dic;

  // The clip of the first entry whose key is `key` exactly; null when there is no such entry or
  // its clip is none.
  const AudioClip* operator[](std::string_view key) const;
  bool TryGetValue(std::string_view key, const AudioClip*& clip) const;

  template <class V>
  void VisitFields(V& v) {
    v("dic", dic);
  }
};

}  // namespace NimboFramework
