#pragma once
// PlayCalls: the screens' calls into the play flow and the board (GameManager, GameField,
// TutorialManager), as slots that Connect() fills with the real calls, so that the popups can
// be tested alone with stand-ins; an empty slot gives the value noted. The level manager's
// fields are read directly (game/play/LevelManager.h).
//
//   gameInit          GameManager.Init()                  (nothing)
//   gameRestart       GameManager.Restart()               (nothing)
//   gameStatus        GameManager.gameStatus              (NONE)
//   propStatus        GameManager.propStatus              (NONE)
//   setPropStatus     GameManager.SetPropStatus(ps)       (nothing)
//   isAllBlockReady   GameField.IsAllBlockReady           (false)
//   initBlocks        GameField.InitBlocks()              (nothing)
//   tutorialInit      TutorialManager.Init()              (nothing)
#include <functional>

#include "game/play/GameStatus.h"
#include "game/play/PropStatus.h"

namespace NimboBlocks {

struct PlayCalls {
  static inline std::function<void()> gameInit;
  static inline std::function<void()> gameRestart;
  static inline std::function<GameStatus()> gameStatus;
  static inline std::function<PropStatus()> propStatus;
  static inline std::function<void(PropStatus)> setPropStatus;
  static inline std::function<bool()> isAllBlockReady;
  static inline std::function<void()> initBlocks;
  static inline std::function<void()> tutorialInit;

  // Fills the slots from the classes that exist.
  static void Connect();
  // Empties every slot (tests).
  static void Reset();

  // The slots read with their empty values.
  static GameStatus Status() { return gameStatus ? gameStatus() : GameStatus::NONE; }
  static PropStatus Prop() { return propStatus ? propStatus() : PropStatus::NONE; }
  static bool BoardReady() { return isAllBlockReady && isAllBlockReady(); }
  static void Call(const std::function<void()>& fn) {
    if (fn) fn();
  }
};

}  // namespace NimboBlocks
