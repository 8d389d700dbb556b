#pragma once
// AudioClipSetting: the sound catalogue, the settings asset settings/AudioClipSetting.json that
// maps every sound key to its clip:
//   {"audioClips": {"dic": [{"key": "kUseBomb", "value": {...recipe...}}, ...]}}
// Read once, on first use; a missing file is an empty catalogue (every key plays nothing).
#include "framework/audio/AudioDictionary.h"
#include "framework/core/ScriptableSingleton.h"

namespace NimboFramework {

class AudioClipSetting : public ScriptableSingleton<AudioClipSetting> {
 public:
  AudioDictionary audioClips;

  template <class V>
  void VisitFields(V& v) {
    v("audioClips", audioClips);
  }
};

}  // namespace NimboFramework
