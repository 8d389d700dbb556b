#pragma once
// AudioManager: every sound of the game goes through it. One looping music channel and one
// channel of overlapping one-shot sounds, both addressed by the sound keys of the catalogue
// (AudioClipSetting). The player's switches and volumes live in the record AudioDB, saved with
// the other data managers at pause and quit.
//
//   AudioManager::Instance().PlaySound("kUseBomb");     // heard on the next frame
//   AudioManager::Instance().PlayMusic("kBgmGame");     // the same key again does not restart
//   AudioManager::Instance().SetIsMusicOn(false);       // mutes; the music keeps its place
//
// The interface sounds: every button press plays "kButtonClick" (unless the button asks for no
// sound), a popup's opening "kPopupOpen" and its closing "kPopupClose" (PopupBase).
//
// Channels are made on the first frame (or by the first play before it); a channel is made with
// the record's switch and volume already applied, so a player who turned music off never hears
// a first frame of it. A key the catalogue does not hold, or that maps to no clip, plays nothing
// and reports nothing.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/routine/Routine.h"
#include "framework/audio/AudioClip.h"
#include "framework/audio/AudioDB.h"
#include "framework/audio/AudioSource.h"
#include "framework/data/DataSingleton.h"

namespace engine {
class Button;
}

namespace NimboFramework {

class AudioManager : public DataSingleton<AudioManager, AudioDB> {
 public:
  // ---- switches and volumes (the record, and the channel when it exists) ----
  bool IsMusicOn() const { return data.isMusicOn; }
  void SetIsMusicOn(bool on);
  bool IsSoundOn() const { return data.isSoundOn; }
  void SetIsSoundOn(bool on);
  float MusicVolume() const { return data.musicVolume; }
  void SetMusicVolume(float volume);
  float SoundVolume() const { return data.soundVolume; }
  void SetSoundVolume(float volume);

  // ---- playing ----
  // Switches the music to the clip of `key`; nothing changes for a key without a clip.
  void PlayMusic(std::string_view key);
  // Plays the clip of `key` once, one frame later.
  void PlaySound(std::string_view key);
  // Plays `clip` once, one frame later; a null or none clip plays nothing.
  void PlaySound(const AudioClip* clip);
  // Synthesises every clip of the catalogue now (start-up, away from an animation), so that no
  // first play waits for it.
  void PreloadAll();

  AudioDB Default() override { return AudioDB{}; }

  // The interface sounds' keys.
  static constexpr const char* kButtonClickSound = "kButtonClick";
  static constexpr const char* kPopupOpenSound = "kPopupOpen";
  static constexpr const char* kPopupCloseSound = "kPopupClose";

  // ---- channels (null until made) ----
  const AudioSource* MusicSource() const { return _musicSource ? &*_musicSource : nullptr; }
  const AudioSource* SoundSource() const { return _soundSource ? &*_soundSource : nullptr; }

 protected:
  void OnAwake() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  AudioSource& MakeMusicSource();
  AudioSource& MakeSoundSource();
  // Hands `clip` to the sound device under its name, once (again if another clip took the name).
  bool HandToDevice(const AudioClip& clip);
  engine::Routine PlaySoundNextFrame(const AudioClip* clip);
  // The interface's click, for every button press that wants one.
  void OnButtonPressed(engine::Button* button);

  std::optional<AudioSource> _musicSource;
  std::optional<AudioSource> _soundSource;
  std::unordered_map<std::string, const AudioClip*> handed_;
};

}  // namespace NimboFramework
