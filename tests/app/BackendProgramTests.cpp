// The real program, headless, against a real gwnet-server on a loopback port: the first start
// makes a player on the server, a prop video watched to its end counts on the server, a passed
// level raises the server's best score, the stand-in's WeChat login binds the open id, and a
// second start on the same data folder is the same player. Then the same program with no
// backend named plays against the gwnet-server it starts itself (and stops when it ends or dies),
// without one when that server cannot start, and with --backend off against none.
//
// Sections
//   1. asking the server itself (a POST from the test, not through the game)
//   2. fixture: the server with a game configuration of the test's own, the program's settings
//   3. the whole round against gwnet-server
//   4. the embedded backend and no backend
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/net/HttpClient.h"
#include "support/GameProcess.h"
#include "support/GwnetServerProcess.h"

namespace {

namespace fs = std::filesystem;
using engine::Json;
using support::GameProcess;

// ---- 1. asking the server itself --------------------------------------------------------------

Json ServerAsk(const std::string& url, Json request) {
  auto& http = engine::HttpClient::Instance();
  std::optional<engine::HttpResponse> got;
  http.Post(url, request.dump(), {{"Content-Type", "application/json"}}, 5,
            [&](const engine::HttpResponse& r) { got = r; });
  for (int i = 0; i < 1000 && !got; ++i) {
    http.WaitForActivity(0.01);
    http.Poll();
  }
  if (!got || !got->ok) return Json();
  auto answer = engine::ParseJson(got->body);
  return answer ? *answer : Json();
}

// The server's record of `playerId`.
Json ServerPlayer(const std::string& url, int playerId) {
  Json request = {{"action", "getPlayerData"}, {"playerid", playerId}, {"packagename", "com.nimbo.blocks"},
                  {"version", 100}, {"channel", "default"},
                  {"info", Json::array({"videonum", "maxlevel", "openid", "loginday"}).dump()}};
  Json answer = ServerAsk(url, request);
  return answer.value("ec", -1) == 0 ? answer["data"] : Json();
}

// Whether something accepts connections on 127.0.0.1:`port`.
bool Listening(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool accepted = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  close(fd);
  return accepted;
}

// Whether the port stops listening within `seconds`.
bool StopsListening(int port, double seconds) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (Listening(port) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return !Listening(port);
}

int PortOf(const std::string& url) { return std::atoi(url.substr(url.rfind(':') + 1).c_str()); }

// ---- 2. fixture -------------------------------------------------------------------------------

class BackendProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/nimbo-backend-run-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    dataDir = dir + "/data";
    settingsDir = dir + "/settings";
    fs::create_directories(dataDir);
    fs::create_directories(dir + "/server");
    fs::copy(fs::path(NIMBO_SOURCE_ASSETS) / "settings", settingsDir, fs::copy_options::recursive);
    // The tutorial is done and no refresh is in stock, so the refresh button asks for a video.
    Json user = Read(settingsDir + "/UserDataDefault.json");
    user["isFinishTutorial"] = true;
    user["refresh"] = 0;
    Write(settingsDir + "/UserDataDefault.json", user);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir);
  }

  // The server's settings with a game configuration whose first level is passed by any score
  // (the game takes the server's configuration at every start).
  std::string ServerSettings() {
    const fs::path shipped = GWNET_SERVER_SETTINGS;
    Json settings = Read(shipped.string());
    fs::path config = shipped.parent_path() / settings["gameConfigFile"].get<std::string>();
    Json game = Read(config.string());
    game["levelConfigs"][0]["targetScore"] = 10;
    // No reward popup over the board: this round is about the backend's records.
    game["redConfig"]["startRedSwitch"] = false;
    game["redConfig"]["levelRedSwitch"] = false;
    game["openComment"] = false;
    Write(dir + "/server/game-config.json", game);
    settings["gameConfigFile"] = dir + "/server/game-config.json";
    Write(dir + "/server/settings.json", settings);
    return dir + "/server/settings.json";
  }

  std::unique_ptr<GameProcess> Start(const std::vector<std::string>& backend,
                                     const std::string& program = NIMBO_GAME_BINARY) {
    std::vector<std::string> args = {program, "--headless", "--seed", "11", "--data-dir", dataDir,
                                     "--settings-dir", settingsDir, "--script", "-"};
    args.insert(args.end(), backend.begin(), backend.end());
    return std::make_unique<GameProcess>(args, dir + "/stderr-" + std::to_string(++runs) + ".txt");
  }

  Json Cmd(GameProcess& p, const Json& c) {
    Json r = p.Send(c);
    EXPECT_EQ(r.value("ok", false), true) << c.dump() << " -> " << r.dump();
    return r;
  }
  Json Section(GameProcess& p, const char* name) { return Cmd(p, {{"cmd", "dump"}})["dump"][name]; }
  void Wait(GameProcess& p, double seconds) { Cmd(p, {{"cmd", "wait"}, {"seconds", seconds}}); }
  bool WaitFor(GameProcess& p, const std::string& path, const Json& equals, double timeout = 30) {
    Json r = p.Send({{"cmd", "waitUntil"}, {"path", path}, {"equals", equals}, {"timeout", timeout}});
    EXPECT_EQ(r.value("ok", false), true) << path << " -> " << r.dump();
    return r.value("ok", false);
  }
  // The backend section once at least `atLeastSent` requests went and none waits for its answer.
  // Headless frames run as fast as they can, so the server gets wall time between looks.
  Json BackendSettled(GameProcess& p, int atLeastSent) {
    Json b;
    for (int i = 0; i < 500; ++i) {
      Wait(p, 0.05);
      usleep(20000);
      b = Section(p, "backend");
      if (b.value("sent", 0) >= atLeastSent && b.value("inFlight", 1) == 0) break;
    }
    return b;
  }
  void Press(GameProcess& p, const std::string& handler) { Cmd(p, {{"cmd", "tapButton"}, {"handler", handler}}); }

  static Json Read(const std::string& path) {
    std::ifstream in(path);
    auto j = engine::ParseJson(std::string(std::istreambuf_iterator<char>(in), {}));
    EXPECT_TRUE(j.has_value()) << path;
    return j ? *j : Json();
  }
  static void Write(const std::string& path, const Json& j) { std::ofstream(path) << j.dump(2); }

  std::string dir, dataDir, settingsDir;
  int runs = 0;
};

// The cell of some group of two or more in a dumped board (rows from the top), or none.
std::optional<std::pair<int, int>> AGroupCell(const Json& board) {
  for (size_t y = 0; y < board.size(); ++y)
    for (size_t x = 0; x < board[y].size(); ++x) {
      int c = board[y][x].get<int>();
      if (c < 0) continue;
      bool right = x + 1 < board[y].size() && board[y][x + 1].get<int>() == c;
      bool below = y + 1 < board.size() && board[y + 1][x].get<int>() == c;
      if (right || below) return std::make_pair(static_cast<int>(x), static_cast<int>(y));
    }
  return std::nullopt;
}

// ---- 3. the whole round against gwnet-server --------------------------------------------------

TEST_F(BackendProgramTest, PlayerVideoLevelAndWeChatReachTheServerAndTheSecondStartIsTheSamePlayer) {
  testsupport::GwnetServerProcess server(dir + "/server", ServerSettings());
  ASSERT_TRUE(server.Running()) << dir << "/server/gwnet.log";

  // 1. First start: a new player on the server.
  auto game = Start({"--backend", server.Url()});
  Json backend = BackendSettled(*game, 4);
  EXPECT_EQ(backend["address"], server.Url());
  EXPECT_EQ(backend["embedded"], false);
  const int playerId = backend.value("playerId", 0);
  ASSERT_GT(playerId, 0) << backend.dump();
  EXPECT_EQ(backend["failed"], 0) << backend.dump();
  ASSERT_TRUE(ServerPlayer(server.Url(), playerId).is_object());

  // 2. The stand-in's WeChat login on the menu binds its open id.
  Press(*game, "OnLoginClick");
  Cmd(*game, {{"cmd", "confirmLogin"}});
  backend = BackendSettled(*game, backend["sent"].get<int>() + 1);
  EXPECT_EQ(backend["wechatBound"], true);
  const std::string openId = ServerPlayer(server.Url(), playerId).value("openid", "");
  EXPECT_FALSE(openId.empty());

  // 3. A prop video watched to its end: one more video on the server.
  Press(*game, "OnStartGameClick");
  ASSERT_TRUE(WaitFor(*game, "game.status", "PLAYING"));
  ASSERT_TRUE(WaitFor(*game, "game.isAllBlockReady", true));
  Cmd(*game, {{"cmd", "tapProp"}, {"prop", "REFRESH"}});
  Wait(*game, 0.2);
  Cmd(*game, {{"cmd", "watchVideo"}});
  Wait(*game, 0.5);
  backend = BackendSettled(*game, backend["sent"].get<int>() + 1);
  EXPECT_EQ(ServerPlayer(server.Url(), playerId).value("videonum", -1), 1);

  // 4. A passed level: the best score goes up to the server.
  Json g = Section(*game, "game");
  for (int taps = 0; taps < 60 && g["status"] == "PLAYING"; ++taps) {
    auto cell = AGroupCell(g["board"]);
    if (!cell) break;
    game->Send({{"cmd", "tapCell"}, {"x", cell->first}, {"y", cell->second}});
    WaitFor(*game, "game.isMatching", false);
    Wait(*game, 0.6);
    g = Section(*game, "game");
  }
  ASSERT_TRUE(WaitFor(*game, "game.status", "LEVEL_PASS", 60));
  const int bestScore = Section(*game, "game").value("bestScore", 0);
  EXPECT_GT(bestScore, 0);
  BackendSettled(*game, backend["sent"].get<int>() + 1);
  EXPECT_EQ(ServerPlayer(server.Url(), playerId).value("maxlevel", -1), bestScore);
  EXPECT_EQ(game->Finish(), 0);

  // 5. Second start on the same data folder: the same player, whose best score comes back.
  game = Start({"--backend", server.Url()});
  backend = BackendSettled(*game, 4);
  EXPECT_EQ(backend["playerId"], playerId);
  EXPECT_EQ(ServerPlayer(server.Url(), playerId).value("openid", ""), openId);
  EXPECT_EQ(game->Finish(), 0);
}

// ---- 4. the embedded backend and no backend ---------------------------------------------------

TEST_F(BackendProgramTest, WithoutABackendNamedTheGameStartsItsOwnAndWithOffItHasNone) {
  auto game = Start({});
  Json backend = BackendSettled(*game, 4);
  EXPECT_EQ(backend["embedded"], true);
  const std::string address = backend["address"].get<std::string>();
  EXPECT_EQ(address.rfind("http://127.0.0.1:", 0), 0u) << backend.dump();
  EXPECT_GT(backend.value("playerId", 0), 0) << backend.dump();
  EXPECT_EQ(backend["failed"], 0) << backend.dump();
  EXPECT_TRUE(Listening(PortOf(address)));
  EXPECT_EQ(game->Finish(), 0);
  EXPECT_FALSE(Listening(PortOf(address))) << "the game's server outlived the game";
  EXPECT_TRUE(fs::exists(dataDir + "/backend.db"));

  // A game that dies takes its server with it; the next start is the same player.
  const int playerId = backend.value("playerId", 0);
  game = Start({});
  backend = BackendSettled(*game, 4);
  EXPECT_EQ(backend.value("playerId", 0), playerId);
  const int port = PortOf(backend["address"].get<std::string>());
  game.reset();  // killed, not quit
  EXPECT_TRUE(StopsListening(port, 5)) << "the server outlived the killed game";

  game = Start({"--backend", "off"});
  backend = BackendSettled(*game, 4);
  EXPECT_EQ(backend["address"], "");
  EXPECT_EQ(backend["embedded"], false);
  EXPECT_EQ(backend["failed"], backend["sent"]);
  EXPECT_NE(backend["lastResult"].get<std::string>().find("no backend"), std::string::npos);
  // The game plays on.
  Press(*game, "OnStartGameClick");
  EXPECT_TRUE(WaitFor(*game, "game.status", "PLAYING"));
  EXPECT_EQ(game->Finish(), 0);
}

// The server beside the game's program is the one it starts; one that cannot start leaves the
// game without a backend, which plays on.
TEST_F(BackendProgramTest, WhenItsServerCannotStartTheGamePlaysWithoutABackend) {
  const fs::path bin = dir + "/bin";
  fs::create_directories(bin);
  std::error_code linked;
  fs::create_hard_link(NIMBO_GAME_BINARY, bin / "nimbo-blocks", linked);
  if (linked) fs::copy_file(NIMBO_GAME_BINARY, bin / "nimbo-blocks");
  std::ofstream(bin / "gwnet-server") << "#!/bin/sh\necho 'gwnet-server: the store is read-only' >&2\nexit 3\n";
  fs::permissions(bin / "gwnet-server", fs::perms::owner_all);

  auto game = Start({}, (bin / "nimbo-blocks").string());
  Json backend = BackendSettled(*game, 4);
  EXPECT_EQ(backend["address"], "");
  EXPECT_EQ(backend["embedded"], false);
  EXPECT_EQ(backend["pending"], false);
  EXPECT_EQ(backend["failed"], backend["sent"]);
  Press(*game, "OnStartGameClick");
  EXPECT_TRUE(WaitFor(*game, "game.status", "PLAYING"));
  EXPECT_EQ(game->Finish(), 0);
  std::ifstream log(dir + "/stderr-1.txt");
  const std::string said(std::istreambuf_iterator<char>(log), {});
  EXPECT_NE(said.find("the built-in backend did not start (gwnet-server exited with 3)"), std::string::npos) << said;
}

}  // namespace
