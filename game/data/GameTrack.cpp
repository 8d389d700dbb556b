#include "game/data/GameTrack.h"

#include <cmath>
#include <optional>

#include "backend/GwDataManager.h"
#include "engine/json/Json.h"
#include "engine/util/Log.h"
#include "framework/platform/TrackManager.h"

namespace NimboBlocks {

namespace {

using engine::Json;
using NimboFramework::TrackManager;

GameTrack::Facts& TheFacts() {
  static GameTrack::Facts facts;
  return facts;
}

// The fact's value, or none (logged) when start-up has not filled it.
template <class T>
std::optional<T> Read(const std::function<T()>& fact, const char* name, const char* event) {
  if (!fact) {
    engine::LogError(std::string("analytics ") + event + " not sent: the game fact " + name +
                     " is not filled; set it in GameTrack::SetFacts at start-up");
    return std::nullopt;
  }
  return fact();
}

// Seconds as a whole number, truncated towards zero; a negative or non-finite span counts as 0.
long long WholeSeconds(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) return 0;
  return static_cast<long long>(std::trunc(seconds));
}

const char* PropTypeName(int propType) {
  switch (propType) {
    case GameTrack::kRefresh: return "REFRESH";
    case GameTrack::kBomb: return "BOMB";
    case GameTrack::kBrush: return "BRUSH";
    default: return nullptr;
  }
}

void TrackLevel(const char* event) {
  const std::optional<int> level = Read(TheFacts().curLevel, "curLevel", event);
  if (level) TrackManager::Instance().Track(event, Json{{"level", *level}});
}

void SetOne(const char* property, const std::function<int()>& fact, const char* factName) {
  const std::optional<int> value = Read(fact, factName, property);
  if (value) TrackManager::Instance().UserSet(Json{{property, *value}});
}

}  // namespace

// ---- game facts -------------------------------------------------------------------------------

void GameTrack::SetFacts(Facts facts) { TheFacts() = std::move(facts); }

const GameTrack::Facts& GameTrack::GetFacts() { return TheFacts(); }

// ---- events -----------------------------------------------------------------------------------

void GameTrack::AppEnd(double seconds) {
  TrackManager::Instance().Track("app_end", Json{{"duration", WholeSeconds(seconds)}});
}

void GameTrack::LevelStart() { TrackLevel("level_start"); }

void GameTrack::LevelComplete() { TrackLevel("level_complete"); }

void GameTrack::GameOver() {
  const Facts& f = TheFacts();
  const char* event = "game_over";
  const std::optional<float> duration = Read(f.gameDuration, "gameDuration", event);
  const std::optional<int> score = Read(f.curScore, "curScore", event);
  const std::optional<int> level = Read(f.curLevel, "curLevel", event);
  const std::optional<int> refresh = Read(f.useRefreshCnt, "useRefreshCnt", event);
  const std::optional<int> bomb = Read(f.useBombCnt, "useBombCnt", event);
  const std::optional<int> brush = Read(f.useBrushCnt, "useBrushCnt", event);
  const std::optional<int> video = Read(f.videoPropNum, "videoPropNum", event);
  if (!duration || !score || !level || !refresh || !bomb || !brush || !video) return;
  TrackManager::Instance().Track(event, Json{{"duration", WholeSeconds(*duration)},
                                             {"score", *score},
                                             {"level", *level},
                                             {"use_refresh_num", *refresh},
                                             {"use_bomb_num", *bomb},
                                             {"use_brush_num", *brush},
                                             {"get_prop_video", *video}});
}

void GameTrack::Guide(int stepId) { TrackManager::Instance().Track("guide", Json{{"guide_step", stepId}}); }

void GameTrack::ChangeProp(int propType, int diff) {
  const char* event = "prop_change";
  // 1. Only a real change of a known prop is reported.
  if (diff == 0) return;
  const char* type = PropTypeName(propType);
  if (type == nullptr) {
    engine::LogError("analytics prop_change not sent: " + std::to_string(propType) +
                     " is no prop type (0 refresh, 1 bomb, 2 brush)");
    return;
  }
  const std::optional<int> level = Read(TheFacts().curLevel, "curLevel", event);
  if (!level) return;
  // 2. The direction and the size of the change.
  const long long count = diff > 0 ? static_cast<long long>(diff) : -static_cast<long long>(diff);
  TrackManager::Instance().Track(event, Json{{"prop_type", type},
                                             {"add_or_consume", diff > 0 ? "add" : "consume"},
                                             {"level", *level},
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

void GameTrack::UpdateMaxLevel() { SetOne("max_level", TheFacts().bestLevel, "bestLevel"); }

void GameTrack::UpdateMaxScore() { SetOne("max_score", TheFacts().bestScore, "bestScore"); }

void GameTrack::UpdateRefreshNum(int count) { TrackManager::Instance().UserSet(Json{{"prop_refresh", count}}); }

void GameTrack::UpdateBombNum(int count) { TrackManager::Instance().UserSet(Json{{"prop_bomb", count}}); }

void GameTrack::UpdateBrushNum(int count) { TrackManager::Instance().UserSet(Json{{"prop_brush", count}}); }

void GameTrack::UpdateRedBalance() {
  TrackManager::Instance().UserSet(Json{{"red_balance", Gwnet::GwDataManager::Instance().data.totalCash}});
}

void GameTrack::UpdateTotalPay() {
  TrackManager::Instance().UserSet(Json{{"get_cash", Gwnet::GwDataManager::Instance().data.totalPay}});
}

void GameTrack::UpdateComment() { TrackManager::Instance().UserSet(Json{{"is_commented", true}}); }

void GameTrack::AddGameCount() { TrackManager::Instance().UserAdd(Json{{"total_games", 1}}); }

void GameTrack::AddVideoTimes() { TrackManager::Instance().UserAdd(Json{{"video_times", 1}}); }

}  // namespace NimboBlocks
