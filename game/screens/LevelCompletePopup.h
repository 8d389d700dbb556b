#pragma once
// LevelCompletePopup: opened after a passed level. It names the level just passed, counts the
// game's score up, and then shows the continue button, whose press starts the next level.
#include "game/screens/ScoreCountPopup.h"

namespace NimboBlocks {

class LevelCompletePopup : public ScoreCountPopup {
 public:
  engine::Text* levelLabel = nullptr;
  engine::Text* scoreLabel = nullptr;
  engine::SceneObject* continueBtn = nullptr;

  // The continue button hidden, "第{0}关" with the level just passed (the level manager has
  // already moved on), the score at "0".
  void Init();
  // Closes, then starts the next level (GameManager.Init).
  void OnClickContinueBtn();

 protected:
  void OnPopAnimEnd() override;
  engine::Text* CountLabel() const override { return scoreLabel; }
  void OnCountUpEnd() override;
};

}  // namespace NimboBlocks
