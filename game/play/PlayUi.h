#pragma once
// PlayUi: the play flow's calls into the head-up display (GameUIManager) and the level popups
// (BeginPopup, LevelCompletePopup, GameOverPopup shown through PopupManager::Show<T>()).
//
// SEAM: the display and the popups live in game/screens and are built beside the play flow.
// Until the play flow calls them directly, each call is one slot here that the screens' start-up
// fills (one line each, e.g. PlayUi::popScore = [](int s, Block* b) {
// GameUIManager::Instance()->PopScore(s, b); }). An empty slot does nothing, except where noted.
//
//   init                 GameUIManager.Init()                   level start
//   updateScoreLabel     GameUIManager.UpdateScoreLabel(isNewRecord)   after each score change
//   showNewRecordAnim    GameUIManager.ShowNewRecordAnim()      first new best of a game
//   showScore            GameUIManager.ShowScore(n, color, pos) after a crush (a CrushScore)
//   popScore             GameUIManager.PopScore(score, block)   score pop above a block
//   propSelect           GameUIManager.PropSelect(ps)           each change of the selected prop
//   showColorSelector    GameUIManager.ShowColorSelector(block) the brush's colour choice; when
//                        empty the ColorSelector in the scene is opened at the block directly
//   scoreReach           GameUIManager.scoreReach               the target marker the level-end
//                                                               bonus flies to (may be null)
//   showBeginPopup       PopupManager.Show<BeginPopup>()->Init() level start; its close builds the
//                        board (GameManager::BuildBoard). When empty, the board is built at once.
//   showLevelCompletePopup  PopupManager.Show<LevelCompletePopup>()->Init()
//   showGameOverPopup       PopupManager.Show<GameOverPopup>()->Init()
#include <functional>

#include "engine/core/Math.h"
#include "game/board/BlockColor.h"
#include "game/play/PropStatus.h"

namespace engine {
class SceneObject;
}

namespace NimboBlocks {

class Block;

struct PlayUi {
  static inline std::function<void()> init;
  static inline std::function<void(bool isNewRecord)> updateScoreLabel;
  static inline std::function<void()> showNewRecordAnim;
  static inline std::function<void(int crushNum, BlockColor color, engine::Vec3 pos)> showScore;
  static inline std::function<void(int score, Block* block)> popScore;
  static inline std::function<void(PropStatus ps)> propSelect;
  static inline std::function<void(Block* block)> showColorSelector;
  static inline std::function<engine::SceneObject*()> scoreReach;
  static inline std::function<void()> showBeginPopup;
  static inline std::function<void()> showLevelCompletePopup;
  static inline std::function<void()> showGameOverPopup;

  // Empties every slot (tests).
  static void Reset() {
    init = {};
    updateScoreLabel = {};
    showNewRecordAnim = {};
    showScore = {};
    popScore = {};
    propSelect = {};
    showColorSelector = {};
    scoreReach = {};
    showBeginPopup = {};
    showLevelCompletePopup = {};
    showGameOverPopup = {};
  }
};

}  // namespace NimboBlocks
