#pragma once
// PlayerLife: one player over days of play, with the rewards the configuration credits.
//
// Every day the player logs in (login days + 1) and plays for the day's minutes, level after
// level, a failed level starting a new game at level 1; the game in progress carries over to the
// next day, and so does the prop stock. On the clock of that play:
//   new-user  once, at the first start (with its video, or the small amount without one);
//   start     at every new game at level 1 when its wait since the last one has passed (a video);
//   level     at the start of each level whose predecessor is listed (a video only if asked);
//   online    whenever its wait has passed and fewer than the day's allowance were taken, checked
//             between levels (a video);
// amounts drawn with the reward rules' weighted draw. After every level the withdrawal tiers are
// checked in their order: a tier is reachable when the balance, the login days, the videos and
// the best score meet it; a reachable tier is withdrawn (unless the run only marks them).
#include <cstdint>
#include <vector>

#include "sim/GroupChooser.h"
#include "sim/SimOptions.h"
#include "sim/SimSetup.h"

namespace engine {
class Random;
}

namespace NimboBlocks::sim {

struct TierReach {
  int day = 0;             // the first day it was reachable (from 1); 0: never
  double playMinutes = 0;  // the play time until then
  int withdrawals = 0;
};

struct PlayerOutcome {
  int64_t nuser = 0, start = 0, level = 0, online = 0;  // credited, in fen
  int64_t withdrawn = 0;                                // paid out, in fen
  int64_t balance = 0;                                  // left at the end, in fen
  int videos = 0;
  int games = 0, levels = 0;
  int bestScore = 0, bestLevel = 0;
  double playMinutes = 0;
  std::vector<TierReach> tiers;  // one per tier of the setup, in its order

  int64_t Credited() const { return nuser + start + level + online; }
};

class PlayerLife {
 public:
  static PlayerOutcome Live(const SimSetup& setup, const SimOptions& options, Strategy strategy, engine::Random& rng);
};

}  // namespace NimboBlocks::sim
