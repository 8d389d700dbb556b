/*
 * Converts a clip to and from JSON as its bare recipe, null standing for none; the name is neither
 * written nor read.
 */
#include "framework/audio/AudioClip.h"

#include "engine/json/Json.h"
#include "engine/json/Record.h"

namespace NimboFramework {

void WriteJsonValue(engine::Json& out, const AudioClip& clip) {
  if (clip.recipe) engine::WriteJsonValue(out, *clip.recipe);
  else out = nullptr;
}

bool ReadJsonValue(const engine::Json& in, AudioClip& clip, engine::JsonReadError& error) {
  if (in.is_null()) {
    clip.recipe.reset();
    return true;
  }
  // A local recipe takes the read, so a refused one leaves clip unchanged.
  engine::SoundRecipe recipe;
  if (!engine::ReadJsonValue(in, recipe, error)) return false;
  clip.recipe = std::move(recipe);
  return true;
}

}  // namespace NimboFramework
