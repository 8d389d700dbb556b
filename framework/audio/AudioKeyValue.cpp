#include "framework/audio/AudioKeyValue.h"

#include "engine/json/Json.h"
#include "engine/json/Record.h"

namespace NimboFramework {

void WriteJsonValue(engine::Json& out, const AudioKeyValue& entry) {
  out = engine::Json::object();
  out["key"] = entry.key;
  WriteJsonValue(out["value"], entry.value);
}

bool ReadJsonValue(const engine::Json& in, AudioKeyValue& entry, engine::JsonReadError& error) {
  if (!in.is_object()) return engine::json_detail::Refuse(in, "an object", error);
  AudioKeyValue read;
  // 1. The key: a text.
  if (auto it = in.find("key"); it != in.end() && !it->is_null()) {
    if (!engine::ReadJsonValue(*it, read.key, error)) {
      error.InMember("key");
      return false;
    }
  }
  // 2. The clip: a recipe, or none.
  if (auto it = in.find("value"); it != in.end()) {
    if (!ReadJsonValue(*it, read.value, error)) {
      error.InMember("value");
      return false;
    }
  }
  // 3. The device knows the clip by its key.
  read.value.name = read.key;
  entry = std::move(read);
  return true;
}

}  // namespace NimboFramework
