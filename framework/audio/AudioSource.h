#pragma once
// AudioSource: one sound channel of the device as the audio manager uses it: the clip it holds,
// whether it loops, its mute switch and its volume (0..1).
//
//   music channel: SetClip(c) + Play() loops c (fading from the music before); the same clip
//                  again is not restarted.
//   sound channel: PlayOneShot(c) plays c once, mixed over the sounds still playing.
// Muting keeps the channel playing silently. The clips played must be known to the device under
// their names (the audio manager hands them over).

#include "engine/audio/AudioDevice.h"
#include "framework/audio/AudioClip.h"

namespace NimboFramework {

class AudioSource {
 public:
  AudioSource(engine::AudioChannel channel, bool loop) : channel_(channel), loop_(loop) {}

  engine::AudioChannel Channel() const { return channel_; }
  bool Loop() const { return loop_; }

  const AudioClip* Clip() const { return clip_; }
  void SetClip(const AudioClip* clip) { clip_ = clip; }
  // Starts the held clip (looping on the music channel). False when there is none to play.
  bool Play();
  // Plays `clip` once over whatever plays on this channel. False for a none clip.
  bool PlayOneShot(const AudioClip& clip);

  bool Mute() const { return mute_; }
  void SetMute(bool mute);
  float Volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to 0..1

 private:
  engine::AudioChannel channel_;
  bool loop_;
  const AudioClip* clip_ = nullptr;
  bool mute_ = false;
  float volume_ = 1;
};

}  // namespace NimboFramework
