#pragma once
// PlaySnapshot: what the play flow has decided at the moment the game is saved, as GameDataManager
// and UserDataManager take it before every save. A crush under way counts as done and collapsed,
// a level end under way as ended, so that a save never holds a state the rules do not allow.
//   gameOver    the game status is GAME_OVER: the saved game is reset instead of captured
//   lost        a level end under way will end the game: the saved game is a fresh one, the live
//               record stays as it is for the game-over report
//   tutorialStepDone
//               a crush under way completes the tutorial step being guided: the saved tutorial
//               step is the next one
//   propStatus  the selected prop (GameManager)
//   curLevel, curScore, isNewBest
//               the level manager's current level, score and new-best flag
//   cells       the board's block array by cell index (x + y * width): a colour value 0..4 for
//               a cell holding a live block, anything else (kEmpty, -1) for an empty cell
#include <cstdint>
#include <vector>

#include "game/data/PropStatus.h"
#include "game/data/PropType.h"

namespace NimboBlocks {

struct PlaySnapshot {
  bool gameOver = false;
  bool lost = false;
  bool tutorialStepDone = false;
  PropStatus propStatus = PropStatus::NONE;
  int32_t curLevel = 1;
  int32_t curScore = 0;
  bool isNewBest = false;
  std::vector<int> cells;
};

}  // namespace NimboBlocks
