#pragma once
// LevelEnd: the level-end sequence (the steps of GameField.DoLevelEnd), run when a group search
// finds no group; the status is already LEVEL_END.
//
// The game manager starts it on the board when the board raises GameField::onNoGroupLeft.
//
//   1. k = the blocks on the board; reward = rewardMax of the level-end bonus configuration.
//   2. k > 0: the panel (k, reward), 1 s; then the cells row by row from the top, each row from
//      the right: the block goes (sound, crush effect), a -unitScore pop while reward > 0,
//      k -= 1, reward -= unitScore, and while reward >= 0 the panel (k, reward) and 0.2 s; once
//      reward is below 0 the rest go in the same frame. Then 1 s and the panel hides.
//   3. k = 0 (cleared): reward = perfectReward; the cleared animation, until it has ended.
//   The bonus added is the board rules' LevelEndBonus(blocks left, rewardMax, unitScore,
//   perfectReward); the countdown shows the way there.
//   4. reward > 0: the bonus particle flies to the score bar; when it stops, the bonus is added;
//      0.5 s.
//   5. A new best score in this game: the analytics property "max_score" (and the upload of the
//      best score to the backend).
//   6. GAME_OVER when the score is below the level's target, otherwise LEVEL_PASS.
#include <cstdint>
#include <optional>

#include "engine/routine/Routine.h"

namespace NimboBlocks {

class LevelEnd {
 public:
  // What a level end decides the moment it starts: the score after the bonus and whether that
  // passes the level. The countdown only shows it.
  struct Outcome {
    int32_t scoreAfter = 0;
    bool passed = false;
  };

  static engine::Routine Run();
  // The outcome of a level end that starts now, from the blocks on the board, the score, the
  // level's target and the bonus configuration.
  static Outcome Decide();
  // The outcome of the level end under way; set at its step 1, cleared at the next level start.
  static inline std::optional<Outcome> outcome;
};

}  // namespace NimboBlocks
