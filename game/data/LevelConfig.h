#pragma once
// LevelConfig: the settings of one level.
//   levelId      the level number, from 1
//   targetScore  the cumulative score to reach by the end of the level; 0 lets the level manager
//                use the default target (level * 3300 - 1300)
//   maxColor     the number of block colours on the board (above 5 acts as 5)
//   difficulty   0 to 1: a same-coloured cluster grown on a new board or by the refresh takes each
//                further block only when a draw from [0, 1] is at most 1 - difficulty
#include <cstdint>

#include "game/data/GameLimits.h"

namespace NimboBlocks {

struct LevelConfig {
  int32_t levelId = 0;
  int32_t targetScore = 0;
  int32_t maxColor = 0;
  float difficulty = 0.f;

  // A field-by-field copy; changing it changes nothing stored.
  LevelConfig Clone() const { return *this; }

  template <class V>
  void VisitFields(V& v) {
    v("levelId", levelId);
    v("targetScore", targetScore);
    v("maxColor", maxColor);
    v("difficulty", difficulty);
  }
  // Every member's range (RangeCheck, limits in GameLimits.h).
  template <class C>
  void CheckRanges(C& c) {
    c("levelId", levelId, 1, kMaxLevel);
    c("targetScore", targetScore, 0, kMaxScore);
    c("maxColor", maxColor, 2, kMaxColorSetting);  // one colour would clear the board in one tap
    c("difficulty", difficulty, 0.f, 1.f);
  }
  bool operator==(const LevelConfig&) const = default;
};

}  // namespace NimboBlocks
