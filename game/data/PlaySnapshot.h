#pragma once
// PlaySnapshot: what the play flow holds at the moment the game is saved, as GameDataManager
// captures it before every save.
//   gameOver    the game status is GAME_OVER: the saved game is reset instead of captured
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
  PropStatus propStatus = PropStatus::NONE;
  int32_t curLevel = 1;
  int32_t curScore = 0;
  bool isNewBest = false;
  std::vector<int> cells;
};

}  // namespace NimboBlocks
