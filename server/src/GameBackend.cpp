/*
 * Answers a request in two steps. Parse reads the body and its envelope and looks the action up in
 * a fixed table, giving either a refusal or a Call; Run builds the ActionContext and lets the
 * action fill in the answer. Both work inside Refusing, which turns the errors it knows into
 * answer text. The log entry links the steps: Parse stores the player id in it and Run reads it
 * back, so a call must keep the same entry throughout.
 */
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

struct Action {
  void (*run)(ActionContext&, Json&);
  bool writes;  // always writes; the others read, and login writes only on a new day
};

// Built on first use and not changed afterwards, so the reference to an Action that each Call
// keeps stays valid.
const std::unordered_map<std::string, Action>& Actions() {
  static const std::unordered_map<std::string, Action> actions = {
      {"login", {&PlayerActions::Login, false}},
      {"getPlayerData", {&PlayerActions::GetPlayerData, false}},
      {"updatePlayerData", {&PlayerActions::UpdatePlayerData, true}},
      {"bindWxOpenid", {&PlayerActions::BindWxOpenid, true}},
      {"getWithdrawConfig", {&WithdrawActions::GetWithdrawConfig, false}},
      {"withdraw", {&WithdrawActions::Withdraw, true}},
      {"withdrawRecord", {&WithdrawActions::WithdrawRecord, false}},
      {"getGameConfig", {&InfoActions::GetGameConfig, false}},
      {"getLate", {&InfoActions::GetLate, false}},
      {"getAdId", {&InfoActions::GetAdId, false}},
      {"rankGet", {&RankActions::RankGet, false}},
      {"getWeekRankWithdrawConfig", {&RankActions::GetWeekRankWithdrawConfig, false}},
      {"getWeekRankCanWithdrawData", {&RankActions::GetWeekRankCanWithdrawData, false}},
      {"weekRankWithdrawRecord", {&RankActions::WeekRankWithdrawRecord, false}},
  };
  return actions;
}

std::string Failure(int ec, const std::string& status) {
  Json answer = {{"ec", ec}, {"status", status}};
  // Invalid UTF-8 is replaced rather than thrown on, as `status` can carry text from the client.
  return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string StoreFailure(const SqlError& error, RequestLog::Entry& log) {
  log.ec = kStoreFailure;
  // The store's own message goes to the log only; the client gets the fixed text below.
  RequestLog::Write(std::string("error: ") + error.what());
  return Failure(kStoreFailure, "the data store failed; nothing was changed, try again");
}

// Runs `step`, turning what it throws into the answer of a refusal.
template <typename Step>
std::optional<std::string> Refusing(RequestLog::Entry& log, const Step& step) {
  try {
    return step();
  } catch (const SqlDatabase::WouldWait&) {
    // No answer rather than a refusal: Act sees the empty result and hands the same call on as a
    // write.
    return std::nullopt;
  } catch (const ActionError& error) {
    log.ec = error.ec;
    return Failure(error.ec, error.what());
  } catch (const SqlError& error) {
    return StoreFailure(error, log);
  } catch (const Json::exception& error) {
    log.ec = kBadRequest;
    return Failure(kBadRequest, std::string("malformed request: ") + error.what());
  }
}

}  // namespace

// Owns the parsed request, so it can outlive the HTTP body and be run a second time on another
// thread.
class GameBackend::Call {
public:
  Call(Json request, const Action& action) : request(std::move(request)), action(action) {}
  Json request;
  const Action& action;
};

GameBackend::GameBackend(SqlDatabase& db, const ServerSettings& settings, int64_t clockShiftSeconds)
    : _db(db), _settings(settings), _clockShift(clockShiftSeconds) {}

GameBackend::Parsed GameBackend::Parse(const std::string& body, RequestLog::Entry& log) const {
  Parsed parsed;
  parsed.refusal = Refusing(log, [&]() -> std::optional<std::string> {
    // 1. a JSON object
    Json request = Json::parse(body, nullptr, false);
    // Parsing runs with exceptions off, so bad JSON comes back as a discarded value. Valid JSON
    // such as an array or a number is refused here as well.
    if (request.is_discarded() || !request.is_object()) {
      log.ec = kBadRequest;
      return Failure(kBadRequest, "the request body must be a JSON object");
    }
    // 2. the envelope
    RequestMembers envelope(request);
    // Logged before the lookup is judged, so that the entry of an unknown action still names it.
    log.action = envelope.Text("action", 64);
    auto found = Actions().find(log.action);
    log.playerId = envelope.Int("playerid", 0, Range::kMaxId);
    envelope.Text("packagename", 256);
    envelope.Int("version", 0, Range::kMaxSmall);
    envelope.Text("channel", 64);
    // Checked after the other members are read, so an error thrown by one of those is answered
    // first.
    if (found == Actions().end()) {
      throw ActionError(kUnknownAction, "unknown action '" + RequestLog::Sanitize(log.action) + "'");
    }
    parsed.writes = found->second.writes;
    // `request` is moved away here; checks that read the envelope belong above this line.
    parsed.call = std::make_shared<const Call>(std::move(request), found->second);
    return std::nullopt;
  });
  return parsed;
}

std::optional<std::string> GameBackend::Run(const Call& call, RequestLog::Entry& log, bool mayWait) const {
  std::optional<SqlDatabase::NoWaiting> noWaiting;
  if (!mayWait) {
    // Stays in force until Run returns, so it covers the whole action.
    noWaiting.emplace();
  }
  // The clock is read on each run, so a call repeated as a write just after midnight counts for
  // the new day.
  ActionContext context{_db, _settings, static_cast<int64_t>(std::time(nullptr)) + _clockShift, log.playerId,
                        call.request, {}};
  auto answer = Refusing(log, [&]() -> std::optional<std::string> {
    Json answer = {{"ec", 0}};
    call.action.run(context, answer);
    // Reached only when the action did not throw; a refusal sets its own code in Refusing.
    log.ec = kOk;
    return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
  });
  // Copied after a refusal too, so the log keeps an open id the action had set before it threw.
  log.openId = context.openIdForLog;
  return answer;
}

std::string GameBackend::StoreFailed(const std::exception_ptr& error, RequestLog::Entry& log) const {
  // Rethrowing recovers the error's type. An SqlError is passed on as it is and anything else is
  // wrapped in one, so the client gets the same answer, and the kOk left by a successful Run is
  // replaced in the log.
  try {
    std::rethrow_exception(error);
  } catch (const SqlError& sqlError) {
    return StoreFailure(sqlError, log);
  } catch (const std::exception& other) {
    return StoreFailure(SqlError(SqlError::Kind::Other, other.what()), log);
  } catch (...) {
    return StoreFailure(SqlError(SqlError::Kind::Other, "unknown failure"), log);
  }
}

}  // namespace gwnet
