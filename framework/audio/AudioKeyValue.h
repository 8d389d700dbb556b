#pragma once
// AudioKeyValue: one entry of the sound catalogue: a sound key ("kUseBomb") and its clip.
//   {"key": "kUseBomb", "value": {"wave": "noise", "length": 0.35, ...}}
// A missing or null "value" maps the key to no clip. The clip read is named after its key, which
// is the key the sound device knows it by.
#include <string>

#include "engine/json/JsonFwd.h"
#include "framework/audio/AudioClip.h"

namespace engine {
struct JsonReadError;
}

namespace NimboFramework {

struct AudioKeyValue {
  std::string key;
  AudioClip value;
};

void WriteJsonValue(engine::Json& out, const AudioKeyValue& entry);
bool ReadJsonValue(const engine::Json& in, AudioKeyValue& entry, engine::JsonReadError& error);

}  // namespace NimboFramework
