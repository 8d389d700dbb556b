#pragma once
// GameDataManager: owns the saved game (GameData, stored as "GameData").
//
// Saved at every pause and quit, and by the level manager right after a level is passed; reset
// with ResetData() at game over and on restart. Before every save it captures the game in
// progress from the play flow (OnPreSave).
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "framework/data/DataSingleton.h"
#include "game/data/GameData.h"
#include "game/data/PlaySnapshot.h"

namespace NimboBlocks {

class GameDataManager : public NimboFramework::DataSingleton<GameDataManager, GameData> {
 public:
  // A new GameData with its construction values: level 1, score 0, no board.
  GameData Default() override;
  // Raised before every save: the play flow, when a game is in progress, puts it into the
  // snapshot (left empty: nothing to capture).
  engine::Event<std::optional<PlaySnapshot>&> onCapturePlay;

 protected:
  // Capture before saving:
  //   1. no level has started in this run (no game to capture): the record stays as it is, so a
  //      pause on the login menu never overwrites the saved game with an empty one;
  //   2. the game is over: the record becomes Default(), and that is what gets stored; a level
  //      end under way that will end the game stores Default() and leaves the record as it is;
  //   3. otherwise the selected prop, the level, the score and the new-best flag are copied in;
  //   4. blockSaves is emptied, then gets one BlockSave per cell holding a live block, in cell
  //      index order.
  // The per-game counters and gameDuration are kept in the record by their owners.
  void OnPreSave() override;
  // Every value of a stored record is held to its range, one log line per value mended.
  bool CheckStored(GameData& record, std::string& reason) override;
  // A fresh record while a level end under way is lost (PlaySnapshot::lost), otherwise `data`.
  GameData SavedRecord() const override;

 private:
  bool _saveFresh = false;
};

}  // namespace NimboBlocks
