#pragma once
// AudioPlayer: plays one sound key, as music or as a sound, when its scene object is enabled
// (with playOnAwake); the scenes use it for their background music.
//
//   auto* bgm = object->AddComponent<AudioPlayer>();   // on an inactive object, then activate
//   bgm->playOnAwake = true; bgm->type = AudioType::Music; bgm->audioName = "kBgmGame";
//
// Music plays at once (`delay` does not apply to it). A sound with `delay` plays `delayTime`
// seconds of game time later, unless the player's object is deactivated first.
#include <string>

#include "framework/audio/AudioType.h"
#include "framework/res/ResSelectorBehaviour.h"

namespace NimboFramework {

class AudioPlayer : public ResSelectorBehaviour {
 public:
  bool playOnAwake = false;
  bool delay = false;
  float delayTime = 0;  // seconds of game time
  AudioType type = AudioType::Sound;
  std::string audioName;

  void Play();

  void OnEnable() override;
};

}  // namespace NimboFramework
