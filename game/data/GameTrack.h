#pragma once
// GameTrack: the game's catalogue of analytics, one static operation per event or user property
// (sent through NimboFramework::TrackManager).
//
// Index: events · user properties
//
// Events ("track"):
//   AppEnd(seconds)               "app_end"        duration
//   LevelStart(level)             "level_start"    level
//   LevelComplete(level)          "level_complete" level (the level just passed)
//   GameOver(level, score)        "game_over"      duration, score, level, use_refresh_num,
//                                                  use_bomb_num, use_brush_num, get_prop_video
//   Guide(stepId)                 "guide"          guide_step
//   ChangeProp(type, diff, level) "prop_change"    prop_type, add_or_consume, level, count
//   OpenRed(type)                 "rp_trigger"     rp_type
//   GetRed(type, isVideo)         "rp_reward"      rp_type, is_video
//   OpenWithdrawUI()              "cash_trigger"   (none)
//   GetCash(id)                   "cash_reward"    cash_reward_id
//   GoComment()                   "comment"        (none)
// User properties ("userSet", "userAdd"):
//   UpdateMaxLevel()  max_level      UpdateMaxScore()    max_score
//   UpdateRefreshNum(n), UpdateBombNum(n), UpdateBrushNum(n)   prop_refresh, prop_bomb, prop_brush
//   UpdateRedBalance() red_balance   UpdateTotalPay()    get_cash      UpdateComment() is_commented
//   AddGameCount()    total_games +1 AddVideoTimes()     video_times +1
// ("config_version" is sent by the game configuration manager itself.)
//
// The level and the score are play's and come as arguments. The rest is read where it is kept:
// the game's duration, prop use and video props from the saved game (GameData), the best level
// and score from the player's record (UserData), the balance and the total withdrawn
// ("red_balance", "get_cash") from the backend client's player record (GwUserData.totalCash,
// totalPay; fen).
#include <string>

namespace NimboBlocks {

class GameTrack {
 public:
  // Prop types as the game numbers them (REFRESH 0, BOMB 1, BRUSH 2).
  static constexpr int kRefresh = 0;
  static constexpr int kBomb = 1;
  static constexpr int kBrush = 2;

  // ---- events ----
  // `seconds` of game time in the foreground; sent as whole seconds (truncated).
  static void AppEnd(double seconds);
  static void LevelStart(int level);
  static void LevelComplete(int level);
  // `level` and `score`: the game's, as it ends.
  static void GameOver(int level, int score);
  static void Guide(int stepId);
  // A prop count moved by `diff` (new - old) during `level`; a zero change sends nothing.
  static void ChangeProp(int propType, int diff, int level);
  // `rpType`: "NewUserRed", "LevelRed", "OnlineRed" or "StartRed".
  static void OpenRed(const std::string& rpType);
  static void GetRed(const std::string& rpType, bool isVideo);
  static void OpenWithdrawUI();
  static void GetCash(int id);
  static void GoComment();

  // ---- user properties ----
  static void UpdateMaxLevel();
  static void UpdateMaxScore();
  static void UpdateRefreshNum(int count);
  static void UpdateBombNum(int count);
  static void UpdateBrushNum(int count);
  static void UpdateRedBalance();
  static void UpdateTotalPay();
  static void UpdateComment();
  static void AddGameCount();
  static void AddVideoTimes();
};

}  // namespace NimboBlocks
