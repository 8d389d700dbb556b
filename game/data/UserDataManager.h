#pragma once
// UserDataManager: owns the player's record (UserData, stored as "UserData").
//
// First run: a copy of the UserDataDefault settings asset. Saved at every pause and quit, never
// explicitly. While enabled it listens for the backend's player data (onGetPlayerData) and takes
// the best score the backend keeps.
//
// Per-day values (OnlineRedCount, IsPopComment): each belongs to the day in its key. Reading on
// another day of the time service's clock (TimeManager::Today) moves the key to today and starts
// the value again at 0 or false. Writing first does the same day check, then sets the value, so a
// write on a new day is kept for that day even when nothing read the value before it.
#include <cstdint>
#include <string>

#include "engine/json/JsonFwd.h"
#include "framework/data/DataSingleton.h"
#include "game/data/UserData.h"

namespace NimboBlocks {

class UserDataManager : public NimboFramework::DataSingleton<UserDataManager, UserData> {
 public:
  // A copy of the UserDataDefault asset's record.
  UserData Default() override;

  // True when the backend's player record holds a WeChat open id.
  bool isLoginWx() const;

  // Online rewards taken today.
  int32_t OnlineRedCount();
  void SetOnlineRedCount(int32_t count);
  // Whether the review prompt was shown today.
  bool IsPopComment();
  void SetIsPopComment(bool shown);
  // Whether the review prompt may be shown: never once the player has reviewed the game,
  // otherwise when it was not shown today.
  bool IsPopCommentEnable();

  // The backend's player data has arrived (its values are already in the backend's player
  // record): bestScore becomes the best score the backend keeps when that is not lower; a higher
  // local one (set while the backend could not be reached) stays and is uploaded.
  void OnGetPlayerData(const engine::Json& obj);

 protected:
  // Every value of a stored record is held to its range, one log line per value mended.
  bool CheckStored(UserData& record, std::string& reason) override;
  // The record as the game in progress has earned it (PlaySnapshot): the best score at least the
  // saved score, the best level at least the saved level, the tutorial step after a guided crush
  // under way. The live record is not changed, so the new-record display still comes when the
  // score gets there.
  UserData SavedRecord() const override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace NimboBlocks
