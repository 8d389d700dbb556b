#include "game/data/GameDataManager.h"

#include <optional>

#include "game/data/RangeCheck.h"

namespace NimboBlocks {

GameData GameDataManager::Default() { return GameData{}; }

bool GameDataManager::CheckStored(GameData& record, std::string& /*reason*/) {
  RangeCheck check("GameData", RangeCheck::Mode::CLAMP);
  record.CheckRanges(check);
  return true;
}

GameData GameDataManager::SavedRecord() const {
  if (_saveFresh) return GameData{};
  return data;
}

void GameDataManager::OnPreSave() {
  // 1. Nothing to capture before the first level start.
  _saveFresh = false;
  std::optional<PlaySnapshot> play;
  onCapturePlay.Raise(play);
  if (!play) return;
  if (play->lost) {
    _saveFresh = true;
    return;
  }
  // 2. A game that is over is stored as a fresh one.
  if (play->gameOver) {
    data = Default();
    return;
  }
  // 3. The play flow's values.
  data.propStatus = play->propStatus;
  data.curLevel = play->curLevel;
  data.curScore = play->curScore;
  data.isNewBest = play->isNewBest;
  // 4. Every live block, in cell index order.
  data.blockSaves.clear();
  for (size_t index = 0; index < play->cells.size(); ++index) {
    int color = play->cells[index];
    if (color < 0 || color >= kColorCount) continue;  // an empty cell
    data.blockSaves.push_back(BlockSave{static_cast<int32_t>(index), static_cast<BlockColor>(color)});
  }
}

}  // namespace NimboBlocks
