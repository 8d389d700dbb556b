#pragma once
// BestGame: one finished game of the best-scores table: the level it reached, its score and the
// local date it ended on ("2026-12-24").
#include <cstdint>
#include <string>

namespace NimboBlocks {

struct BestGame {
  int32_t level = 1;
  int32_t score = 0;
  std::string date;

  template <class V>
  void VisitFields(V& v) {
    v("level", level);
    v("score", score);
    v("date", date);
  }
  bool operator==(const BestGame&) const = default;
};

}  // namespace NimboBlocks
