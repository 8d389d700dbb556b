#pragma once
// RedAmountConfig: one band of a cash-reward amount table. Amounts in fen; a band is chosen with
// the chance weight / (sum of the table's weights), then an amount from min to max, both included.
#include <cstdint>
#include <string>

#include "game/data/GameLimits.h"

namespace NimboBlocks {

struct RedAmountConfig {
  int32_t min = 0;
  int32_t max = 0;
  int32_t weight = 0;

  template <class V>
  void VisitFields(V& v) {
    v("min", min);
    v("max", max);
    v("weight", weight);
  }
  // Every member's range (RangeCheck, limits in GameLimits.h).
  template <class C>
  void CheckRanges(C& c) {
    c("min", min, 0, kMaxAmount);
    c("max", max, 0, kMaxAmount);
    c("weight", weight, 0, kMaxCount);
    c.Require("max", min <= max, "the band's max " + std::to_string(max) + " is below its min " + std::to_string(min));
  }
  bool operator==(const RedAmountConfig&) const = default;
};

}  // namespace NimboBlocks
