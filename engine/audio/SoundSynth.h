#pragma once
// Synthesis of a SoundRecipe into 16-bit mono samples. A pure function: the same recipe and rate
// give the same samples, so clips can be checked (length, peak, silent edges) without a device.
#include <cstdint>
#include <vector>

#include "engine/audio/SoundRecipe.h"

namespace engine {

constexpr float kClipEdgeFadeSeconds = 0.004f;  // every clip fades in and out at least this long
constexpr float kMaxClipSeconds = 120.0f;       // longer recipes are cut to this

// Samples of the recipe at `sampleRate` (mono). The peak never exceeds `volume` of full scale;
// the first and the last sample are silent.
std::vector<int16_t> SynthClip(const SoundRecipe& recipe, int sampleRate = 44100);

// Length in seconds of the clip the recipe makes.
float ClipSeconds(const SoundRecipe& recipe);

}  // namespace engine
