/*
 * Passes one channel's plays, mute and volume on to the shared sound device, choosing the music or
 * sound call by channel_. Mute and volume are also kept here, so the getters answer without asking
 * the device.
 */
#include "framework/audio/AudioSource.h"

#include <algorithm>

namespace NimboFramework {

bool AudioSource::Play() {
  if (clip_ == nullptr || clip_->IsNone()) return false;
  auto& device = engine::AudioDevice::Instance();
  if (channel_ == engine::AudioChannel::Music) return device.PlayMusic(clip_->name);
  return device.PlayOneShot(clip_->name);
}

bool AudioSource::PlayOneShot(const AudioClip& clip) {
  if (clip.IsNone()) return false;
  return engine::AudioDevice::Instance().PlayOneShot(clip.name);
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  auto& device = engine::AudioDevice::Instance();
  if (channel_ == engine::AudioChannel::Music) device.SetMusicMuted(mute);
  else device.SetSoundMuted(mute);
}

void AudioSource::SetVolume(float volume) {
  // Clamped before storing, so 1.5 is both kept and sent as 1.
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  auto& device = engine::AudioDevice::Instance();
  if (channel_ == engine::AudioChannel::Music) device.SetMusicVolume(volume_);
  else device.SetSoundVolume(volume_);
}

}  // namespace NimboFramework
