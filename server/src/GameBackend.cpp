#include "GameBackend.h"

#include <ctime>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "ActionError.h"
#include "InfoActions.h"
#include "PlayerActions.h"
#include "RankActions.h"
#include "RequestMembers.h"
#include "WithdrawActions.h"

namespace gwnet {

namespace {

using Json = nlohmann::ordered_json;
using Action = void (*)(ActionContext&, Json&);

const std::unordered_map<std::string, Action>& Actions() {
  static const std::unordered_map<std::string, Action> actions = {
      {"login", &PlayerActions::Login},
      {"getPlayerData", &PlayerActions::GetPlayerData},
      {"updatePlayerData", &PlayerActions::UpdatePlayerData},
      {"bindWxOpenid", &PlayerActions::BindWxOpenid},
      {"getWithdrawConfig", &WithdrawActions::GetWithdrawConfig},
      {"withdraw", &WithdrawActions::Withdraw},
      {"withdrawRecord", &WithdrawActions::WithdrawRecord},
      {"getGameConfig", &InfoActions::GetGameConfig},
      {"getLate", &InfoActions::GetLate},
      {"getAdId", &InfoActions::GetAdId},
      {"rankGet", &RankActions::RankGet},
      {"getWeekRankWithdrawConfig", &RankActions::GetWeekRankWithdrawConfig},
      {"getWeekRankCanWithdrawData", &RankActions::GetWeekRankCanWithdrawData},
      {"weekRankWithdrawRecord", &RankActions::WeekRankWithdrawRecord},
  };
  return actions;
}

std::string Failure(int ec, const std::string& status) {
  Json answer = {{"ec", ec}, {"status", status}};
  return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

GameBackend::GameBackend(SqlDatabase& db, const ServerSettings& settings, int64_t clockShiftSeconds)
    : _db(db), _settings(settings), _clockShift(clockShiftSeconds) {}

std::optional<std::string> GameBackend::Handle(const std::string& body, RequestLog::Entry& log, bool mayWait) {
  std::optional<SqlDatabase::NoWaiting> noWaiting;
  if (!mayWait) {
    noWaiting.emplace();
  }
  try {
    // 1. a JSON object
    Json request = Json::parse(body, nullptr, false);
    if (request.is_discarded() || !request.is_object()) {
      log.ec = kBadRequest;
      return Failure(kBadRequest, "the request body must be a JSON object");
    }
    // 2. the envelope
    RequestMembers envelope(request);
    log.action = envelope.Text("action", 64);
    auto found = Actions().find(log.action);
    log.playerId = envelope.Int("playerid", 0, Range::kMaxId);
    envelope.Text("packagename", 256);
    envelope.Int("version", 0, Range::kMaxSmall);
    envelope.Text("channel", 64);
    if (found == Actions().end()) {
      throw ActionError(kUnknownAction, "unknown action '" + RequestLog::Sanitize(log.action) + "'");
    }
    // 3. the action
    ActionContext context{_db, _settings, static_cast<int64_t>(std::time(nullptr)) + _clockShift,
                          log.playerId, request, {}};
    Json answer = {{"ec", 0}};
    try {
      found->second(context, answer);
    } catch (...) {
      log.openId = context.openIdForLog;
      throw;
    }
    log.openId = context.openIdForLog;
    log.ec = kOk;
    return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
  } catch (const SqlDatabase::WouldWait&) {
    return std::nullopt;
  } catch (const ActionError& error) {
    log.ec = error.ec;
    return Failure(error.ec, error.what());
  } catch (const SqlError& error) {
    log.ec = kStoreFailure;
    RequestLog::Write(std::string("error: ") + error.what());
    return Failure(kStoreFailure, "the data store failed; nothing was changed, try again");
  } catch (const Json::exception& error) {
    log.ec = kBadRequest;
    return Failure(kBadRequest, std::string("malformed request: ") + error.what());
  }
}

}  // namespace gwnet
