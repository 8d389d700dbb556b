/*
 * Turns moments of play into analytics calls: each operation builds a small JSON object and hands
 * it to TrackManager, through Track for events, UserSet for a property's current value and UserAdd
 * for a running count. The class keeps no state of its own. Some values come as arguments; others
 * are read from the live saved game, player record or backend record at the moment of the call, so
 * a caller updates those records first and resets them only afterwards.
 */
#include "game/data/GameTrack.h"

#include <cmath>

#include "backend/GwDataManager.h"
#include "engine/json/Json.h"
#include "engine/util/Log.h"
#include "framework/platform/TrackManager.h"
#include "game/data/GameDataManager.h"
#include "game/data/UserDataManager.h"

namespace NimboBlocks {

namespace {

using engine::Json;
using NimboFramework::TrackManager;

// Seconds as a whole number, truncated towards zero; a negative or non-finite span counts as 0.
long long WholeSeconds(double seconds) {
  // The finite test is needed because NaN <= 0 is false: NaN would pass the second test and reach
  // the cast, where its conversion to an integer is undefined. 0.9 gives 0 and 59.9 gives 59.
  if (!std::isfinite(seconds) || seconds <= 0) return 0;
  return static_cast<long long>(std::trunc(seconds));
}

// The name reported for a prop number, or nullptr for a number outside the three, which ChangeProp
// takes as the sign to send nothing.
const char* PropTypeName(int propType) {
  switch (propType) {
    case GameTrack::kRefresh: return "REFRESH";
    case GameTrack::kBomb: return "BOMB";
    case GameTrack::kBrush: return "BRUSH";
    default: return nullptr;
  }
}

}  // namespace

// ---- events -----------------------------------------------------------------------------------

void GameTrack::AppEnd(double seconds) {
  TrackManager::Instance().Track("app_end", Json{{"duration", WholeSeconds(seconds)}});
}

void GameTrack::LevelStart(int level) { TrackManager::Instance().Track("level_start", Json{{"level", level}}); }

void GameTrack::LevelComplete(int level) {
  TrackManager::Instance().Track("level_complete", Json{{"level", level}});
}

// Call it before the saved game is reset: the duration and the prop counters are read from the
// live record, and a fresh GameData holds zeros for all of them.
void GameTrack::GameOver(int level, int score) {
  const GameData& game = GameDataManager::Instance().data;
  TrackManager::Instance().Track("game_over", Json{{"duration", WholeSeconds(game.gameDuration)},
                                                   {"score", score},
                                                   {"level", level},
                                                   {"use_refresh_num", game.useRefreshCnt},
                                                   {"use_bomb_num", game.useBombCnt},
                                                   {"use_brush_num", game.useBrushCnt},
                                                   {"get_prop_video", game.videoPropNum}});
}

void GameTrack::Guide(int stepId) { TrackManager::Instance().Track("guide", Json{{"guide_step", stepId}}); }

void GameTrack::ChangeProp(int propType, int diff, int level) {
  // 1. Only a real change of a known prop is reported.
  if (diff == 0) return;
  // Looked up after the zero test, so an unknown type with no change returns without a log line.
  const char* type = PropTypeName(propType);
  if (type == nullptr) {
    engine::LogError("analytics prop_change not sent: " + std::to_string(propType) +
                     " is no prop type (0 refresh, 1 bomb, 2 brush)");
    return;
  }
  // 2. The direction and the size of the change.
  const long long count = diff > 0 ? static_cast<long long>(diff) : -static_cast<long long>(diff);
  // The sign goes into add_or_consume and count stays positive: 5 props falling to 2 is a diff of
  // -3, sent as "consume" with count 3. The negation is done in long long because the lowest int
  // has no positive counterpart in int.
  TrackManager::Instance().Track("prop_change", Json{{"prop_type", type},
                                                     {"add_or_consume", diff > 0 ? "add" : "consume"},
                                                     {"level", level},
                                                     {"count", count}});
}

void GameTrack::OpenRed(const std::string& rpType) {
  TrackManager::Instance().Track("rp_trigger", Json{{"rp_type", rpType}});
}

void GameTrack::GetRed(const std::string& rpType, bool isVideo) {
  TrackManager::Instance().Track("rp_reward", Json{{"rp_type", rpType}, {"is_video", isVideo}});
}

void GameTrack::OpenWithdrawUI() { TrackManager::Instance().Track("cash_trigger"); }

void GameTrack::GetCash(int id) { TrackManager::Instance().Track("cash_reward", Json{{"cash_reward_id", id}}); }

void GameTrack::GoComment() { TrackManager::Instance().Track("comment"); }

// ---- user properties --------------------------------------------------------------------------

void GameTrack::UpdateMaxLevel() {
  // Store the new best level in the player's record before this call, or the old one is sent.
  TrackManager::Instance().UserSet(Json{{"max_level", UserDataManager::Instance().data.bestLevel}});
}

void GameTrack::UpdateMaxScore() {
  TrackManager::Instance().UserSet(Json{{"max_score", UserDataManager::Instance().data.bestScore}});
}

void GameTrack::UpdateRefreshNum(int count) { TrackManager::Instance().UserSet(Json{{"prop_refresh", count}}); }

void GameTrack::UpdateBombNum(int count) { TrackManager::Instance().UserSet(Json{{"prop_bomb", count}}); }

void GameTrack::UpdateBrushNum(int count) { TrackManager::Instance().UserSet(Json{{"prop_brush", count}}); }

void GameTrack::UpdateRedBalance() {
  // Sent in fen, with no conversion to yuan: 250 stands for 2.50 yuan.
  TrackManager::Instance().UserSet(Json{{"red_balance", Gwnet::GwDataManager::Instance().data.totalCash}});
}

void GameTrack::UpdateTotalPay() {
  TrackManager::Instance().UserSet(Json{{"get_cash", Gwnet::GwDataManager::Instance().data.totalPay}});
}

void GameTrack::UpdateComment() { TrackManager::Instance().UserSet(Json{{"is_commented", true}}); }

// Sends an increment, not a total, so call it once per game; a second call would count the game
// twice.
void GameTrack::AddGameCount() { TrackManager::Instance().UserAdd(Json{{"total_games", 1}}); }

void GameTrack::AddVideoTimes() { TrackManager::Instance().UserAdd(Json{{"video_times", 1}}); }

}  // namespace NimboBlocks
