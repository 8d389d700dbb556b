/*
 * Plays catalogue sounds over two lazily made channels whose switches and volumes come from the
 * saved record. A play resolves its key to a clip, hands that clip to the sound device if needed,
 * then starts it through a channel; music starts at once, while sounds wait a frame in a routine.
 * Setters write the record first and touch a channel only if it exists, since a channel made later
 * reads the record itself. Waking subscribes to button presses and destruction unsubscribes.
 */
#include "framework/audio/AudioManager.h"

#include <algorithm>

#include "engine/audio/AudioDevice.h"
#include "engine/ui/Button.h"
#include "engine/util/Log.h"
#include "framework/audio/AudioClipSetting.h"

namespace NimboFramework {

namespace {
float Volume01(float volume) { return std::clamp(volume, 0.0f, 1.0f); }
}  // namespace

// ---- switches and volumes ----

void AudioManager::SetIsMusicOn(bool on) {
  data.isMusicOn = on;
  if (_musicSource) _musicSource->SetMute(!on);
}

void AudioManager::SetIsSoundOn(bool on) {
  data.isSoundOn = on;
  if (_soundSource) _soundSource->SetMute(!on);
}

void AudioManager::SetMusicVolume(float volume) {
  data.musicVolume = Volume01(volume);
  if (_musicSource) _musicSource->SetVolume(data.musicVolume);
}

void AudioManager::SetSoundVolume(float volume) {
  data.soundVolume = Volume01(volume);
  if (_soundSource) _soundSource->SetVolume(data.soundVolume);
}

// ---- channels ----

void AudioManager::OnAwake() { engine::Button::pressed.Add(this, &AudioManager::OnButtonPressed); }

void AudioManager::OnDestroy() {
  engine::Button::pressed.Remove(this, &AudioManager::OnButtonPressed);
  // This override replaces the base's destroy handling, so that has to be called here.
  DataSingleton::OnDestroy();
}

void AudioManager::OnButtonPressed(engine::Button* button) {
  if (button != nullptr && button->pressSound) PlaySound(kButtonClickSound);
}

void AudioManager::OnStart() {
  // 1. Both channels, if the first plays have not made them yet.
  AudioSource& music = MakeMusicSource();
  AudioSource& sound = MakeSoundSource();
  // 2. The record: a switched-off channel is muted; each gets its volume.
  music.SetMute(!data.isMusicOn);
  music.SetVolume(data.musicVolume);
  sound.SetMute(!data.isSoundOn);
  sound.SetVolume(data.soundVolume);
}

AudioSource& AudioManager::MakeMusicSource() {
  if (!_musicSource) {
    _musicSource.emplace(engine::AudioChannel::Music, true);
    _musicSource->SetMute(!data.isMusicOn);
    _musicSource->SetVolume(data.musicVolume);
  }
  return *_musicSource;
}

AudioSource& AudioManager::MakeSoundSource() {
  if (!_soundSource) {
    _soundSource.emplace(engine::AudioChannel::Sound, false);
    _soundSource->SetMute(!data.isSoundOn);
    _soundSource->SetVolume(data.soundVolume);
  }
  return *_soundSource;
}

bool AudioManager::HandToDevice(const AudioClip& clip) {
  if (clip.IsNone()) return false;
  if (clip.name.empty()) {
    engine::LogWarn("AudioManager: a clip without a name cannot be played; make it with AudioClip::Make(name, recipe)");
    return false;
  }
  auto& device = engine::AudioDevice::Instance();
  auto it = handed_.find(clip.name);
  // Registers again when the name is new, when it last belonged to another clip object, or when
  // the device no longer holds it. Clips are compared by address, so an equal copy elsewhere
  // counts as another.
  if (it == handed_.end() || it->second != &clip || !device.HasClip(clip.name)) {
    device.RegisterClip(clip.name, *clip.recipe);
    handed_[clip.name] = &clip;
  }
  return true;
}

// ---- playing ----

void AudioManager::PlayMusic(std::string_view key) {
  // 1. The channel.
  AudioSource& music = MakeMusicSource();
  // 2. The clip; without one the current music goes on.
  const AudioClip* clip = AudioClipSetting::Instance().audioClips[key];
  if (clip == nullptr || !HandToDevice(*clip)) return;
  // 3. Another clip starts from its beginning; the one playing goes on.
  if (music.Clip() == clip && engine::AudioDevice::Instance().CurrentMusic() == clip->name) return;
  // Reached also when the same clip is held but the device reports other music, so it is started
  // again.
  music.SetClip(clip);
  music.Play();
}

void AudioManager::PlaySound(std::string_view key) {
  const AudioClip* clip = AudioClipSetting::Instance().audioClips[key];
  if (clip == nullptr) return;
  PlaySound(clip);
}

void AudioManager::PlaySound(const AudioClip* clip) {
  if (clip == nullptr || clip->IsNone()) return;
  // Only the pointer is carried into the next frame, so the clip must stay alive until then.
  StartRoutine(PlaySoundNextFrame(clip));
}

engine::Routine AudioManager::PlaySoundNextFrame(const AudioClip* clip) {
  // 1. One frame later,
  co_await engine::NextFrame();
  // 2. on the sound channel, mixed over the sounds still playing.
  AudioSource& sound = MakeSoundSource();
  if (HandToDevice(*clip)) sound.PlayOneShot(*clip);
}

void AudioManager::PreloadAll() {
  auto& device = engine::AudioDevice::Instance();
  for (const AudioKeyValue& entry : AudioClipSetting::Instance().audioClips.dic) {
    // Looked up by key instead of taking entry.value, so a duplicate key resolves to the first
    // entry's clip, the one PlaySound uses, and does not re-register the name.
    const AudioClip* clip = AudioClipSetting::Instance().audioClips[entry.key];
    if (clip != nullptr && HandToDevice(*clip)) device.Preload(clip->name);
  }
}

}  // namespace NimboFramework
