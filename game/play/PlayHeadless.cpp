/*
 * Gives a driver static access to the play flow and holds no state of its own. Reads come from the
 * managers' static values, from the stored user and game data, or from scene objects, with a
 * fallback when such an object does not exist. Presses go through the same entry points as the
 * interface, so the game's own rules decide their effect, which a driver sees by reading again.
 */
#include "game/play/PlayHeadless.h"

#include "game/board/Block.h"
#include "game/data/GameDataManager.h"
#include "game/data/UserDataManager.h"
#include "game/play/ColorSelector.h"
#include "game/play/GameManager.h"
#include "game/play/LevelManager.h"
#include "game/play/PropButton.h"
#include "game/play/TutorialManager.h"

namespace NimboBlocks {

GameStatus PlayHeadless::status() { return GameManager::gameStatus; }
PropStatus PlayHeadless::propStatus() { return GameManager::propStatus; }
int PlayHeadless::level() {
  LevelManager* level = LevelManager::Instance();
  // Without a level manager in the scene there is no shown level, so the static current level
  // stands in.
  return level != nullptr ? level->ShownLevel() : LevelManager::curLevel;
}
int PlayHeadless::nextLevel() { return LevelManager::curLevel; }
int PlayHeadless::score() { return LevelManager::curScore; }
int PlayHeadless::target() {
  LevelManager* level = LevelManager::Instance();
  return level != nullptr ? level->levelConfig().targetScore : 0;
}
bool PlayHeadless::newBest() { return LevelManager::newBest; }
int PlayHeadless::bestScore() { return UserDataManager::Instance().data.bestScore; }
int PlayHeadless::bestLevel() { return UserDataManager::Instance().data.bestLevel; }

PlayHeadless::Stock PlayHeadless::stock() {
  const UserData& user = UserDataManager::Instance().data;
  // Filled by position: the order must stay refresh, bomb, brush as in Stock.
  return {user.refresh, user.bomb, user.brush};
}

PlayHeadless::UseCounts PlayHeadless::useCounts() {
  const GameData& game = GameDataManager::Instance().data;
  return {game.useRefreshCnt, game.useBombCnt, game.useBrushCnt};
}

int PlayHeadless::videoPropNum() { return GameDataManager::Instance().data.videoPropNum; }
float PlayHeadless::gameDuration() {
  // The running game's own figure comes first; the stored one answers when there is no game
  // manager.
  if (GameManager* gm = GameManager::Instance()) return gm->GameDuration();
  return GameDataManager::Instance().data.gameDuration;
}

PlayHeadless::Tutorial PlayHeadless::tutorial() {
  const UserData& user = UserDataManager::Instance().data;
  TutorialManager* manager = TutorialManager::Instance();
  // Guiding is live and false without a manager, while the step and the finished flag are stored
  // and can be read regardless.
  return {manager != nullptr && manager->IsGuiding(), user.guideStep, user.isFinishTutorial};
}

bool PlayHeadless::colorSelectorShown() {
  ColorSelector* selector = ColorSelector::Instance();
  return selector != nullptr && selector->IsShown();
}

int PlayHeadless::colorSelectorCell() {
  ColorSelector* selector = ColorSelector::Instance();
  if (selector == nullptr || !selector->IsShown() || selector->TargetBlock() == nullptr) return -1;
  return selector->TargetBlock()->index;
}

// Find gives null when no enabled button has this type; Press accepts that and applies the same
// checks.
void PlayHeadless::tapProp(PropType type) { PropButton::Press(type, PropButton::Find(type)); }

bool PlayHeadless::pickColor(int color) {
  // This test also proves that the instance exists, which the next line relies on. The true below
  // says that the press was passed on, not that the colour was accepted.
  if (!colorSelectorShown()) return false;
  ColorSelector::Instance()->ClickColor(color);
  return true;
}

bool PlayHeadless::closeColorSelector() {
  if (!colorSelectorShown()) return false;
  ColorSelector::Instance()->Close();
  return true;
}

}  // namespace NimboBlocks
