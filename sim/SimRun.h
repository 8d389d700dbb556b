#pragma once
// SimRun: the figures of one strategy: N whole games from level 1 for the levels (each game with
// a new player's stock, its g-th game seeded alike for every strategy, so that strategies meet
// the same first boards), and P players over their days for the rewards.
#include <cstdint>
#include <functional>
#include <vector>

#include "sim/PlayerLife.h"
#include "sim/SimOptions.h"
#include "sim/SimSetup.h"

namespace NimboBlocks::sim {

struct LevelFigures {
  int level = 0;
  int attempts = 0, passes = 0;
  std::vector<int> scores;  // points won in the level (crushes and bonus), one per attempt
  int64_t bonusSum = 0, movesSum = 0, propsSum = 0, blocksLeftSum = 0;
};

struct StrategyFigures {
  Strategy strategy = Strategy::LARGEST;
  std::vector<LevelFigures> levels;  // index 0 is level 1
  std::vector<int> levelsPassed;     // one per game
  std::vector<int> finalScores;      // one per game
  std::vector<PlayerOutcome> players;
  int64_t levelsPlayed = 0;          // by the games and the players
  double seconds = 0;                // wall-clock time of the run
};

class SimRun {
 public:
  // `tick` is called with 1 after each game and each player.
  static StrategyFigures Run(const SimSetup& setup, const SimOptions& options, Strategy strategy,
                             const std::function<void()>& tick = {});
};

}  // namespace NimboBlocks::sim
