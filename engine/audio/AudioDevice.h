#pragma once
// AudioDevice: the sound output on SDL's audio device, mixed here (AudioMixer). One looping music
// channel and a one-shot channel of several voices, each with a mute switch and a volume; clips
// are synthesised from recipes.
//
//   auto& audio = AudioDevice::Instance();
//   audio.RegisterClip("kUseBomb", bombRecipe);   // synthesised when first played
//   audio.PlayOneShot("kUseBomb");
//   audio.PlayMusic("bgm_game");                  // loops; the same key again does not restart
//   audio.SetMusicMuted(true);                    // keeps playing, silently, and keeps its place
//
// Sections
//   1. device (open once; without a sound card: one log line, then silence)
//   2. clips
//   3. playing
//   4. switches and volumes
//   5. what was played (tests, the headless driver)
//
// Without a device everything still works and is reported (counts, the `played` event,
// CurrentMusic); nothing is heard. Frame-loop thread only. Nothing here throws.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/SoundRecipe.h"
#include "engine/core/Event.h"

namespace engine {

enum class AudioChannel { Music, Sound };

struct AudioPlayed {
  std::string key;
  AudioChannel channel = AudioChannel::Sound;
  bool audible = false;  // a device is open, the channel is not muted and its volume is above 0
};

class AudioDevice {
 public:
  static AudioDevice& Instance();

  // ---- 1. device ----
  // Opens the output once (44.1 kHz, 16-bit stereo). False, with one log line, when there is no
  // usable device: the device then stays silent until Close() and another Open(). Playing opens
  // the device when nobody did. Headless runs set SDL_AUDIODRIVER=dummy.
  bool Open();
  void Close();  // stops everything, frees the clips' samples (recipes stay), closes the output
  bool IsOpen() const;
  // Start-up: the output opens only once the first frame is on screen, on a thread of its own
  // (finding no sound card can take a tenth of a second); what plays until it is open is
  // silent, the music starts then.
  void HoldUntilFirstFrame();
  // Exit: the output is left to the process's end instead of waiting for the mixing thread.
  void LeaveOpenAtExit() { leaveOpen_ = true; }
  int SampleRate() const;  // of the open device; 44100 when silent

  // ---- 2. clips ----
  // Registers (or replaces) the recipe of `key`; the clip is synthesised when first needed.
  void RegisterClip(const std::string& key, SoundRecipe recipe);
  bool HasClip(const std::string& key) const;
  bool Preload(const std::string& key);  // synthesises now (away from an animation)

  // ---- 3. playing ----
  // Plays `key` once, mixed over the sounds still playing; the oldest voice gives way when all
  // are busy. False when the key has no clip.
  bool PlayOneShot(const std::string& key, float volumeScale = 1);
  // Loops `key` on the music channel, fading from the current music. The key already playing is
  // not restarted. False when the key has no clip: the current music goes on.
  bool PlayMusic(const std::string& key);
  void StopMusic();
  void StopSounds();
  bool IsMusicPlaying() const;
  // The application in the background: every channel holds its place, silently, until resumed;
  // what is played meanwhile waits too.
  void SetPaused(bool paused);
  bool Paused() const;
  const std::string& CurrentMusic() const;  // empty when none

  // ---- 4. switches and volumes ----
  // Muting keeps the channel playing, silently; unmuting is heard at once, also for one-shots
  // still playing. Volumes are 0..1.
  void SetMusicMuted(bool muted);
  void SetSoundMuted(bool muted);
  bool MusicMuted() const;
  bool SoundMuted() const;
  void SetMusicVolume(float volume);
  void SetSoundVolume(float volume);
  float MusicVolume() const;
  float SoundVolume() const;

  // ---- 5. what was played ----
  int PlayedCount(const std::string& key) const;  // accepted plays, audible or not
  void ResetCounts();
  Event<const AudioPlayed&> played;               // raised for every accepted play
  // Called on the sound thread with every block of mixed output (interleaved 16-bit frames of
  // the open device); null for none. For measuring what is heard.
  using OutputTap = void (*)(const int16_t* samples, int count);
  void SetOutputTap(OutputTap tap);

  static constexpr int kSoundVoices = 8;

  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

 private:
  void TakeOpened();  // the output opened after the first frame, taken on the frame loop
  bool held_ = false, leaveOpen_ = false;
  int holdHook_ = 0, holdIdle_ = 0;
  AudioDevice();
  ~AudioDevice();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
