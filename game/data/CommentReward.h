#pragma once
// CommentReward: the props granted when the player comes back from the store's review page.
#include <cstdint>

#include "game/data/GameLimits.h"

namespace NimboBlocks {

struct CommentReward {
  int32_t refreshNum = 0;
  int32_t bombNum = 0;
  int32_t brushNum = 0;

  template <class V>
  void VisitFields(V& v) {
    v("refreshNum", refreshNum);
    v("bombNum", bombNum);
    v("brushNum", brushNum);
  }
  // Every member's range (RangeCheck, limits in GameLimits.h).
  template <class C>
  void CheckRanges(C& c) {
    c("refreshNum", refreshNum, 0, kMaxPropStock);
    c("bombNum", bombNum, 0, kMaxPropStock);
    c("brushNum", brushNum, 0, kMaxPropStock);
  }
  bool operator==(const CommentReward&) const = default;
};

}  // namespace NimboBlocks
