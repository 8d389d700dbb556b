/*
 * Answers the operator console's calls under /admin/api/. Handle matches path and method, lets
 * only sign-in through without a session, and passes the operator's name on to order moves and
 * configuration saves. Reads run as single statements through SqlDatabase::Run, so an answer built
 * from several of them is not one snapshot. A configuration save goes to the version history first
 * and then to the served file, one save at a time. An ActionError from a signed-in call becomes a
 * 409; other exceptions leave Handle.
 */
#include "admin/AdminApi.h"

// Index: 1. helpers · 2. dispatch and sign-in · 3. orders · 4. players · 5. configuration ·
// 6. plots and the simulator

#include <charconv>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "ActionError.h"
#include "Calendar.h"
#include "InfoActions.h"
#include "OrderReview.h"
#include "RequestLog.h"
#include "ServerSettings.h"
#include "SqlDatabase.h"
#include "admin/ChildProcess.h"
#include "admin/GameConfigCheck.h"
#include "admin/PasswordHash.h"

namespace gwnet {

// ---- 1. helpers ----------------------------------------------------------------------------

namespace {

using Json = nlohmann::ordered_json;

HttpAnswer Reply(int status, const Json& body) { return HttpAnswer::Json(status, body.dump()); }
HttpAnswer Problem(int status, const std::string& text) { return Reply(status, Json{{"error", text}}); }

// The whole text must be a number: "12" gives 12 and "-3" gives -3, while "", "+5", "12a" and a
// value beyond 64 bits give nothing.
std::optional<int64_t> Number(const std::string& text) {
  int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string QueryOf(const AdminRequest& request, const char* name) {
  auto found = request.query.find(name);
  return found == request.query.end() ? "" : found->second;
}

// Walks a header such as "a=1; b=2" part by part. The name must be followed directly by '=', so a
// search for "sid" passes over "sid2=x". The first match wins, and an empty result stands for both
// a missing cookie and an empty one.
std::string CookieValue(const std::string& header, const std::string& name) {
  std::string_view rest = header;
  while (!rest.empty()) {
    size_t end = rest.find(';');
    std::string_view part = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    if (part.size() > name.size() && part.substr(0, name.size()) == name && part[name.size()] == '=') {
      return std::string(part.substr(name.size() + 1));
    }
  }
  return "";
}

// Only the first three characters leave the server: "abcdef" becomes "abc***".
std::string Masked(const std::string& openid) { return openid.empty() ? "" : openid.substr(0, 3) + "***"; }

// Every member path of a JSON value with its leaf value: {"a":{"b":1}} gives "a.b" -> 1.
void Flatten(const Json& value, const std::string& path, std::map<std::string, Json>& out) {
  // An empty object or array counts as a leaf, so ConfigDiff can tell {} from a member that is not
  // there.
  if (value.is_object() && !value.empty()) {
    for (const auto& [key, member] : value.items()) Flatten(member, path.empty() ? key : path + "." + key, out);
  } else if (value.is_array() && !value.empty()) {
    // {"a":[5,6]} gives "a[0]" -> 5 and "a[1]" -> 6. Paths go by position, so an element inserted
    // at the front shifts the paths of those behind it.
    for (size_t i = 0; i < value.size(); ++i) Flatten(value[i], path + "[" + std::to_string(i) + "]", out);
  } else {
    out[path] = value;
  }
}

// Written beside the served file and renamed over it: a reader sees the old text or the new,
// never half of one.
void WriteWhole(const std::string& path, const std::string& text) {
  // The temporary file lies in the same folder, which keeps the rename within one file system. Its
  // name is fixed, so two writers at once would collide; SaveConfig's lock keeps them apart.
  std::string temporary = path + ".console-new";
  {
    std::ofstream out(temporary, std::ios::trunc | std::ios::binary);
    out << text;
    out.flush();
    if (!out) throw std::runtime_error("cannot write " + temporary);
  }
  // The block above has closed the stream by now, so no text is still held in its buffer when the
  // name changes hands.
  std::filesystem::rename(temporary, path);
}

// A file that cannot be opened reads as empty text, not as an error.
std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

// The session lifetime is taken from the member `_console`, because the parameter has been moved
// from by then; `_console` must therefore stay declared before `_sessions`. Minutes become
// seconds: 30 gives 1800.
AdminApi::AdminApi(SqlDatabase& db, const ServerSettings& settings, ConsoleSettings console, int64_t clockShiftSeconds)
    : _db(db),
      _settings(settings),
      _console(std::move(console)),
      _clockShift(clockShiftSeconds),
      _sessions(_console.sessionMinutes * 60) {}

// Session checks, sign-in waits and stored times all take their clock from here, so the shift
// moves them together.
int64_t AdminApi::Now() const { return static_cast<int64_t>(std::time(nullptr)) + _clockShift; }

std::string AdminApi::At() const { return Calendar::FormatDateTime(Now(), _settings.utcOffsetSeconds); }

// ---- 2. dispatch and sign-in ---------------------------------------------------------------

HttpAnswer AdminApi::Handle(const AdminRequest& request) {
  const std::string prefix = "/admin/api/";
  // Searching backwards from position 0 can only match at the start, which makes this a
  // starts-with test.
  if (request.path.rfind(prefix, 0) != 0) return Problem(404, "no such admin call");
  const std::string call = request.path.substr(prefix.size());
  const bool post = request.method == "POST";
  if (call == "signin" && post) return SignIn(request);
  // 1. every other call: a live session
  std::string token = CookieValue(request.cookie, kCookie);
  auto who = token.empty() ? std::nullopt : _sessions.Check(token, Now());
  if (!who) return Problem(401, "sign in first");
  Json body;
  if (post) {
    // With exceptions switched off, bad JSON comes back as a discarded value. Requiring an object
    // here lets the calls below look up members without checking the type of the body again.
    body = Json::parse(request.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) return Problem(400, "the body must be a JSON object");
  }
  try {
    // Each call is tied to one method, so a known name with the wrong method falls through to the
    // 404 at the end.
    if (call == "signout" && post) {
      _sessions.Close(token);
      HttpAnswer answer = Reply(200, Json{{"ok", true}});
      // Max-Age=0 makes the browser drop the cookie. The name and path must be the same as at
      // sign-in, or the browser would keep the old one.
      answer.headers.emplace_back("Set-Cookie", std::string(kCookie) + "=; Path=/; Max-Age=0; Secure; HttpOnly; SameSite=Strict");
      return answer;
    }
    if (call == "me" && !post) return Reply(200, Json{{"name", *who}});
    if (call == "orders" && !post) return Orders(request);
    if (call == "order" && !post) {
      auto id = Number(QueryOf(request, "id"));
      return id ? Order(*id) : Problem(400, "order needs ?id=ORDERID");
    }
    if (call == "order/move" && post) return MoveOrder(body, *who);
    if (call == "player" && !post) return Player(QueryOf(request, "q"));
    if (call == "config" && !post) return Config();
    if (call == "config" && post) {
      if (!body.contains("text") || !body["text"].is_string()) return Problem(400, "config needs {\"text\": ...}");
      return SaveConfig(body["text"].get<std::string>(), *who, "edited");
    }
    if (call == "config/version" && !post) {
      auto id = Number(QueryOf(request, "id"));
      return id ? ConfigVersion(*id) : Problem(400, "config/version needs ?id=VERSION");
    }
    if (call == "config/diff" && !post) {
      auto from = Number(QueryOf(request, "from"));
      auto to = Number(QueryOf(request, "to"));
      return from && to ? ConfigDiff(*from, *to) : Problem(400, "config/diff needs ?from=VERSION&to=VERSION");
    }
    if (call == "config/revert" && post) {
      if (!body.contains("version") || !body["version"].is_number_integer()) {
        return Problem(400, "config/revert needs {\"version\": N}");
      }
      int64_t version = body["version"].get<int64_t>();
      // Going back does not remove later versions: the old text is saved again as a new version
      // and passes the same checks as an edited one.
      std::string text = VersionText(version);
      if (text.empty()) return Problem(404, "no version " + std::to_string(version));
      return SaveConfig(text, *who, "back to version " + std::to_string(version));
    }
    if (call == "stats" && !post) return Stats();
    if (call == "simulate" && post) return Simulate(body);
  } catch (const ActionError& refused) {
    return Problem(409, refused.what());
  }
  return Problem(404, "no such admin call");
}

HttpAnswer AdminApi::SignIn(const AdminRequest& request) {
  Json body = Json::parse(request.body, nullptr, false);
  if (body.is_discarded() || !body.is_object() || !body.contains("name") || !body["name"].is_string() ||
      !body.contains("password") || !body["password"].is_string()) {
    return Problem(400, "sign in with {\"name\": ..., \"password\": ...}");
  }
  const std::string name = body["name"].get<std::string>();
  // 1. the brake: after a few failures a try is refused unchecked until the wait has passed
  if (int64_t wait = _sessions.WaitBeforeTry(name, request.peer, Now()); wait > 0) {
    HttpAnswer answer = Problem(429, "too many failed sign-ins; try again in " + std::to_string(wait) + " s");
    answer.headers.emplace_back("Retry-After", std::to_string(wait));
    return answer;
  }
  // 2. the password against the operator's hash; an unknown name costs the same time
  const ConsoleSettings::Operator* op = _console.Find(name);
  // Made once, on the first sign-in that gets this far, and kept, so later tries pay only for the
  // verification.
  static const std::string kNoOne = PasswordHash::Make("no operator has this password");
  bool good = PasswordHash::Verify(op ? op->passwordHash : kNoOne, body["password"].get<std::string>()) && op;
  if (!good) {
    _sessions.Failed(name, request.peer, Now());
    // The name is whatever the request sent, so it passes through Sanitize before it enters a log
    // line.
    RequestLog::Write("console: failed sign-in name=" + RequestLog::Sanitize(name) + " from " + request.peer);
    return Problem(401, "wrong name or password");
  }
  _sessions.Succeeded(name, request.peer);
  std::string token = _sessions.Open(name, Now());
  RequestLog::Write("console: signed in name=" + RequestLog::Sanitize(name) + " from " + request.peer);
  HttpAnswer answer = Reply(200, Json{{"name", name}});
  // HttpOnly hides the token from page scripts, Secure limits it to HTTPS, and SameSite=Strict
  // keeps it off requests started by other sites. The cookie is given the sessions' own lifetime.
  answer.headers.emplace_back("Set-Cookie", std::string(kCookie) + "=" + token + "; Path=/; Max-Age=" +
                                                std::to_string(_sessions.Lifetime()) +
                                                "; Secure; HttpOnly; SameSite=Strict");
  return answer;
}

// ---- 3. orders -----------------------------------------------------------------------------

namespace {

// The column numbers follow the select order of kOrderColumns, so the two must be changed
// together.
Json OrderJson(const SqlRow& row) {
  int status = static_cast<int>(row.Int(4));
  return Json{{"orderid", row.Int(0)},       {"playerid", row.Int(1)},   {"degree", row.Int(2)},
              {"cash", row.Int(3)},          {"status", status},         {"statusText", OrderReview::StatusText(status)},
              {"insertTime", row.Text(5)},   {"updatedAt", row.Text(6)}, {"openid", Masked(row.Text(7))}};
}

// Ends before any WHERE, so that each caller can add its own filter and order.
const char* kOrderColumns = "SELECT id, player_id, degree, cash, status, insert_time, updated_at, openid FROM orders";

}  // namespace

HttpAnswer AdminApi::Orders(const AdminRequest& request) {
  std::string statusText = QueryOf(request, "status");
  auto status = Number(statusText);
  // No status at all means every order, while text that is not a number is refused instead of
  // being taken as no filter.
  if (!statusText.empty() && !status) return Problem(400, "status must be 0 to 6");
  Json orders = Json::array(), counts = Json::object();
  _db.Run([&](SqlConnection& connection) {
    auto rows = status ? connection.Query(std::string(kOrderColumns) + " WHERE status = ? ORDER BY id", {*status})
                       : connection.Query(std::string(kOrderColumns) + " ORDER BY id", {});
    for (const auto& row : rows) orders.push_back(OrderJson(row));
  });
  // The counts cover all orders whatever the filter above. A status that no order has is missing
  // from the object, not present as 0.
  _db.Run([&](SqlConnection& connection) {
    for (const auto& row : connection.Query("SELECT status, COUNT(*) FROM orders GROUP BY status", {})) {
      counts[std::to_string(row.Int(0))] = row.Int(1);
    }
  });
  return Reply(200, Json{{"orders", orders}, {"counts", counts}});
}

HttpAnswer AdminApi::Order(int64_t orderId) {
  // `order` stays null when the query finds no row, and the check after it turns that into a 404.
  Json order, history = Json::array(), reviews = Json::array();
  _db.Run([&](SqlConnection& connection) {
    auto rows = connection.Query(std::string(kOrderColumns) + " WHERE id = ?", {orderId});
    if (!rows.empty()) order = OrderJson(rows[0]);
  });
  if (order.is_null()) return Problem(404, "no order " + std::to_string(orderId));
  _db.Run([&](SqlConnection& connection) {
    for (const auto& row : connection.Query(
             "SELECT old_status, new_status, at FROM order_events WHERE order_id = ? ORDER BY id", {orderId})) {
      // An order's first event is stored with a NULL old status, which must reach the console as
      // null: Int alone would turn it into 0, a real status.
      history.push_back(Json{{"from", row.IsNull(0) ? Json() : Json(row.Int(0))}, {"to", row.Int(1)}, {"at", row.Text(2)}});
    }
  });
  // Operator actions are found by their subject text, "order 42" for order 42, so whatever records
  // them must use exactly this wording.
  _db.Run([&](SqlConnection& connection) {
    for (const auto& row : connection.Query(
             "SELECT at, operator, detail FROM operator_actions WHERE subject = ? ORDER BY id",
             {"order " + std::to_string(orderId)})) {
      reviews.push_back(Json{{"at", row.Text(0)}, {"operator", row.Text(1)}, {"detail", row.Text(2)}});
    }
  });
  int64_t playerId = order["playerid"].get<int64_t>();
  return Reply(200, Json{{"order", order},
                         {"history", history},
                         {"reviews", reviews},
                         {"player", PlayerRecord(playerId)},
                         {"ledger", LedgerOf(playerId)}});
}

HttpAnswer AdminApi::MoveOrder(const Json& body, const std::string& who) {
  if (!body.contains("orderid") || !body["orderid"].is_number_integer() || !body.contains("command") ||
      !body["command"].is_string()) {
    return Problem(400, "order/move needs {\"orderid\": N, \"command\": \"approve\"}");
  }
  std::string command = body["command"].get<std::string>();
  // Resolved before the order is looked at, so a misspelt command is a 400 and a move that is not
  // allowed a 409.
  auto target = OrderReview::TargetOf(command);
  if (!target) return Problem(400, "unknown command " + command);
  int64_t orderId = body["orderid"].get<int64_t>();
  // throws ActionError for an unknown order or a move its status does not allow
  OrderReview(_db, _settings).Move(orderId, *target, Now(), who);
  // Reads the order again, so the answer shows the status and history as they stand after the
  // move.
  return Order(orderId);
}

// ---- 4. players ----------------------------------------------------------------------------

AdminApi::Json AdminApi::PlayerRecord(int64_t playerId) {
  // Stays null for an unknown player, which Player turns into a 404. "bestScore" in the answer is
  // the maxlevel column.
  Json player;
  _db.Run([&](SqlConnection& connection) {
    auto rows = connection.Query(
        "SELECT id, openid, nickname, loginday, continuousloginday, videonum, totalcash, totalpay, maxlevel, "
        "created_at FROM players WHERE id = ?",
        {playerId});
    if (rows.empty()) return;
    const SqlRow& row = rows[0];
    player = Json{{"playerid", row.Int(0)},  {"openid", Masked(row.Text(1))},   {"nickname", row.Text(2)},
                  {"loginday", row.Int(3)},  {"continuousloginday", row.Int(4)}, {"videonum", row.Int(5)},
                  {"totalcash", row.Int(6)}, {"totalpay", row.Int(7)},           {"bestScore", row.Int(8)},
                  {"createdAt", row.Text(9)}};
  });
  return player;
}

AdminApi::Json AdminApi::LedgerOf(int64_t playerId) {
  Json lines = Json::array();
  _db.Run([&](SqlConnection& connection) {
    for (const auto& row : connection.Query(
             "SELECT at, old_value, new_value, source FROM ledger WHERE player_id = ? ORDER BY id", {playerId})) {
      // The change carries its sign: from 100 to 70 is -30.
      lines.push_back(Json{{"at", row.Text(0)},
                           {"old", row.Int(1)},
                           {"new", row.Int(2)},
                           {"change", row.Int(2) - row.Int(1)},
                           {"source", row.Text(3)}});
    }
  });
  return lines;
}

// Newest first, unlike the ledger beside it, which runs from the oldest line on.
AdminApi::Json AdminApi::OrdersOf(int64_t playerId) {
  Json orders = Json::array();
  _db.Run([&](SqlConnection& connection) {
    for (const auto& row :
         connection.Query(std::string(kOrderColumns) + " WHERE player_id = ? ORDER BY id DESC", {playerId})) {
      orders.push_back(OrderJson(row));
    }
  });
  return orders;
}

HttpAnswer AdminApi::Player(const std::string& query) {
  if (query.empty()) return Problem(400, "player needs ?q=PLAYERID or an open id");
  // A query that is wholly a number is taken as a player id and is not tried as an open id: "123"
  // looks for player 123, "o12ab" for that open id.
  std::optional<int64_t> playerId = Number(query);
  if (!playerId) {
    _db.Run([&](SqlConnection& connection) {
      auto rows = connection.Query("SELECT id FROM players WHERE openid = ?", {query});
      if (!rows.empty()) playerId = rows[0].Int(0);
    });
  }
  Json player = playerId ? PlayerRecord(*playerId) : Json();
  if (player.is_null()) return Problem(404, "no player " + query);
  return Reply(200, Json{{"player", player}, {"ledger", LedgerOf(*playerId)}, {"orders", OrdersOf(*playerId)}});
}

// ---- 5. configuration ----------------------------------------------------------------------

std::string AdminApi::VersionText(int64_t id) {
  // An unknown version leaves the text empty, which the callers answer with a 404.
  std::string text;
  _db.Run([&](SqlConnection& connection) {
    auto rows = connection.Query("SELECT body FROM config_versions WHERE id = ?", {id});
    if (!rows.empty()) text = rows[0].Text(0);
  });
  return text;
}

HttpAnswer AdminApi::Config() {
  std::string text = ReadWhole(_settings.gameConfigPath);
  Json versions = Json::array();
  _db.Run([&](SqlConnection& connection) {
    // The database compares each stored text with the file's. Several versions can be marked as
    // served, for example after going back to an older one, and none if the file was changed by
    // other means.
    for (const auto& row : connection.Query(
             "SELECT id, at, operator, body = ? FROM config_versions ORDER BY id DESC", {text})) {
      versions.push_back(
          Json{{"version", row.Int(0)}, {"at", row.Text(1)}, {"operator", row.Text(2)}, {"served", row.Int(3) == 1}});
    }
  });
  return Reply(200, Json{{"text", text}, {"versions", versions}});
}

HttpAnswer AdminApi::SaveConfig(const std::string& text, const std::string& who, const std::string& note) {
  // Held to the end of the call, so the version history and the file change in the same order.
  // Without it, two saves could leave the older text in the file and the newer one on top of the
  // history.
  std::lock_guard saving(_saving);
  // 1. what the game would refuse, and what the server would refuse to serve
  std::string problem = GameConfigProblem(text);
  // The second check runs only on a text that passed the first, and its exception text is reported
  // in the same way.
  if (problem.empty()) {
    try {
      InfoActions::ParseGameConfig(text, "the configuration");
    } catch (const std::runtime_error& refused) {
      problem = refused.what();
    }
  }
  if (!problem.empty()) {
    // A problem reads "path: message", so "levels[2].goal: too low" gives the path
    // "levels[2].goal". Without ": " the cut returns the whole text, which is then sent as an
    // empty path.
    std::string path = problem.substr(0, problem.find(": "));
    return Reply(422, Json{{"error", problem}, {"path", path == problem ? "" : path}});
  }
  // 2. the first save keeps the file as it was, so there is always a way back
  std::string before = ReadWhole(_settings.gameConfigPath);
  int64_t version = 0;
  // Commits before the file is written, so a text saved here is not served without standing in the
  // history. If the write then fails, its exception leaves the call and the old file stays.
  _db.Transact(TxKind::Write, [&](SqlConnection& connection) {
    // Only an empty history takes in the old file, and only if it differs from the new text;
    // otherwise the same body would be stored twice.
    if (connection.Query("SELECT COUNT(*) FROM config_versions", {})[0].Int(0) == 0 && before != text) {
      connection.Query("INSERT INTO config_versions (at, operator, body) VALUES (?, ?, ?)", {At(), "(file)", before});
    }
    connection.Query("INSERT INTO config_versions (at, operator, body) VALUES (?, ?, ?)", {At(), who, text});
    // Read in the same transaction right after the insert, with other saves shut out by the lock,
    // so the highest id is that of the new row.
    version = connection.Query("SELECT MAX(id) FROM config_versions", {})[0].Int(0);
    connection.Query("INSERT INTO operator_actions (at, operator, subject, detail) VALUES (?, ?, ?, ?)",
                     {At(), who, "config", note + ": version " + std::to_string(version)});
  });
  // 3. served from the next request on
  WriteWhole(_settings.gameConfigPath, text);
  return Reply(200, Json{{"version", version}});
}

HttpAnswer AdminApi::ConfigVersion(int64_t id) {
  std::string text = VersionText(id);
  if (text.empty()) return Problem(404, "no version " + std::to_string(id));
  return Reply(200, Json{{"version", id}, {"text", text}});
}

HttpAnswer AdminApi::ConfigDiff(int64_t from, int64_t to) {
  std::string before = VersionText(from), after = VersionText(to);
  if (before.empty() || after.empty()) return Problem(404, "no such version");
  // Both texts become maps from path to leaf, so the order of members plays no part. From
  // {"x":1,"y":2} to {"y":3,"z":4}, x is removed, y is changed from 2 to 3 and z is added.
  std::map<std::string, Json> a, b;
  Flatten(Json::parse(before, nullptr, false), "", a);
  Flatten(Json::parse(after, nullptr, false), "", b);
  Json changes = Json::array();
  for (const auto& [path, value] : a) {
    auto found = b.find(path);
    if (found == b.end()) changes.push_back(Json{{"path", path}, {"from", value}, {"to", nullptr}, {"kind", "removed"}});
    else if (found->second != value) changes.push_back(Json{{"path", path}, {"from", value}, {"to", found->second}, {"kind", "changed"}});
  }
  // Paths present on both sides were dealt with above, so only new ones are left to report.
  for (const auto& [path, value] : b) {
    if (!a.count(path)) changes.push_back(Json{{"path", path}, {"from", nullptr}, {"to", value}, {"kind", "added"}});
  }
  return Reply(200, Json{{"from", from}, {"to", to}, {"changes", changes}});
}

// ---- 6. plots and the simulator ------------------------------------------------------------

HttpAnswer AdminApi::Stats() {
  Json out = Json::object();
  // Each series is a list of pairs, the first column as text and the second as a number: a player
  // 3 with 12 videos gives ["3", 12]. A day without rows is left out, not listed with 0.
  auto series = [&](const char* name, const std::string& sql) {
    Json rows = Json::array();
    _db.Run([&](SqlConnection& connection) {
      for (const auto& row : connection.Query(sql, {})) rows.push_back(Json{row.Text(0), row.Int(1)});
    });
    out[name] = rows;
  };
  // the days follow the server's time zone: every stored time is local "YYYY-MM-DD hh:mm:ss"
  series("rewardsPerDay",
         "SELECT substr(at, 1, 10), SUM(new_value - old_value) FROM ledger "
         "WHERE source = 'updatePlayerData' AND new_value > old_value GROUP BY substr(at, 1, 10) ORDER BY 1");
  // Orders are put on the day of their last update, not the day they were placed.
  series("paidPerDay",
         "SELECT substr(updated_at, 1, 10), SUM(cash) FROM orders WHERE status = 4 "
         "GROUP BY substr(updated_at, 1, 10) ORDER BY 1");
  // The table holds one row for each player and week, so this counts those rows by the day in
  // reached_at, not games played.
  series("bestScoresPerDay",
         "SELECT substr(reached_at, 1, 10), COUNT(*) FROM week_scores GROUP BY substr(reached_at, 1, 10) ORDER BY 1");
  series("videosPerPlayer", "SELECT id, videonum FROM players ORDER BY videonum DESC, id LIMIT 50");
  return Reply(200, out);
}

// Tries a configuration without saving it: the text goes straight to the child process, and
// neither the served file nor the version history is touched.
HttpAnswer AdminApi::Simulate(const Json& body) {
  if (_console.simulatorPath.empty()) return Problem(503, "no simulator is set (console.simulator in the settings)");
  if (!body.contains("text") || !body["text"].is_string()) return Problem(400, "simulate needs {\"text\": ...}");
  std::string text = body["text"].get<std::string>();
  std::string problem = GameConfigProblem(text);
  if (!problem.empty()) return Reply(422, Json{{"error", problem}});
  // A missing member means 200 games. The range is checked here because the number goes into the
  // child's arguments and decides how much it has to compute.
  int64_t games = body.value("games", int64_t(200));
  if (games < 1 || games > 2000) return Problem(400, "games must be 1 to 2000");
  // bounded: few games and players, one strategy, and a deadline after which the child is stopped
  ChildProcess::Result result = ChildProcess::Run(
      {_console.simulatorPath, "--config", "-", "--server-settings", _console.settingsPath, "--json", "--no-progress", "--strategy", "largest", "--games",
       std::to_string(games), "--players", "20", "--days", "7", "--max-levels", "30"},
      text, 20000);
  // The deadline is looked at first, since the exit code of a stopped child says nothing about the
  // configuration.
  if (result.timedOut) return Problem(504, "the simulator took too long; try fewer games");
  if (result.exitCode != 0) return Problem(422, "the simulator refused it: " + result.error.substr(0, 500));
  // Parsed and written out again instead of passed through, so output that is not JSON becomes a
  // 502 and does not reach the console as an answer.
  Json figures = Json::parse(result.output, nullptr, false);
  if (figures.is_discarded()) return Problem(502, "the simulator's answer is not JSON");
  return Reply(200, figures);
}

}  // namespace gwnet
