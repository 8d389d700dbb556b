#pragma once
// GameManager: the play flow of the game scene. It starts each level, holds the game status and
// the selected prop, turns a tap on a block into a crush (or a prop action), runs the timed
// sequence that follows a crush up to the collapse and the next group search, and shows the
// idle hint. Placed in the game scene.
//
// Index: news · status · level start · block taps and the crush · props · each frame ·
//        headless reads
//
// News goes up to the head-up display and the popups through the events below (the game scene
// connects them); the board's news (a block pressed, no group left) comes in through the
// board's events, which the manager listens to from the level start.
//
// Block taps are taken only on a settled, searched board (GameField::IsAllBlockReady), while
// the status is PLAYING and no crush runs: between a bomb and the next group search the group
// list still describes the board before the bomb, and a tap then could reach blocks that the
// bomb removed or that are falling. The crush also takes a group only when every block of it
// is still in its cell and at rest.
//
// A saved selection of REFRESH (saved while a refresh was refused) is restored as no selection
// at a level start: a refresh would otherwise run before any board exists.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "framework/core/MonoSimpleSingleton.h"
#include "game/play/GameStatus.h"
#include "game/data/BlockColor.h"
#include "game/data/PlaySnapshot.h"
#include "game/data/PropStatus.h"

namespace NimboBlocks {

class Block;
class GameField;

class GameManager : public NimboFramework::MonoSimpleSingleton<GameManager> {
 public:
  static constexpr float kMatchGuideDelay = 3.0f;   // seconds without a tap before the hint
  static constexpr float kRefreshLock = 0.6f;       // seconds between two refreshes
  static constexpr float kCrushInterval = 0.05f;    // seconds between two crushed blocks

  // ---- news ----
  engine::Event<> onLevelInit;                           // a level starts: the display shows it
  // The level's start popup is wanted; its close builds the board (BuildBoard). With nobody
  // listening the board is built at once.
  engine::Event<> onShowBeginPopup;
  engine::Event<int, Block*> onPopScore;                 // a score pop above a block
  engine::Event<int, BlockColor, engine::Vec3> onCrushScore;  // the crush score: n, colour, place
  engine::Event<PropStatus> onPropSelect;                // each change of the selected prop

  // ---- status ----
  static inline GameStatus gameStatus = GameStatus::NONE;
  static inline PropStatus propStatus = PropStatus::NONE;
  // Stores the status and runs its consequences: LEVEL_PASS reports the level and moves on
  // (LevelManager::NextLevel), GAME_OVER reports the game and ends it (LevelManager::GameOver).
  void SetGameStatus(GameStatus status);

  // ---- level start ----
  // 1. the crush, hint and refresh flags cleared; 2. PLAYING; 3. the saved selection again
  // (REFRESH counts as none); 4. level, display and an empty board; 5. the start popup, whose
  // close builds the board (at once without one); 6. "level_start".
  void Init();
  // A new game: the saved game back to its defaults, then Init() (level 1, score 0).
  void Restart();
  // What the start popup's close does: the tutorial board while the tutorial is unfinished,
  // otherwise the level's board.
  static void BuildBoard();

  // ---- block taps and the crush ----
  // A tap on a block (from Block): resets the hint (and hides the tutorial mask); then, when the
  // board takes taps, opens the colour selector (brush), applies the bomb, or starts the crush.
  void ActivateBlock(Block* blockMatching);
  // The crush: the tapped group, block by block in order of distance from the tapped one,
  // 0.05 s apart, each with its effect, sounds and 5 x n points; the crush score; the collapse;
  // and the wait for the next group search.
  engine::Routine ActivateBlockAndMatch(Block* blockMatching);

  // ---- props ----
  // Selects, deselects (the same prop again) or applies (refresh) a prop. Ignored during a crush.
  void SetPropStatus(PropStatus ps);
  // The bomb on `block`: one bomb taken (not during the tutorial), the 3 x 3 blast, deselected.
  void UseBomb(Block* block);

  // ---- headless reads ----
  bool IsMatching() const { return _isMatching; }
  bool IsMatchGuiding() const { return _matchGuiding; }
  bool IsRefreshing() const { return _isRefreshing; }
  float MatchGuideInterval() const { return _matchGuideInterval; }

  // ---- the crush under way, for the saved game ----
  // The blocks of the crushed group not yet taken, and the points each one still brings.
  const std::vector<Block*>& CrushPending() const { return _crushPending; }
  int32_t CrushShare() const { return _crushShare; }
  // The crush under way completes a tutorial step (its end moves the tutorial on).
  bool CrushGuided() const { return _isMatching && _crushGuided; }
  // The saved game's play time, brought up to now.
  float GameDuration();

  // Puts the static fields back (tests).
  static void ResetStatics();

 protected:
  void OnAwake() override;
  void OnStart() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  void ResetMatchGuide();
  // Listens to the board's events (once; the board of the scene may come after the manager).
  void ListenToBoard();
  void OnNoGroupLeft();
  void CapturePlay(std::optional<PlaySnapshot>& snapshot);
  // Hides the brush's colour choice when it is open (its disable handling lets the block go).
  static void HideColorSelector();
  // Frames are asked for only while the hint may come (playing, no hint showing).
  void RefreshUpdate();
  // Adds the game time since the last count to the saved game's play time.
  void FlushDuration();

  bool _isMatching = false;
  std::vector<Block*> _crushPending;
  int32_t _crushShare = 0;
  bool _crushGuided = false;
  bool _matchGuiding = false;
  float _matchGuideInterval = 0;
  bool _isRefreshing = false;
  engine::RoutineHandle _refreshUnlock;
  double _durationMark = 0;  // game time up to which the play time is counted
  GameField* _listenedBoard = nullptr;
};

}  // namespace NimboBlocks
