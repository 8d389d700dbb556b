#pragma once
#include <cstdint>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "HttpAnswer.h"
#include "admin/AdminRequest.h"
#include "admin/AdminSessions.h"
#include "admin/ConsoleSettings.h"

namespace gwnet {

class SqlDatabase;
struct ServerSettings;

// The operator console's JSON calls, under /admin/api/. Every call but "signin" needs the
// session cookie and is refused with 401 without a live one.
//   POST signin {name, password}     sets the cookie; 401 wrong, 429 while failures brake
//   POST signout                     GET me
//   GET  orders?status=N             the queue, with counts per status
//   GET  order?id=N                  the order, its player, ledger, history and reviewers
//   POST order/move {orderid, command}   approve | reject | paying | paid | failed | norealname
//   GET  player?q=ID|OPENID          the record, ledger and orders
//   GET  config                      the served configuration and its versions
//   GET  config/version?id=N         GET config/diff?from=A&to=B
//   POST config {text}               checked with the game's reader, then served; 422 refused
//   POST config/revert {version}     serves an earlier version again, as a new version
//   GET  stats                       the figures of the plots
//   POST simulate {text, games}      nimbo-sim's figures for an unsaved configuration
class AdminApi {
public:
  AdminApi(SqlDatabase& db, const ServerSettings& settings, ConsoleSettings console, int64_t clockShiftSeconds);

  HttpAnswer Handle(const AdminRequest& request);
  int64_t Now() const;
  AdminSessions& Sessions() { return _sessions; }

  static constexpr const char* kCookie = "nimbo_console";

private:
  using Json = nlohmann::ordered_json;
  HttpAnswer SignIn(const AdminRequest& request);
  HttpAnswer Orders(const AdminRequest& request);
  HttpAnswer Order(int64_t orderId);
  HttpAnswer MoveOrder(const Json& body, const std::string& who);
  HttpAnswer Player(const std::string& query);
  HttpAnswer Config();
  HttpAnswer SaveConfig(const std::string& text, const std::string& who, const std::string& note);
  HttpAnswer ConfigVersion(int64_t id);
  HttpAnswer ConfigDiff(int64_t from, int64_t to);
  HttpAnswer Stats();
  HttpAnswer Simulate(const Json& body);

  Json PlayerRecord(int64_t playerId);
  Json LedgerOf(int64_t playerId);
  Json OrdersOf(int64_t playerId);
  std::string VersionText(int64_t id);
  std::string At() const;

  SqlDatabase& _db;
  const ServerSettings& _settings;
  ConsoleSettings _console;
  int64_t _clockShift;
  AdminSessions _sessions;
  std::mutex _saving;  // one configuration save at a time: the file and its versions agree
};

}  // namespace gwnet
