#pragma once
// CommentReward: the props granted when the player comes back from the store's review page.
#include <cstdint>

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
  bool operator==(const CommentReward&) const = default;
};

}  // namespace NimboBlocks
