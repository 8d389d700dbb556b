#pragma once
// RedAmountConfig: one band of a cash-reward amount table. Amounts in fen; a band is chosen with
// the chance weight / (sum of the table's weights), then an amount from min to max, both included.
#include <cstdint>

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
  bool operator==(const RedAmountConfig&) const = default;
};

}  // namespace NimboBlocks
