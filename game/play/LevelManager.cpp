#include "game/play/LevelManager.h"

#include <algorithm>

#include "framework/core/SingletonRegistry.h"
#include "framework/data/DataRoot.h"
#include "game/board/BoardRules.h"
#include "game/board/GameField.h"
#include "game/data/BestScoresManager.h"
#include "game/data/GameConfigManager.h"
#include "game/data/GameDataManager.h"
#include "game/data/GameLimits.h"
#include "game/data/GameTrack.h"
#include "game/data/UserDataManager.h"

namespace NimboBlocks {

void LevelManager::OnAwake() {
  static bool registered = false;
  if (!registered) {
    registered = true;
    NimboFramework::SingletonRegistry::AddReset([] {
      ResetStatics();
      registered = false;
    });
  }
  UserData::PropChangeEvent.Add(this, &LevelManager::TrackPropChange);
}

void LevelManager::OnDestroy() {
  MonoSimpleSingleton<LevelManager>::OnDestroy();
  UserData::PropChangeEvent.Remove(this, &LevelManager::TrackPropChange);
}

void LevelManager::TrackPropChange(PropType type, int32_t diff) {
  GameTrack::ChangeProp(static_cast<int>(type), diff, curLevel);
}

void LevelManager::ResetStatics() {
  curScore = 0;
  curLevel = 1;
  newBest = false;
  beatRecord = false;
  isPopComment = false;
}

void LevelManager::Init() {
  const GameData& saved = GameDataManager::Instance().data;
  curScore = saved.curScore;
  curLevel = saved.curLevel;
  newBest = saved.isNewBest;
  if (!newBest) beatRecord = false;
  InitLevelConfig();
}

void LevelManager::InitLevelConfig() {
  _shownLevel = curLevel;
  _levelConfig = GameConfigManager::Instance().GetLevelConfig(curLevel);
  if (_levelConfig.targetScore == 0) _levelConfig.targetScore = GetLevelTarget(curLevel);
  // The board builds and recolours for this level.
  if (GameField* field = GameField::TryInstance()) field->SetLevel(curLevel, _levelConfig);
}

int32_t LevelManager::GetLevelTarget(int32_t level) { return DefaultLevelTarget(std::min(level, kMaxLevel)); }

int32_t LevelManager::GetCrushScore(int32_t num) { return GroupScore(num); }

void LevelManager::AddScore(int32_t add) {
  // 1. The score.
  curScore = AddScoreSafe(curScore, add);
  // 2. A new record.
  bool isNewRecord = false;
  UserData& user = UserDataManager::Instance().data;
  if (user.bestScore < curScore) {
    if (!newBest) {
      beatRecord = user.bestScore > 0;
      if (beatRecord) onNewRecord.Raise();
    }
    newBest = true;
    user.bestScore = curScore;
    isNewRecord = true;
  }
  // 3. The display.
  onScoreChanged.Raise(isNewRecord);
}

void LevelManager::NextLevel() {
  // 1. The next level.
  curLevel = std::min(curLevel + 1, kMaxLevel);
  // 2. The highest level reached.
  UserData& user = UserDataManager::Instance().data;
  if (user.bestLevel < curLevel) {
    user.bestLevel = curLevel;
    GameTrack::UpdateMaxLevel();
  }
  // 3. The saved game, at once, with what the player earned with it (best score and level, prop
  //    stock) in the same transaction.
  NimboFramework::DataRoot::Instance().Save({&GameDataManager::Instance(), &UserDataManager::Instance()});
  // 4. The popups between levels.
  StartRoutine(DoPopup());
}

void LevelManager::GameOver() {
  BestScoresManager::Instance().AddGame(curLevel, curScore);
  GameDataManager::Instance().ResetData();
  onGameOver.Raise();
}

engine::Routine LevelManager::DoPopup() {
  // 1. The comment popup, when the configuration and the player allow it.
  const GameConfig& config = GameConfigManager::Instance().data;
  // With nobody to show it (no screens), nothing is waited for.
  if (config.openComment && curLevel > 2 && UserDataManager::Instance().IsPopCommentEnable() && onPopComment.Count() > 0) {
    isPopComment = true;
    onPopComment.Raise();
    co_await engine::WaitUntil([] { return !LevelManager::isPopComment; });
  }
  // 2. One frame.
  co_await engine::NextFrame();
  // 3. The level-complete popup.
  onLevelComplete.Raise();
}

}  // namespace NimboBlocks
