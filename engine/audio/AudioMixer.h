#pragma once
// AudioMixer: the sound engine's mixing, without a device. A fixed number of channels, each
// playing one clip of mono 16-bit samples at a time (once or looping) at its own gain, with a
// linear fade-out; Mix() adds them into interleaved output frames, clipped to 16 bits.
//
//   AudioMixer mixer(10);
//   mixer.Play(0, clip, /*loop=*/true, 0.8f);
//   mixer.FadeOut(0, 6615);                    // 150 ms at 44.1 kHz, then the channel is free
//   mixer.Mix(out, frames, 2);                 // on the sound thread, under the device's lock
//
// Not thread-safe by itself: the device locks around every call. Nothing here allocates while
// mixing, and nothing throws.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

using AudioSamples = std::shared_ptr<const std::vector<int16_t>>;  // mono

class AudioMixer {
 public:
  explicit AudioMixer(int channels);

  int Channels() const { return static_cast<int>(channels_.size()); }
  // Starts `samples` from the beginning on `channel`, replacing what it played.
  void Play(int channel, AudioSamples samples, bool loop, float gain);
  void Halt(int channel);
  void HaltAll();
  // Halts every channel that plays these samples (before they are freed).
  void HaltPlaying(const std::vector<int16_t>* samples);
  // Fades the channel to silence over `frames` output frames, then halts it.
  void FadeOut(int channel, int frames);
  void SetGain(int channel, float gain);  // 0..1, heard from the next block on
  bool Playing(int channel) const;
  // The order in which the playing channels were started (larger: later); 0 when free.
  uint64_t StartedAt(int channel) const;

  // Adds every playing channel into `out` (interleaved, `outChannels` per frame), which it first
  // clears; a mono clip sounds the same in every output channel.
  void Mix(int16_t* out, int frames, int outChannels);

 private:
  struct Channel {
    AudioSamples samples;
    size_t position = 0;
    bool loop = false;
    float gain = 1;
    int fadeTotal = 0, fadeLeft = 0;  // frames; 0: no fade under way
    uint64_t started = 0;
  };
  bool Valid(int channel) const { return channel >= 0 && channel < Channels(); }
  std::vector<Channel> channels_;
  std::vector<float> sum_;  // one mono block, reused
  uint64_t starts_ = 0;
};

}  // namespace engine
