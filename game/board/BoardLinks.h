#pragma once
// SEAM: the board's calls into the parts of the play flow that are built beside it
// (GameManager, TutorialManager). Until the board calls them directly, each call is one slot
// here that the play flow fills when it wakes (one line each, e.g.
// BoardLinks::activateBlock = [](Block* b) { GameManager::Instance()->ActivateBlock(b); }).
// An empty slot does nothing, except where noted.
//
//   activateBlock      GameManager.ActivateBlock(block)      a press that the block accepted
//   isGuidingBlockTap  TutorialManager.IsGuiding and its guideType is CLICK_BLOCK
//                                                            (empty: false)
//   tutorialBlockColor TutorialManager.GetBlockColor(idx)    the tutorial board (empty: BLUE)
//   setLevelEnd        GameManager.SetGameStatus(LEVEL_END)  a search found no group
//   levelEndRoutine    the steps of GameField.DoLevelEnd()   started right after setLevelEnd
#include <functional>

#include "engine/routine/Routine.h"
#include "game/board/BlockColor.h"

namespace NimboBlocks {

class Block;

struct BoardLinks {
  static inline std::function<void(Block* block)> activateBlock;
  static inline std::function<bool()> isGuidingBlockTap;
  static inline std::function<BlockColor(int idx)> tutorialBlockColor;
  static inline std::function<void()> setLevelEnd;
  static inline std::function<engine::Routine()> levelEndRoutine;

  // Empties every slot (tests).
  static void Reset() {
    activateBlock = {};
    isGuidingBlockTap = {};
    tutorialBlockColor = {};
    setLevelEnd = {};
    levelEndRoutine = {};
  }
};

}  // namespace NimboBlocks
