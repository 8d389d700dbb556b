#pragma once
// SoundRecipe: a short description from which a clip is synthesised, so that the game needs no
// sound files. Either one tone (a waveform sweeping from `startPitch` to `endPitch` over `length`
// seconds, shaped by an envelope) or, when `voices` is not empty, a music loop: each voice plays
// its notes one after another at `tempo` beats per minute, and the voices sound together.
//
//   SoundRecipe pop;                       // a short falling blip
//   pop.wave = Waveform::Triangle;
//   pop.startPitch = 880; pop.endPitch = 440;
//   pop.length = 0.12f;
//   pop.envelope = {0.004f, 0.06f, 0.3f, 0.04f};
//
//   SoundRecipe loop;                      // melody over a bass line
//   loop.tempo = 100;
//   loop.voices = {{MelodyNotes, Waveform::Square, {0.01f, 0.1f, 0.5f, 0.08f}, 0.6f},
//                  {BassNotes, Waveform::Triangle, {0.01f, 0.1f, 0.7f, 0.1f}, 0.4f}};
//
// The recipes are records (engine/json/Record.h), so a sound catalogue can be a settings asset:
//   {"wave": "triangle", "startPitch": 880, "endPitch": 440, "length": 0.12, "volume": 0.4,
//    "envelope": {"attack": 0.004, "decay": 0.06, "sustain": 0.3, "release": 0.04}}
//   {"tempo": 100, "voices": [{"wave": "square", "volume": 0.6,
//                              "notes": [{"midi": 72, "beats": 1}, {"beats": 0.5}, ...]}, ...]}
// Waveforms are written by name: "sine", "square", "triangle", "saw", "noise".
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/json/JsonFwd.h"

namespace engine {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

const char* WaveformName(Waveform wave);                      // "sine", ...
bool WaveformFromName(std::string_view name, Waveform& wave);  // false for an unknown name

struct JsonReadError;
void WriteJsonValue(Json& out, const Waveform& wave);
bool ReadJsonValue(const Json& in, Waveform& wave, JsonReadError& error);

// Attack-decay-sustain-release, in seconds of the clip (or of each note). The release ends with
// the clip. Every clip also fades in and out over a few milliseconds, so it never clicks.
struct Envelope {
  float attack = 0.005f;   // from silence up to the peak
  float decay = 0.05f;     // from the peak down to the sustain level
  float sustain = 0.6f;    // level held after the decay, 0..1 of the peak
  float release = 0.08f;   // from the held level down to silence at the end

  template <class V>
  void VisitFields(V& v) {
    v("attack", attack);
    v("decay", decay);
    v("sustain", sustain);
    v("release", release);
  }
};

struct SoundNote {
  float pitch = 0;  // Hz; 0 (and no `midi`) is a rest
  float beats = 1;  // how long, in beats
  int midi = 0;     // above 0: the pitch of this MIDI note instead of `pitch` (69 is A4)

  float Hz() const;
  template <class V>
  void VisitFields(V& v) {
    v("pitch", pitch);
    v("beats", beats);
    v("midi", midi);
  }
};

struct SoundVoice {
  std::vector<SoundNote> notes;
  Waveform wave = Waveform::Triangle;
  Envelope envelope;  // applied to each note
  float volume = 1;   // weight in the mix, 0..1

  template <class V>
  void VisitFields(V& v) {
    v("notes", notes);
    v("wave", wave);
    v("envelope", envelope);
    v("volume", volume);
  }
};

struct SoundRecipe {
  Waveform wave = Waveform::Sine;
  float startPitch = 440;  // Hz at the start of the tone
  float endPitch = 440;    // Hz at its end (an exponential sweep)
  Envelope envelope;
  float length = 0.2f;     // seconds (a tone; a music loop takes the length of its longest voice)
  float volume = 0.5f;     // peak level, 0..1 of full scale
  uint32_t seed = 1;       // noise source: the same seed gives the same clip

  float tempo = 120;              // beats per minute of the voices
  std::vector<SoundVoice> voices; // not empty: a music loop instead of the tone

  template <class V>
  void VisitFields(V& v) {
    v("wave", wave);
    v("startPitch", startPitch);
    v("endPitch", endPitch);
    v("envelope", envelope);
    v("length", length);
    v("volume", volume);
    v("seed", seed);
    v("tempo", tempo);
    v("voices", voices);
  }
};

// The pitch of a MIDI note number (69 is A4, 440 Hz; 60 is middle C).
inline float MidiHz(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

inline float SoundNote::Hz() const { return midi > 0 ? MidiHz(midi) : pitch; }

}  // namespace engine
