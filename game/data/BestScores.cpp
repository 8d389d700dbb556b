#include "game/data/BestScores.h"

#include <algorithm>

namespace NimboBlocks {

bool BestScores::Add(const BestGame& game) {
  if (game.score <= 0) return false;
  // 1. Below every kept game of the same score or better: the first game with a lower score.
  auto at = std::find_if(games.begin(), games.end(), [&](const BestGame& g) { return g.score < game.score; });
  if (at == games.end() && games.size() >= kKept) return false;
  // 2. In, and the eleventh out.
  games.insert(at, game);
  if (games.size() > kKept) games.resize(kKept);
  return true;
}

}  // namespace NimboBlocks
