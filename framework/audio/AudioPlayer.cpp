#include "framework/audio/AudioPlayer.h"

#include "framework/audio/AudioManager.h"
#include "framework/core/Utils.h"

namespace NimboFramework {

void AudioPlayer::OnEnable() {
  if (playOnAwake) Play();
}

void AudioPlayer::Play() {
  // 1. Music at once.
  if (type == AudioType::Music) {
    AudioManager::Instance().PlayMusic(audioName);
    return;
  }
  // 2. A sound, at once or after the delay (owned by this player).
  if (!delay) {
    AudioManager::Instance().PlaySound(audioName);
    return;
  }
  Utils::DelayInvoke(this, delayTime, [name = audioName] { AudioManager::Instance().PlaySound(name); });
}

}  // namespace NimboFramework
