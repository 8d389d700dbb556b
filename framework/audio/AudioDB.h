#pragma once
// AudioDB: the player's sound settings, kept in the save store under "AudioDB": the music and
// sound switches and the two channel volumes (0..1).
#include "framework/data/DataBase.h"

namespace NimboFramework {

struct AudioDB : DataBase {
  bool isMusicOn = true;
  bool isSoundOn = true;
  float musicVolume = 1;
  float soundVolume = 1;

  template <class V>
  void VisitFields(V& v) {
    v("isMusicOn", isMusicOn);
    v("isSoundOn", isSoundOn);
    v("musicVolume", musicVolume);
    v("soundVolume", soundVolume);
  }
  bool operator==(const AudioDB&) const = default;
};

}  // namespace NimboFramework
