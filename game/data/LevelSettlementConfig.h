#pragma once
// LevelSettlementConfig: the level-end bonus, in points. With k blocks left the bonus is
// max(0, rewardMax - k * unitScore); a cleared board gives perfectReward.
#include <cstdint>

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
  bool operator==(const LevelSettlementConfig&) const = default;
};

}  // namespace NimboBlocks
