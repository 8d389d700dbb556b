#pragma once
// LevelSettlementConfig: the level-end bonus, in points. With k blocks left the bonus is
// max(0, rewardMax - k * unitScore); a cleared board gives perfectReward.
#include <cstdint>

#include "game/data/GameLimits.h"

namespace NimboBlocks {

struct LevelSettlementConfig {
  int32_t rewardMax = 1000;
  int32_t unitScore = 100;
  int32_t perfectReward = 2000;

  template <class V>
  void VisitFields(V& v) {
    v("rewardMax", rewardMax);
    v("unitScore", unitScore);
    v("perfectReward", perfectReward);
  }
  // Every member's range (RangeCheck, limits in GameLimits.h).
  template <class C>
  void CheckRanges(C& c) {
    c("rewardMax", rewardMax, 0, kMaxBonus);
    c("unitScore", unitScore, 0, kMaxBonus);
    c("perfectReward", perfectReward, 0, kMaxBonus);
  }
  bool operator==(const LevelSettlementConfig&) const = default;
};

}  // namespace NimboBlocks
