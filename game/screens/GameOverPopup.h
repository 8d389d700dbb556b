#pragma once
// GameOverPopup: opened when a level is failed. It shows the best score, the level failed, its
// target, and whether this game set a new record, counts the game's score up, and then shows
// the restart button, whose press starts a new game at level 1 (the saved game was already reset
// at game over).
#include "game/screens/ScoreCountPopup.h"

namespace NimboBlocks {

class GameOverPopup : public ScoreCountPopup {
 public:
  engine::Text* bestScoreLabel = nullptr;
  engine::Text* curLevelLabel = nullptr;
  engine::Text* curScoreLabel = nullptr;
  engine::Text* curTargetLabel = nullptr;
  engine::SceneObject* newBestTag = nullptr;
  engine::SceneObject* restartBtn = nullptr;

  // Best score and target in "N0", "第{0}关" with the level failed, the score at "0", the
  // new-record tag exactly when this game set one, the restart button hidden.
  void Init();
  // Closes, then GameManager.Init(): a new game at level 1.
  void OnRestartClick();

 protected:
  void OnPopAnimEnd() override;
  engine::Text* CountLabel() const override { return curScoreLabel; }
  void OnCountUpEnd() override;
};

}  // namespace NimboBlocks
