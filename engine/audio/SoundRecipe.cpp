/*
 * Converts waveforms to and from their JSON names. Both directions use one table, so a name that
 * is written can be read back; names must match exactly, including case.
 */
#include "engine/audio/SoundRecipe.h"

#include "engine/json/Json.h"
#include "engine/json/Record.h"

namespace engine {

namespace {

struct WaveformEntry {
  Waveform wave;
  const char* name;
};
constexpr WaveformEntry kWaveforms[] = {{Waveform::Sine, "sine"},
                                        {Waveform::Square, "square"},
                                        {Waveform::Triangle, "triangle"},
                                        {Waveform::Saw, "saw"},
                                        {Waveform::Noise, "noise"}};

}  // namespace

const char* WaveformName(Waveform wave) {
  for (const auto& e : kWaveforms) {
    if (e.wave == wave) return e.name;
  }
  // Reached only by a value outside the table, so the caller gets a usable name and never null.
  return "sine";
}

// `wave` is assigned only on a match, so a failed lookup leaves the caller's value as it was.
bool WaveformFromName(std::string_view name, Waveform& wave) {
  for (const auto& e : kWaveforms) {
    if (name == e.name) {
      wave = e.wave;
      return true;
    }
  }
  return false;
}

void WriteJsonValue(Json& out, const Waveform& wave) { out = WaveformName(wave); }

bool ReadJsonValue(const Json& in, Waveform& wave, JsonReadError& error) {
  // get_ref below needs a value that holds a string, so other types are refused first.
  if (!in.is_string()) return json_detail::Refuse(in, "a waveform name (sine, square, triangle, saw, noise)", error);
  if (WaveformFromName(in.get_ref<const std::string&>(), wave)) return true;
  return json_detail::Refuse(in, "a waveform name (sine, square, triangle, saw, noise)", error);
}

}  // namespace engine
