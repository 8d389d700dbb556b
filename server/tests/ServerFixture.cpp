/*
 * Gives a parameterised test its own folder, store and running server process, plus the helpers
 * that talk to that server over HTTP. SetUp fills _dir, the file paths and _dbUrl before it calls
 * StartServer, which builds its command line from them; ChangeSettings and Command reuse the same
 * values, so a restart keeps the store. A request goes from the player helpers through Call, which
 * adds the envelope, to Post, which connects to the current port. TearDown stops the server first,
 * then reads its log and removes the folder.
 */
#include "ServerFixture.h"

#include <httplib.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "PostgresCluster.h"

namespace gwnet::test {

namespace {

// Tiers listed out of id order on purpose: the order of the file is the order served.
const char* kTestSettings = R"({
  "timeZone": "+08:00",
  "gameConfigFile": "game-config.json",
  "late": 3,
  "realname": 1,
  "adid": "abc",
  "maxBodyBytes": 4096,
  "maxCashIncreasePerUpdate": 100000,
  "sqliteSynchronous": "FULL",
  "withdrawTiers": [
    {"id": 1, "cash": 30, "logindaylimit": 1, "videonumlimit": 2, "levellimit": 100, "countlimit": 1, "amountlimit": 30},
    {"id": 3, "cash": 50, "logindaylimit": 1, "videonumlimit": 0, "levellimit": 0, "countlimit": 3, "amountlimit": 100},
    {"id": 2, "cash": 100, "logindaylimit": 2, "videonumlimit": 0, "levellimit": 0, "countlimit": 1}
  ],
  "ranks": [
    {"name": "weekScore", "rewards": [
      {"degree": 1, "startIndex": 1, "endIndex": 1, "cash": 5000, "title": "first"},
      {"degree": 2, "startIndex": 2, "endIndex": 3, "cash": 2000, "title": "second and third"}
    ]}
  ],
  "rankRewardValidDays": 7
})";

}  // namespace

std::string StoreName(const ::testing::TestParamInfo<StoreKind>& info) {
  return info.param == StoreKind::Sqlite ? "Sqlite" : "Postgres";
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StoreKind. The 0 fills the index of the parameter info, which StoreName does not read.
void PrintTo(StoreKind kind, std::ostream* os) { *os << StoreName({kind, 0}); }

void ServerFixture::SetUp() {
  // 1. a private folder with the settings and a copy of the sample game configuration
  char pattern[] = "/tmp/gwnet-test-XXXXXX";
  // mkdtemp writes the final name into the array. On failure ASSERT_NE returns from SetUp with
  // _dir still empty, and TearDown then skips the removal.
  ASSERT_NE(mkdtemp(pattern), nullptr);
  _dir = pattern;
  _settingsPath = _dir + "/server-settings.json";
  _gameConfigPath = _dir + "/game-config.json";
  // The temporary stream closes at the end of the statement, so the text is on file before the
  // server opens it.
  std::ofstream(_settingsPath) << kTestSettings;
  // The test settings name this file without a folder, so the copy is placed beside them; a test
  // may change it without touching the sample.
  std::filesystem::copy_file(std::string(GWNET_CONFIG_DIR) + "/game-config.json", _gameConfigPath);
  // 2. a fresh store
  if (GetParam() == StoreKind::Sqlite) {
    _dbUrl = "sqlite:" + _dir + "/gwnet.db";
  } else {
    // Shared starts the cluster on the first call and throws the remembered reason after a failed
    // start. FAIL turns that into a test failure and returns before a server is started without a
    // store.
    try {
      _dbUrl = PostgresCluster::Shared().CreateDatabase();
    } catch (const std::exception& error) {
      FAIL() << "PostgreSQL test cluster unavailable: " << error.what();
    }
  }
  // 3. the server
  ASSERT_NO_THROW(StartServer());
}

void ServerFixture::TearDown() {
  StopServer();
  if (HasFailure()) {
    std::string log = ServerLog();
    // Prints the tail: a log of 10000 bytes is cut from offset 6000. The size test matters because
    // the subtraction is unsigned and would wrap for a shorter log, making substr throw.
    std::cerr << "server log (last 4000 bytes):\n" << log.substr(log.size() > 4000 ? log.size() - 4000 : 0);
  }
  if (!_dir.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(_dir, ignored);
  }
}

void ServerFixture::StartServer(const std::vector<std::string>& extra) {
  std::vector<std::string> args = {"--db", _dbUrl, "--settings", _settingsPath, "--threads", "48", "--db-pool", "12"};
  args.insert(args.end(), extra.begin(), extra.end());
  // The log is opened for appending, so the output of several servers in one test collects in the
  // same file. If Start throws, _server keeps its former value.
  _server = ServerProcess::Start(args, _dir + "/server.log");
}

void ServerFixture::ChangeSettings(const Json& changes) {
  std::ifstream in(_settingsPath);
  Json settings = Json::parse(in);
  // update replaces whole top-level members: a change to "ranks" drops the old list rather than
  // merging into it.
  settings.update(changes);
  std::ofstream(_settingsPath) << settings.dump(2);
  // The restart uses the default arguments; extras given to an earlier StartServer are not carried
  // over.
  StopServer();
  StartServer();
}

void ServerFixture::StopServer(int signal) {
  if (_server) {
    _server->Stop(signal);
    // With _server null, Post must not be called until StartServer has run again.
    _server.reset();
  }
}

ServerProcess::CommandResult ServerFixture::Command(const std::vector<std::string>& args) {
  std::vector<std::string> words = args;
  words.insert(words.end(), {"--db", _dbUrl, "--settings", _settingsPath});
  return ServerProcess::Run(words, _dir);
}

std::string ServerFixture::ServerLog() const {
  std::ifstream in(_dir + "/server.log");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::pair<int, std::string> ServerFixture::Post(const std::string& body, const std::string& path) {
  // A new client per call picks up the current port, which can differ after a restart because the
  // server listens on port 0.
  httplib::Client client("127.0.0.1", _server->Port());
  client.set_read_timeout(30, 0);
  auto result = client.Post(path.c_str(), body, "application/json;charset=utf-8");
  if (!result) {
    // Status 0 cannot be a real HTTP status, so it marks a request that got no answer.
    return {0, "transport error " + httplib::to_string(result.error())};
  }
  return {result->status, result->body};
}

Json ServerFixture::Call(const std::string& action, int64_t playerId, const Json& members) {
  Json request = {{"action", action}, {"playerid", playerId}, {"packagename", "com.nimbo.blocks"},
                  {"version", 100}, {"channel", "default"}};
  for (const auto& [key, value] : members.items()) {
    // Assignment overwrites, so a test can replace an envelope member: passing "version" 99 sends
    // 99 instead of 100.
    request[key] = value;
  }
  auto [status, body] = Post(request.dump());
  // With exceptions off, text that is not JSON gives a discarded value, which the next check
  // reports together with the HTTP status.
  Json answer = Json::parse(body, nullptr, false);
  if (status != 200 || answer.is_discarded()) {
    ADD_FAILURE() << action << ": HTTP " << status << " " << body;
    // ADD_FAILURE does not end the test, so callers still get an object whose "ec" they can read.
    return Json{{"ec", -999}};
  }
  return answer;
}

int64_t ServerFixture::NewPlayer() {
  Json answer = Call("login", 0);
  EXPECT_EQ(answer["ec"], 0) << answer.dump();
  return answer.value("playerid", int64_t(0));
}

Json ServerFixture::PlayerData(int64_t playerId) {
  Json fields = {"nickname", "avatarurl", "totalcash", "videonum", "loginday",
                 "continuousloginday", "totalpay", "withdrawalrecord", "maxlevel", "openid"};
  // "info" is a string that itself holds JSON, hence the dump of the field list.
  Json answer = Call("getPlayerData", playerId, {{"info", fields.dump()}});
  EXPECT_EQ(answer["ec"], 0) << answer.dump();
  return answer.value("data", Json::object());
}

void ServerFixture::Upload(int64_t playerId, const std::string& key, const Json& value) {
  Json answer = Call("updatePlayerData", playerId, {{"info", Json{{key, value}}.dump()}});
  EXPECT_EQ(answer["ec"], 0) << key << ": " << answer.dump();
}

void ServerFixture::Prepare(int64_t playerId, int64_t cash, int videos, int64_t bestScore, const std::string& openId) {
  Upload(playerId, "totalcash", cash);
  Upload(playerId, "maxlevel", bestScore);
  // The count is raised by one event per video, so videos = 2 sends two requests.
  for (int i = 0; i < videos; ++i) {
    EXPECT_EQ(Call("updatePlayerData", playerId, {{"event", "videonum"}})["ec"], 0);
  }
  if (!openId.empty()) {
    EXPECT_EQ(Call("bindWxOpenid", playerId, {{"openid", openId}})["ec"], 0);
  }
}

}  // namespace gwnet::test
