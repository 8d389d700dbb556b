#pragma once
// AudioClip: one sound clip, that is a synthesis recipe (engine/audio/SoundRecipe.h) known to the
// sound device by `name`, or none (no recipe).
//
// In a settings asset a clip is written as its recipe:
//   {"wave": "triangle", "startPitch": 880, "endPitch": 440, "length": 0.12, "volume": 0.4}
// A clip that is null or absent is none.
#include <optional>
#include <string>

#include "engine/audio/SoundRecipe.h"
#include "engine/json/JsonFwd.h"

namespace engine {
struct JsonReadError;
}

namespace NimboFramework {

struct AudioClip {
  std::string name;                           // the sound device's key for it
  std::optional<engine::SoundRecipe> recipe;  // none: no clip

  static AudioClip Make(std::string name, engine::SoundRecipe recipe) {
    return AudioClip{std::move(name), std::move(recipe)};
  }
  bool IsNone() const { return !recipe.has_value(); }
};

void WriteJsonValue(engine::Json& out, const AudioClip& clip);
bool ReadJsonValue(const engine::Json& in, AudioClip& clip, engine::JsonReadError& error);

}  // namespace NimboFramework
