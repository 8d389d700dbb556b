#pragma once
// SimSetup: what the simulator reads before it plays: the game configuration (the same record
// and reader as the game's remote configuration, so a member of the wrong type is refused with
// its path), the withdrawal tiers of the server settings and the starting prop stock.
#include <cstdint>
#include <string>
#include <vector>

#include "game/data/GameConfig.h"
#include "sim/LevelPlayer.h"
#include "sim/SimOptions.h"

namespace NimboBlocks::sim {

// One withdrawal tier: paid when the balance holds `cash` and the player has the login days,
// the videos and the best score it asks for, at most `countLimit` times and `amountLimit` fen
// in all (0: no limit).
struct WithdrawTier {
  int id = 0;
  int64_t cash = 0;
  int loginDayLimit = 0, videoNumLimit = 0;
  int64_t levelLimit = 0;  // the best score it asks for
  int countLimit = 0;
  int64_t amountLimit = 0;
};

struct SimSetup {
  GameConfig config;
  std::vector<WithdrawTier> tiers;
  int startStock[3] = {0, 0, 0};  // refresh, bomb, brush
  std::string configSource, tiersSource;

  // Reads the three files of `options`; false with `error` saying which file and what to fix.
  bool Load(const SimOptions& options, std::string& error);
  // The rules of level `level`: its configuration with the target filled in, the bonus, the
  // prop limits and the player's habits.
  LevelRules RulesFor(int level, const SimOptions& options) const;
};

}  // namespace NimboBlocks::sim
