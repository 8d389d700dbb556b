#pragma once
// BestScores: the best-scores table, stored as "BestScores": the ten best finished games, best
// first (a tie keeps the earlier game above).
#include <vector>

#include "framework/data/DataBase.h"
#include "game/data/BestGame.h"

namespace NimboBlocks {

struct BestScores : NimboFramework::DataBase {
  static constexpr size_t kKept = 10;
  std::vector<BestGame> games;

  // Puts `game` at its place; a game below the ten best is not kept. A score of 0 is no game
  // worth a line. True when the table changed.
  bool Add(const BestGame& game);

  template <class V>
  void VisitFields(V& v) {
    v("games", games);
  }
  bool operator==(const BestScores&) const = default;
};

}  // namespace NimboBlocks
