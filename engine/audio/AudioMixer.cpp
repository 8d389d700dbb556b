/*
 * A channel is in use exactly while its `samples` pointer is set. Starting, halting, ending and
 * fading out all overwrite the whole Channel, so position, fade and start number are reset
 * together. Positions and fades advance only inside Mix(), so time stands still for a channel
 * between blocks.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

AudioMixer::AudioMixer(int channels) : channels_(static_cast<size_t>(std::max(0, channels))) {}

// The channel is cleared before the clip is checked, so a null or empty clip leaves it halted.
// Mix() relies on this: it reads a sample before testing for the end.
void AudioMixer::Play(int channel, AudioSamples samples, bool loop, float gain) {
  if (!Valid(channel)) return;
  Channel& c = channels_[static_cast<size_t>(channel)];
  c = Channel{};
  if (!samples || samples->empty()) return;
  c.samples = std::move(samples);
  c.loop = loop;
  c.gain = std::clamp(gain, 0.0f, 1.0f);
  // Counting up first makes the first start 1, which leaves 0 to mean a free channel.
  c.started = ++starts_;
}

void AudioMixer::Halt(int channel) {
  if (Valid(channel)) channels_[static_cast<size_t>(channel)] = Channel{};
}

void AudioMixer::HaltAll() {
  for (Channel& c : channels_) c = Channel{};
}

void AudioMixer::HaltPlaying(const std::vector<int16_t>* samples) {
  for (Channel& c : channels_)
    if (c.samples.get() == samples) c = Channel{};
}

void AudioMixer::FadeOut(int channel, int frames) {
  if (!Valid(channel) || !Playing(channel)) return;
  if (frames <= 0) return Halt(channel);
  Channel& c = channels_[static_cast<size_t>(channel)];
  if (c.fadeLeft > 0 && c.fadeLeft <= frames) return;  // already fading out sooner
  c.fadeTotal = c.fadeLeft = frames;
}

void AudioMixer::SetGain(int channel, float gain) {
  if (Valid(channel)) channels_[static_cast<size_t>(channel)].gain = std::clamp(gain, 0.0f, 1.0f);
}

bool AudioMixer::Playing(int channel) const {
  return Valid(channel) && channels_[static_cast<size_t>(channel)].samples != nullptr;
}

uint64_t AudioMixer::StartedAt(int channel) const {
  return Playing(channel) ? channels_[static_cast<size_t>(channel)].started : 0;
}

void AudioMixer::Mix(int16_t* out, int frames, int outChannels) {
  if (frames <= 0 || outChannels <= 0) return;
  // 1. The channels, added up in one mono block.
  sum_.assign(static_cast<size_t>(frames), 0.0f);
  for (Channel& c : channels_) {
    if (!c.samples) continue;
    const std::vector<int16_t>& s = *c.samples;
    // `c.samples` is tested on every frame because the reset below may release the last reference
    // to the clip, after which `s` must not be read.
    for (int f = 0; f < frames && c.samples; ++f) {
      float gain = c.gain;
      // With a fadeTotal of 4 the factors are 1, 0.75, 0.5 and 0.25, and the channel is freed
      // after the fourth frame.
      if (c.fadeTotal > 0) gain *= static_cast<float>(c.fadeLeft) / static_cast<float>(c.fadeTotal);
      sum_[static_cast<size_t>(f)] += gain * static_cast<float>(s[c.position]);
      // 2. Move on: a loop starts again, a clip that ended or faded out frees its channel.
      bool ended = ++c.position >= s.size();
      if (ended && c.loop) c.position = 0, ended = false;
      if (c.fadeTotal > 0 && --c.fadeLeft <= 0) ended = true;
      if (ended) c = Channel{};
    }
  }
  // 3. Clipped to 16 bits, the same in every output channel.
  for (int f = 0; f < frames; ++f) {
    // Two channels at 30000 add up to 60000, which becomes 32767 here instead of overflowing the
    // cast.
    const float v = std::clamp(sum_[static_cast<size_t>(f)], -32768.0f, 32767.0f);
    const auto sample = static_cast<int16_t>(std::lround(v));
    for (int o = 0; o < outChannels; ++o) out[f * outChannels + o] = sample;
  }
}

}  // namespace engine
