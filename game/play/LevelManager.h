#pragma once
// LevelManager: the level being played, the game's score and its record flag, the level's
// configuration, level pass and game over, and the popups between levels. Placed in the game
// scene.
//
// A game runs from level 1 until a level is failed (or the player restarts). The score is
// cumulative over the game; each level has a cumulative target. The static fields live for the
// whole run and are loaded from the saved game at every level start, so the saved game is the
// authority between levels.
#include <cstdint>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "framework/core/MonoSimpleSingleton.h"
#include "game/data/LevelConfig.h"
#include "game/data/PropType.h"

namespace NimboBlocks {

class LevelManager : public NimboFramework::MonoSimpleSingleton<LevelManager> {
 public:
  static inline int32_t curScore = 0;   // the game's score over all its levels
  static inline int32_t curLevel = 1;   // the level being played, from 1
  static inline bool newBest = false;   // this game has exceeded the best score stored before it
  // The new best beat a record there was (a stored best above 0): only then do the new-record
  // animation and tags show. A new player's first points set a best but celebrate nothing.
  static inline bool beatRecord = false;
  static inline bool isPopComment = false;  // the comment popup between levels is open

  // ---- news (the head-up display and the popups listen; the game scene connects them) ----
  engine::Event<> onNewRecord;              // the first new best score of a game
  engine::Event<bool> onScoreChanged;       // after each score change: isNewRecord
  engine::Event<> onLevelComplete;          // the level-complete popup is wanted
  engine::Event<> onGameOver;               // the game-over popup is wanted

  const LevelConfig& levelConfig() const { return _levelConfig; }
  // The level that levelConfig() belongs to: the level on screen, which stays the level just
  // passed while its popups show (curLevel has moved on by then).
  int32_t ShownLevel() const { return _shownLevel; }

  // Level start: curScore, curLevel and newBest from the saved game (beatRecord goes with a game
  // without a new best; a game restored in a new run with one shows no tag), then
  // InitLevelConfig().
  void Init();
  // The level's configuration; a targetScore of 0 becomes GetLevelTarget(curLevel).
  void InitLevelConfig();
  // The default cumulative target: 0 for level 0, otherwise level * 3300 - 1300.
  static int32_t GetLevelTarget(int32_t level);
  // The score of a group of `num` blocks: num * num * 5.
  static int32_t GetCrushScore(int32_t num);
  // Adds to the score:
  //   1. curScore += add;
  //   2. above the stored best score: on the first time in this game, beatRecord when that best
  //      was above 0, and then the new-record animation; newBest = true, the best score =
  //      curScore (a new record);
  //   3. the head-up display's score label, told whether this was a new record.
  void AddScore(int32_t add);
  // The level was passed:
  //   1. curLevel += 1;
  //   2. above the stored best level: stored, and the analytics property "max_level";
  //   3. the saved game is written (new level, cumulative score, record flag, selected prop and
  //      the empty board, so that the next start plays the new level on a fresh board), together
  //      with the user data (best score, best level, prop stock) in one transaction;
  //   4. DoPopup().
  void NextLevel();
  // The level was failed: the saved game goes back to its defaults, then the game-over popup.
  void GameOver();
  // The popups after a passed level: the comment popup when allowed, one frame, then the
  // level-complete popup (its continue button starts the next level with GameManager::Init).
  engine::Routine DoPopup();

  // The review prompt between levels is wanted (isPopComment is set); DoPopup waits until the
  // prompt clears isPopComment.
  engine::Event<> onPopComment;

  // Puts the static fields back to their start values (tests).
  static void ResetStatics();

 protected:
  // Listens to the player's prop stock for as long as the level manager exists.
  void OnAwake() override;
  void OnDestroy() override;

 private:
  LevelConfig _levelConfig;
  int32_t _shownLevel = 1;

  // A prop's stock moved by `diff` during curLevel: the analytics of the change.
  void TrackPropChange(PropType type, int32_t diff);
};

}  // namespace NimboBlocks
