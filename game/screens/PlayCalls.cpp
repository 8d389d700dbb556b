/*
 * Binds the screens' slots to the game manager, the board and the tutorial. Each action looks its
 * singleton up when it is called, not when Connect runs, and does nothing if that gives null.
 */
#include "game/screens/PlayCalls.h"

#include "game/board/GameField.h"
#include "game/play/GameManager.h"
#include "game/play/TutorialManager.h"

namespace NimboBlocks {

void PlayCalls::Connect() {
  gameInit = [] {
    if (auto* gm = GameManager::Instance()) gm->Init();
  };
  gameRestart = [] {
    if (auto* gm = GameManager::Instance()) gm->Restart();
  };
  gameStatus = [] { return GameManager::gameStatus; };
  propStatus = [] { return GameManager::propStatus; };
  setPropStatus = [](PropStatus ps) {
    if (auto* gm = GameManager::Instance()) gm->SetPropStatus(ps);
  };
  isAllBlockReady = [] {
    auto* field = GameField::Instance();
    // With no board this answers false, the same as BoardReady gives for an empty slot.
    return field != nullptr && field->IsAllBlockReady();
  };
  initBlocks = [] {
    if (auto* field = GameField::Instance()) field->InitBlocks();
  };
  tutorialInit = [] {
    if (auto* tm = TutorialManager::Instance()) tm->Init();
  };
}

void PlayCalls::Reset() {
  gameInit = {};
  gameRestart = {};
  gameStatus = {};
  propStatus = {};
  setPropStatus = {};
  isAllBlockReady = {};
  initBlocks = {};
  tutorialInit = {};
}

}  // namespace NimboBlocks
