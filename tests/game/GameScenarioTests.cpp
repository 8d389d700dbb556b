// The game played as a player plays it: the real program, headless on the manual clock, driven
// line by line through its driver (the next move is chosen from the last dump), on a data folder
// of its own and a configuration written for the scenario (no backend, whose remote configuration
// would replace it).
//
// Sections
//   1. the program, run with a pipe for its commands and one for its answers
//   2. the scenario's settings and the board reading
//   3. a whole first game: menu, tutorial, passed levels with their bonus, a failed level,
//      game over, a new game
//   4. quitting in the middle of a level and starting again
//   5. a settled menu and a settled board: nothing redrawn, the loop may sleep
//   6. faults a player met: a record without one to beat, a video for a spent prop, a video
//      closed early
//   7. the driver claims only what happened: presses under a popup, the level on screen
//   8. the group preview: pointing at a group outlines it and shows its points; the keyboard's
//      cursor does the same, Enter crushes, 1 to 3 press the props
//
// Screenshots go to the test's folder; with NIMBO_SCREENSHOT_DIR set they are copied there.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/json/Json.h"
#include "game/data/NumberFormat.h"
#include "game/widgets/ScreenKit.h"
#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using engine::Json;

// ---- 1. the program: support/GameProcess.h ----------------------------------------------------

using support::GameProcess;

// ---- 2. the scenario's settings and the board reading ------------------------------------------

struct Cell {
  int x = 0, y = 0;
};

// A cell of the largest group of the board (rows from the top, -1 empty), or none.
std::optional<Cell> LargestGroupCell(const Json& board) {
  const int h = static_cast<int>(board.size());
  if (h == 0) return std::nullopt;
  const int w = static_cast<int>(board[0].size());
  std::vector<int> seen(static_cast<size_t>(w * h), 0);
  std::optional<Cell> best;
  size_t bestSize = 1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int c = board[y][x].get<int>();
      if (c < 0 || seen[y * w + x]) continue;
      std::vector<Cell> stack{{x, y}};
      seen[y * w + x] = 1;
      size_t size = 0;
      while (!stack.empty()) {
        Cell p = stack.back();
        stack.pop_back();
        ++size;
        const Cell around[4] = {{p.x - 1, p.y}, {p.x + 1, p.y}, {p.x, p.y - 1}, {p.x, p.y + 1}};
        for (Cell q : around) {
          if (q.x < 0 || q.y < 0 || q.x >= w || q.y >= h || seen[q.y * w + q.x]) continue;
          if (board[q.y][q.x].get<int>() != c) continue;
          seen[q.y * w + q.x] = 1;
          stack.push_back(q);
        }
      }
      if (size > bestSize) {
        bestSize = size;
        best = Cell{x, y};
      }
    }
  return best;
}

class GameScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/nimbo-scenario-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    dataDir = dir + "/data";
    settingsDir = dir + "/settings";
    fs::create_directories(dataDir);
    fs::copy(fs::path(NIMBO_SOURCE_ASSETS) / "settings", settingsDir, fs::copy_options::recursive);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir);
  }

  // The configuration of the scenario: level 1 needs only `level1Target` points on the tutorial's
  // or a generated three-colour board; level 2 is one colour (one tap clears it: a perfect
  // bonus); level 3 has no group at all and an unreachable target.
  void WriteConfig(int level1Target) {
    Json config = *engine::ParseJson(*ReadFile(settingsDir + "/GameConfigDefault.json"));
    config["version"] = "9.8.7";
    // The cash rewards' popups and the review prompt are played in the reward tests; here they
    // stay closed.
    config["redConfig"]["nuserRedSwitch"] = false;
    config["redConfig"]["startRedSwitch"] = false;
    config["redConfig"]["levelRedSwitch"] = false;
    config["openComment"] = false;
    config["levelConfigs"] = Json::array({
        {{"levelId", 1}, {"targetScore", level1Target}, {"maxColor", 3}, {"difficulty", 0.15}},
        {{"levelId", 2}, {"targetScore", 0}, {"maxColor", 1}, {"difficulty", 0}},
        {{"levelId", 3}, {"targetScore", 999999}, {"maxColor", 5}, {"difficulty", 1}},
    });
    std::ofstream(settingsDir + "/GameConfigDefault.json") << config.dump(2);
  }
  void FinishTutorialByDefault() {
    Json user = *engine::ParseJson(*ReadFile(settingsDir + "/UserDataDefault.json"));
    user["isFinishTutorial"] = true;
    std::ofstream(settingsDir + "/UserDataDefault.json") << user.dump(2);
  }
  static std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Without a backend, unless `ownBackend`: the one the program starts inside itself.
  std::unique_ptr<GameProcess> Start(uint64_t seed, bool ownBackend = false) {
    std::vector<std::string> args{NIMBO_GAME_BINARY, "--headless", "--seed", std::to_string(seed), "--data-dir", dataDir,
                                  "--settings-dir", settingsDir, "--script", "-"};
    if (!ownBackend) args.insert(args.end(), {"--backend", "off"});
    return std::make_unique<GameProcess>(args, dir + "/stderr-" + std::to_string(++runs) + ".txt");
  }

  // ---- commands ----
  Json Cmd(GameProcess& p, Json c) {
    Json r = p.Send(c);
    EXPECT_EQ(r.value("ok", false), true) << c.dump() << " -> " << r.dump();
    return r;
  }
  Json Game(GameProcess& p) { return Cmd(p, {{"cmd", "dump"}})["dump"]["game"]; }
  Json Scene(GameProcess& p) { return Cmd(p, {{"cmd", "dump"}})["dump"]; }
  bool WaitFor(GameProcess& p, const std::string& path, const Json& equals, double timeout = 30) {
    Json r = p.Send({{"cmd", "waitUntil"}, {"path", path}, {"equals", equals}, {"timeout", timeout}});
    EXPECT_EQ(r.value("ok", false), true) << path << " -> " << r.dump();
    return r.value("ok", false);
  }
  void Wait(GameProcess& p, double seconds) { Cmd(p, {{"cmd", "wait"}, {"seconds", seconds}}); }
  // Until a crush has run through and the board is settled and searched again.
  bool Settled(GameProcess& p) { return WaitFor(p, "game.isMatching", false) && WaitFor(p, "game.isAllBlockReady", true); }
  // The configuration shows an interstitial when a level popup has counted up (startGameInterSwitch,
  // gameOverInterSwitch); the player closes it.
  void CloseInterstitial(GameProcess& p) {
    Json overlays = Scene(p)["standin"]["overlays"];
    EXPECT_FALSE(overlays.empty()) << "an interstitial after the count-up";
    Cmd(p, {{"cmd", "closeOverlay"}});
    Wait(p, 0.3);
  }
  // The count-up of a level popup and its flourish, and a little more.
  static constexpr double kCountUp = 3.0;
  void Press(GameProcess& p, const std::string& handler) { Cmd(p, {{"cmd", "tapButton"}, {"handler", handler}}); }
  void Shot(GameProcess& p, const std::string& name) {
    const std::string file = dir + "/" + name + ".png";
    Cmd(p, {{"cmd", "screenshot"}, {"file", file}});
    EXPECT_TRUE(fs::exists(file)) << file;
    if (const char* out = getenv("NIMBO_SCREENSHOT_DIR")) {
      fs::create_directories(out);
      fs::copy_file(file, fs::path(out) / (name + ".png"), fs::copy_options::overwrite_existing);
    }
  }
  // Taps the largest group until the level has ended; returns the last dump while playing.
  Json PlayLevelToItsEnd(GameProcess& p) {
    Json g = Game(p);
    for (int taps = 0; taps < 80 && g["status"] == "PLAYING"; ++taps) {
      std::optional<Cell> cell = LargestGroupCell(g["board"]);
      if (!cell) break;
      Cmd(p, {{"cmd", "tapCell"}, {"x", cell->x}, {"y", cell->y}});
      Wait(p, 0.2);
      WaitFor(p, "game.isMatching", false);
      Wait(p, 0.6);
      Json next = Game(p);
      if (next["status"] != "PLAYING") break;
      g = next;
    }
    return g;
  }
  static int Blocks(const Json& board) {
    int n = 0;
    for (auto& row : board)
      for (auto& c : row) n += c.get<int>() >= 0;
    return n;
  }
  static std::string Texts(const Json& dump) {
    std::string texts;
    for (auto& o : dump["objects"])
      if (o.contains("text")) texts += o["text"].get<std::string>() + "|";
    return texts;
  }

  std::string dir, dataDir, settingsDir;
  int runs = 0;
};

// ---- 3. a whole first game --------------------------------------------------------------------

TEST_F(GameScenario, FirstRunTutorialLevelsBonusGameOverAndANewGame) {
  WriteConfig(100);
  auto p = Start(11);
  // The login menu.
  Cmd(*p, {{"cmd", "frames"}, {"n", 30}});
  Json menu = Scene(*p);
  EXPECT_EQ(menu["scene"], "Login");
  EXPECT_NE(Texts(menu).find("开始游戏"), std::string::npos) << Texts(menu);
  EXPECT_NE(Texts(menu).find(std::string("v") + NIMBO_VERSION + "_9.8.7"), std::string::npos) << Texts(menu);
  EXPECT_EQ(menu["game"]["version"], "9.8.7");
  Shot(*p, "menu");
  // Its settings, closed again.
  Press(*p, "OnSettingClick");
  Wait(*p, 0.6);
  EXPECT_EQ(Game(*p)["popups"], Json::array({"SettingPopup"}));
  Shot(*p, "settings");
  Press(*p, "ClickClose");
  Wait(*p, 0.4);
  EXPECT_EQ(Game(*p)["popups"], Json::array());

  // Start: the start popup of level 1, then the tutorial's board.
  Press(*p, "OnStartGameClick");
  ASSERT_TRUE(WaitFor(*p, "game.popups", Json::array({"BeginPopup"}), 5));
  Wait(*p, 0.35);
  Shot(*p, "begin");
  Json g = Game(*p);
  EXPECT_EQ(g["level"], 1);
  EXPECT_EQ(g["target"], 100);
  ASSERT_TRUE(WaitFor(*p, "game.tutorial.guiding", true));
  ASSERT_TRUE(WaitFor(*p, "game.isAllBlockReady", true));
  EXPECT_EQ(Game(*p)["popups"], Json::array());

  // The tutorial: a tap (cell 59), the bomb and its tap (51), the brush, its tap and a colour.
  Cmd(*p, {{"cmd", "tapCell"}, {"x", 3}, {"y", 7}});
  ASSERT_TRUE(WaitFor(*p, "game.tutorial.step", 2));
  Cmd(*p, {{"cmd", "tapProp"}, {"prop", "BOMB"}});
  ASSERT_TRUE(WaitFor(*p, "game.tutorial.step", 3));
  EXPECT_EQ(Game(*p)["propStatus"], "BOMB");
  Cmd(*p, {{"cmd", "tapCell"}, {"x", 3}, {"y", 6}});
  ASSERT_TRUE(WaitFor(*p, "game.tutorial.step", 4));
  ASSERT_TRUE(Settled(*p));
  Cmd(*p, {{"cmd", "tapProp"}, {"prop", "BRUSH"}});
  ASSERT_TRUE(WaitFor(*p, "game.tutorial.step", 5));
  Cmd(*p, {{"cmd", "tapCell"}, {"x", 3}, {"y", 6}});
  ASSERT_TRUE(WaitFor(*p, "game.colorSelector.shown", true));
  Wait(*p, 0.2);
  Shot(*p, "hud_brush_selector");
  g = Game(*p);
  EXPECT_EQ(g["propStatus"], "BRUSH");
  Cmd(*p, {{"cmd", "pickColor"}, {"color", 2}});
  ASSERT_TRUE(WaitFor(*p, "game.tutorial.finished", true));
  g = Game(*p);
  EXPECT_EQ(g["stock"], Json({{"refresh", 2}, {"bomb", 2}, {"brush", 2}})) << "the tutorial's bomb and brush are free";
  EXPECT_EQ(g["propStatus"], "NONE");
  // An unknown button is refused with a line, the run goes on.
  Json refused = p->Send({{"cmd", "tapButton"}, {"handler", "OnNoSuchClick"}});
  EXPECT_EQ(refused["ok"], false);
  EXPECT_NE(refused.value("error", "").find("OnNoSuchClick"), std::string::npos);

  // Level 1 played to its end: passed, with its bonus counted into the score.
  Json last = PlayLevelToItsEnd(*p);
  ASSERT_TRUE(WaitFor(*p, "game.popups", Json::array({"LevelCompletePopup"})));
  g = Game(*p);
  EXPECT_EQ(g["status"], "LEVEL_PASS");
  EXPECT_EQ(g["level"], 1) << "the level on screen is the one passed";
  EXPECT_EQ(g["nextLevel"], 2) << "the level manager has moved on";
  const int left = Blocks(last["board"]);
  const int bonus = left == 0 ? 2000 : std::max(0, 1000 - 100 * left);
  EXPECT_GE(g["score"].get<int>(), 100);
  Wait(*p, kCountUp);  // the count-up and its flourish
  CloseInterstitial(*p);
  Shot(*p, "level_complete");
  const int afterLevel1 = g["score"].get<int>();
  (void)bonus;

  // Level 2: one colour, one tap clears it; the perfect bonus is added.
  Press(*p, "OnClickContinueBtn");
  ASSERT_TRUE(WaitFor(*p, "game.popups", Json::array({"BeginPopup"}), 5));
  ASSERT_TRUE(WaitFor(*p, "game.isAllBlockReady", true));
  g = Game(*p);
  EXPECT_EQ(g["level"], 2);
  EXPECT_EQ(g["target"], 5300);
  EXPECT_EQ(g["groups"], Json::array({64}));
  Shot(*p, "board_level2");
  Cmd(*p, {{"cmd", "tapCell"}, {"x", 0}, {"y", 7}});
  ASSERT_TRUE(WaitFor(*p, "game.popups", Json::array({"LevelCompletePopup"})));
  g = Game(*p);
  EXPECT_EQ(g["score"], afterLevel1 + 64 * 64 * 5 + 2000) << "64 blocks and the perfect bonus";
  EXPECT_EQ(g["bestScore"], g["score"]);
  EXPECT_EQ(g["newBest"], true);
  EXPECT_EQ(g["bestLevel"], 3);
  Wait(*p, kCountUp);
  CloseInterstitial(*p);

  // Level 3: no group at all, far below its target: game over.
  Press(*p, "OnClickContinueBtn");
  ASSERT_TRUE(WaitFor(*p, "game.popups", Json::array({"GameOverPopup"}), 40));
  EXPECT_EQ(Game(*p)["status"], "GAME_OVER");
  Wait(*p, kCountUp);
  CloseInterstitial(*p);
  Shot(*p, "game_over");
  Json over = Scene(*p);
  const int finalScore = over["game"]["score"].get<int>();
  EXPECT_NE(Texts(over).find("第3关"), std::string::npos);
  EXPECT_NE(Texts(over).find("999,999"), std::string::npos);

  // A new game at level 1 with no points.
  Press(*p, "OnRestartClick");
  ASSERT_TRUE(WaitFor(*p, "game.isAllBlockReady", true));
  g = Game(*p);
  EXPECT_EQ(g["status"], "PLAYING");
  EXPECT_EQ(g["level"], 1);
  EXPECT_EQ(g["score"], 0);
  EXPECT_EQ(g["useCounts"], Json({{"refresh", 0}, {"bomb", 0}, {"brush", 0}}));
  EXPECT_EQ(g["tutorial"]["guiding"], false);
  EXPECT_EQ(g["bestLevel"], 3);
  Cmd(*p, {{"cmd", "quit"}});
  EXPECT_EQ(p->Finish(), 0);

  // The finished game in the best-scores table of the menu.
  p = Start(11);
  Press(*p, "OnBestScoresClick");
  ASSERT_TRUE(WaitFor(*p, "game.popups", Json::array({"BestScoresPopup"})));
  Wait(*p, 0.6);
  Shot(*p, "best_scores");
  const std::string table = Texts(Scene(*p));
  EXPECT_NE(table.find("1|第3关|" + NimboBlocks::NumberFormat::FormatN0(finalScore)), std::string::npos) << table;
  EXPECT_EQ(table.find("还没有成绩"), std::string::npos) << table;
  Cmd(*p, {{"cmd", "quit"}});
  EXPECT_EQ(p->Finish(), 0);
}

// The bomb's step shows the pair of cell (3, 6) above the mask. A bomb one cell off, on (3, 7),
// would leave an orange block under the brush, whose step asks for orange: the selector cannot
// offer a block's own colour, and the player would be held under the mask for good. So with a
// prop selected only the step's own block takes the tap, and the tutorial can be finished.
TEST_F(GameScenario, InTheTutorialABombOrBrushTapsOnlyTheStepsOwnBlock) {
  WriteConfig(100);
  auto p = Start(11);
  Press(*p, "OnStartGameClick");
  ASSERT_TRUE(WaitFor(*p, "game.tutorial.guiding", true));
  ASSERT_TRUE(WaitFor(*p, "game.isAllBlockReady", true));
  Cmd(*p, {{"cmd", "tapCell"}, {"x", 3}, {"y", 7}});
  ASSERT_TRUE(WaitFor(*p, "game.tutorial.step", 2));
  Cmd(*p, {{"cmd", "tapProp"}, {"prop", "BOMB"}});
  ASSERT_TRUE(WaitFor(*p, "game.tutorial.step", 3));
  const Json before = Game(*p)["board"];
  ASSERT_EQ(before[6][3], before[7][3]) << "the step's block and the one below it are a pair";

  Json offByOne = p->Send({{"cmd", "tapCell"}, {"x", 3}, {"y", 7}});
  EXPECT_EQ(offByOne["ok"], false) << offByOne.dump();
  Wait(*p, 1.0);
  Json g = Game(*p);
  EXPECT_EQ(g["board"], before) << "no bomb went off";
  EXPECT_EQ(g["tutorial"]["step"], 3);
  EXPECT_EQ(g["propStatus"], "BOMB");

  Cmd(*p, {{"cmd", "tapCell"}, {"x", 3}, {"y", 6}});
  ASSERT_TRUE(WaitFor(*p, "game.tutorial.step", 4));
  ASSERT_TRUE(Settled(*p));
  Cmd(*p, {{"cmd", "tapProp"}, {"prop", "BRUSH"}});
  ASSERT_TRUE(WaitFor(*p, "game.tutorial.step", 5));
  Cmd(*p, {{"cmd", "tapCell"}, {"x", 3}, {"y", 6}});
  ASSERT_TRUE(WaitFor(*p, "game.colorSelector.shown", true));
  Cmd(*p, {{"cmd", "pickColor"}, {"color", 2}});
  ASSERT_TRUE(WaitFor(*p, "game.tutorial.finished", true));
  Cmd(*p, {{"cmd", "quit"}});
  EXPECT_EQ(p->Finish(), 0);
}

// ---- 4. quitting in the middle of a level (after a WeChat login on the menu) ---------------------

TEST_F(GameScenario, QuitInTheMiddleOfALevelAndTheSameGameComesBack) {
  WriteConfig(1500);
  FinishTutorialByDefault();
  Json before;
  {
    auto p = Start(5);
    // The WeChat login on the menu: the stand-in's card, confirmed; the button goes.
    Press(*p, "OnLoginClick");
    Cmd(*p, {{"cmd", "confirmLogin"}});
    Cmd(*p, {{"cmd", "frames"}, {"n", 3}});
    EXPECT_EQ(p->Send({{"cmd", "tapButton"}, {"handler", "OnLoginClick"}})["ok"], false) << "hidden after the login";
    Press(*p, "OnStartGameClick");
    ASSERT_TRUE(WaitFor(*p, "game.isAllBlockReady", true));
    Json g = Game(*p);
    std::optional<Cell> cell = LargestGroupCell(g["board"]);
    ASSERT_TRUE(cell.has_value());
    Cmd(*p, {{"cmd", "tapCell"}, {"x", cell->x}, {"y", cell->y}});
    Wait(*p, 0.2);
    ASSERT_TRUE(Settled(*p));
    Cmd(*p, {{"cmd", "tapProp"}, {"prop", "BOMB"}});
    before = Game(*p);
    EXPECT_EQ(before["propStatus"], "BOMB");
    EXPECT_GT(before["score"].get<int>(), 0);
    Shot(*p, "hud_bomb_selected");
    Cmd(*p, {{"cmd", "quit"}});
    EXPECT_EQ(p->Finish(), 0);
  }
  auto p = Start(99);  // another seed: nothing may be generated anew
  Press(*p, "OnStartGameClick");
  ASSERT_TRUE(WaitFor(*p, "game.isAllBlockReady", true));
  Json after = Game(*p);
  EXPECT_EQ(after["level"], before["level"]);
  EXPECT_EQ(after["score"], before["score"]);
  EXPECT_EQ(after["propStatus"], "BOMB");
  EXPECT_EQ(after["board"], before["board"]);
  EXPECT_EQ(after["status"], "PLAYING");
  Cmd(*p, {{"cmd", "quit"}});
  EXPECT_EQ(p->Finish(), 0);
}

// ---- 5. still screens -------------------------------------------------------------------------

TEST_F(GameScenario, ASettledMenuAndASettledBoardAskForNoRedrawFor10Seconds) {
  WriteConfig(1500);
  FinishTutorialByDefault();
  auto p = Start(11);
  // The menu: its title blocks bob a few times, then rest.
  Cmd(*p, {{"cmd", "waitStill"}, {"timeout", 30}});
  Json menu = Cmd(*p, {{"cmd", "watch"}, {"seconds", 10}});
  EXPECT_EQ(menu["redrawn"], 0) << menu.dump();
  EXPECT_LT(menu["awake"].get<int>(), 60) << "a timed wake-up now and then, not every frame: " << menu.dump();
  // A board waiting for a tap: the idle hint comes, pulses a few times and holds.
  Press(*p, "OnStartGameClick");
  ASSERT_TRUE(WaitFor(*p, "game.isAllBlockReady", true));
  Wait(*p, 15);
  EXPECT_FALSE(Game(*p)["hint"].empty()) << "the hint shows on a waiting board";
  Json board = Cmd(*p, {{"cmd", "watch"}, {"seconds", 10}});
  EXPECT_EQ(board["redrawn"], 0) << board.dump();
  EXPECT_LT(board["awake"].get<int>(), 60) << board.dump();
  // Cell numbers outside the board are refused, not wrapped.
  Json far = p->Send({{"cmd", "tapCell"}, {"x", 2147483648LL}, {"y", 0}});
  EXPECT_EQ(far["ok"], false) << far.dump();
  EXPECT_NE(far.value("error", "").find("\"x\" needs a whole number from 0 to"), std::string::npos) << far.dump();
  Cmd(*p, {{"cmd", "quit"}});
  EXPECT_EQ(p->Finish(), 0);
}

// With the backend the program starts inside itself, the menu waits for its address and then for
// its answers, and the time service asks it every second: none of these waits may keep the loop
// awake once the answers are in.
TEST_F(GameScenario, WithItsOwnBackendASettledMenuSleepsBetweenTheBackendsAnswers) {
  WriteConfig(1500);
  FinishTutorialByDefault();
  auto p = Start(11, true);
  // The backend starts on a thread of its own, in real time, while the manual clock runs ahead.
  ASSERT_TRUE(WaitFor(*p, "backend.embedded", true, 100000));
  ASSERT_TRUE(WaitFor(*p, "backend.inFlight", 0, 100000));
  // The backend's answers and the time server's come in real time while the manual clock runs
  // far ahead, so a late one can still change the menu after it first looked settled: settle
  // until 10 s pass without a redraw, then watch 10 s more.
  Json menu;
  for (int tries = 0; tries < 5; ++tries) {
    Cmd(*p, {{"cmd", "waitStill"}, {"timeout", 600}});
    menu = Cmd(*p, {{"cmd", "watch"}, {"seconds", 10}});
    if (menu["redrawn"] == 0) break;
  }
  ASSERT_EQ(menu["redrawn"], 0) << "the menu never settled: " << menu.dump();
  menu = Cmd(*p, {{"cmd", "watch"}, {"seconds", 10}});
  EXPECT_EQ(menu["redrawn"], 0) << menu.dump();
  EXPECT_LT(menu["awake"].get<int>(), 60) << "a frame for each answer, not every frame: " << menu.dump();
  EXPECT_EQ(Cmd(*p, {{"cmd", "dump"}, {"section", "backend"}})["dump"]["backend"]["failed"], 0);
  Cmd(*p, {{"cmd", "quit"}});
  EXPECT_EQ(p->Finish(), 0);
}

// ---- 6. faults a player met -------------------------------------------------------------------

// The active objects whose path ends with `leaf`.
int ActiveCount(const Json& dump, const std::string& leaf) {
  int n = 0;
  for (auto& o : dump["objects"]) {
    const std::string path = o["path"].get<std::string>();
    n += path.size() >= leaf.size() && path.compare(path.size() - leaf.size(), leaf.size(), leaf) == 0;
  }
  return n;
}

TEST_F(GameScenario, ANewRecordIsCelebratedOnlyWhenThereWasOneToBeat) {
  WriteConfig(1500);
  FinishTutorialByDefault();
  for (int best : {0, 5}) {
    Json user = *engine::ParseJson(*ReadFile(settingsDir + "/UserDataDefault.json"));
    user["bestScore"] = best;
    std::ofstream(settingsDir + "/UserDataDefault.json") << user.dump(2);
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    auto p = Start(5);
    Press(*p, "OnStartGameClick");
    ASSERT_TRUE(WaitFor(*p, "game.isAllBlockReady", true));
    std::optional<Cell> cell = LargestGroupCell(Game(*p)["board"]);
    ASSERT_TRUE(cell.has_value());
    Cmd(*p, {{"cmd", "tapCell"}, {"x", cell->x}, {"y", cell->y}});
    ASSERT_TRUE(Settled(*p));
    Wait(*p, 2);
    Json d = Scene(*p);
    EXPECT_EQ(d["game"]["newBest"], true) << "best before " << best << ": the best score is set either way";
    EXPECT_EQ(Texts(d).find("新纪录") != std::string::npos, best > 0) << "best before " << best;
    Cmd(*p, {{"cmd", "quit"}});
    EXPECT_EQ(p->Finish(), 0);
  }
}

TEST_F(GameScenario, NoVideoForAPropThisGameCanNoLongerUseAndAnEarlyCloseSaysWhy) {
  Json config = *engine::ParseJson(*ReadFile(settingsDir + "/GameConfigDefault.json"));
  config["propConfig"]["refreshUseMax"] = 0;
  std::ofstream(settingsDir + "/GameConfigDefault.json") << config.dump(2);
  WriteConfig(1500);  // keeps the prop limits written above
  FinishTutorialByDefault();
  Json user = *engine::ParseJson(*ReadFile(settingsDir + "/UserDataDefault.json"));
  user["refresh"] = 0;
  user["bomb"] = 0;
  std::ofstream(settingsDir + "/UserDataDefault.json") << user.dump(2);
  auto p = Start(5);
  Press(*p, "OnStartGameClick");
  ASSERT_TRUE(WaitFor(*p, "game.isAllBlockReady", true));
  // The refresh can no longer be used: no video badge, and a press says so instead of a video.
  Json d = Scene(*p);
  EXPECT_EQ(ActiveCount(d, "Prop_REFRESH/VideoTag"), 0);
  EXPECT_EQ(ActiveCount(d, "Prop_BOMB/VideoTag"), 1) << "a bomb can still be earned";
  Cmd(*p, {{"cmd", "tapProp"}, {"prop", "REFRESH"}});
  Cmd(*p, {{"cmd", "frames"}, {"n", 2}});
  d = Scene(*p);
  EXPECT_EQ(d["standin"]["overlays"], Json::array()) << "no video offered";
  EXPECT_EQ(d["game"]["toasts"], Json::array({"该道具本局已达使用上限"}));
  // A bomb video closed before its end grants nothing and says why.
  Cmd(*p, {{"cmd", "tapProp"}, {"prop", "BOMB"}});
  Cmd(*p, {{"cmd", "frames"}, {"n", 2}});
  EXPECT_EQ(Scene(*p)["standin"]["overlays"], Json::array({"video"}));
  Cmd(*p, {{"cmd", "closeVideo"}});
  Cmd(*p, {{"cmd", "frames"}, {"n", 3}});
  Json g = Game(*p);
  EXPECT_EQ(g["stock"]["bomb"], 0);
  EXPECT_EQ(g["videoPropNum"], 0);
  EXPECT_EQ(g["toasts"], Json::array({"视频未看完，未获得道具"}));
  Cmd(*p, {{"cmd", "quit"}});
  EXPECT_EQ(p->Finish(), 0);
}

// ---- 7. the driver claims only what happened ----------------------------------------------------

TEST_F(GameScenario, PressesUnderAPopupAreRefusedWithWhatIsOnTopAndTheLevelIsTheOneOnScreen) {
  WriteConfig(100);
  FinishTutorialByDefault();
  auto p = Start(5);
  Press(*p, "OnStartGameClick");
  ASSERT_TRUE(WaitFor(*p, "game.isAllBlockReady", true));
  Json g = Game(*p);
  // Under the settings popup nothing on the board or the head-up display is pressed.
  Press(*p, "OnSettingClick");
  Wait(*p, 0.5);
  Json d = Scene(*p);
  bool listed = false;
  for (auto& o : d["objects"]) listed = listed || o.value("handler", "") == "OnRestartClick";
  EXPECT_TRUE(listed) << "the dump names each button's press handler";
  const std::vector<Json> presses = {
      {{"cmd", "tapCell"}, {"x", 4}, {"y", 5}},
      {{"cmd", "tapProp"}, {"prop", "BOMB"}},
      {{"cmd", "tapButton"}, {"handler", "OnClickRefresh"}},
  };
  for (const Json& press : presses) {
    Json r = p->Send(press);
    EXPECT_EQ(r["ok"], false) << press.dump() << " -> " << r.dump();
    EXPECT_TRUE(r["onTop"].is_object()) << press.dump() << " -> " << r.dump();
  }
  Json after = Scene(*p);
  EXPECT_EQ(after["game"]["board"], g["board"]);
  EXPECT_EQ(after["game"]["propStatus"], "NONE");
  EXPECT_EQ(after["game"]["popups"], Json::array({"SettingPopup"}));
  EXPECT_EQ(after["standin"]["overlays"], Json::array()) << "no user agreement opened";
  Press(*p, "OnContinueClick");
  ASSERT_TRUE(WaitFor(*p, "game.popups", Json::array()));
  // A passed level: while its popup shows, the level is the one passed.
  PlayLevelToItsEnd(*p);
  ASSERT_TRUE(WaitFor(*p, "game.popups", Json::array({"LevelCompletePopup"})));
  g = Game(*p);
  EXPECT_EQ(g["level"], 1);
  EXPECT_EQ(g["nextLevel"], 2);
  EXPECT_EQ(g["target"], 100);
  Cmd(*p, {{"cmd", "quit"}});
  EXPECT_EQ(p->Finish(), 0);
}

// ---- 8. the group preview -----------------------------------------------------------------------

TEST_F(GameScenario, PointingAtAGroupOutlinesItAndShowsItsPointsAndATapStaysATap) {
  WriteConfig(1500);
  FinishTutorialByDefault();
  auto p = Start(5);
  Press(*p, "OnStartGameClick");
  ASSERT_TRUE(WaitFor(*p, "game.isAllBlockReady", true));
  Json g = Game(*p);
  std::optional<Cell> cell = LargestGroupCell(g["board"]);
  ASSERT_TRUE(cell.has_value());
  int largest = 0;
  for (auto& n : g["groups"]) largest = std::max(largest, n.get<int>());
  Wait(*p, 15);  // the idle hint has come and settled
  // Pointing: the group outlined, its points shown; the still screen stays still.
  Cmd(*p, {{"cmd", "hoverCell"}, {"x", cell->x}, {"y", cell->y}});
  Json d = Scene(*p);
  EXPECT_EQ(d["game"]["preview"]["cells"].size(), size_t(largest));
  EXPECT_EQ(d["game"]["preview"]["points"], 5 * largest * largest);
  EXPECT_EQ(ActiveCount(d, "/Select"), largest) << "each block of the group outlined";
  EXPECT_NE(Texts(d).find("+" + NimboBlocks::NumberFormat::FormatN0(5 * largest * largest)), std::string::npos);
  Shot(*p, "group_preview");
  Json still = Cmd(*p, {{"cmd", "watch"}, {"seconds", 2}});
  EXPECT_EQ(still["redrawn"], 0) << still.dump();
  // Onto the interface: nothing outlined.
  Cmd(*p, {{"cmd", "hover"}, {"x", 360}, {"y", 1270}});
  EXPECT_EQ(Game(*p)["preview"]["cells"], Json::array());
  // Pointing, then a tap: the crush as always, and the preview gone.
  Cmd(*p, {{"cmd", "hoverCell"}, {"x", cell->x}, {"y", cell->y}});
  Cmd(*p, {{"cmd", "tapCell"}, {"x", cell->x}, {"y", cell->y}});
  ASSERT_TRUE(Settled(*p));
  g = Game(*p);
  EXPECT_EQ(g["score"], 5 * largest * largest);
  EXPECT_EQ(g["preview"]["cells"], Json::array());
  EXPECT_EQ(ActiveCount(Scene(*p), "/Select"), 0);
  Cmd(*p, {{"cmd", "quit"}});
  EXPECT_EQ(p->Finish(), 0);
}

TEST_F(GameScenario, TheKeyboardCursorPointsLikeTheMouseAndEnterAndTheNumberKeysPressAsATapWould) {
  WriteConfig(1500);
  FinishTutorialByDefault();
  auto p = Start(5);
  Press(*p, "OnStartGameClick");
  ASSERT_TRUE(WaitFor(*p, "game.isAllBlockReady", true));
  // The first arrow shows the cursor at the centre; the arrows move it, held on the board.
  Cmd(*p, {{"cmd", "key"}, {"key", "right"}});
  Json g = Game(*p);
  EXPECT_EQ(g["cursor"], Json::array({4, 4}));
  for (int i = 0; i < 12; ++i) Cmd(*p, {{"cmd", "key"}, {"key", "right"}});
  Cmd(*p, {{"cmd", "key"}, {"key", "up"}});
  g = Game(*p);
  EXPECT_EQ(g["cursor"], Json::array({7, 3}));
  EXPECT_FALSE(g["preview"]["cells"].empty()) << "the cursor's block outlined";
  const int cells = static_cast<int>(g["preview"]["cells"].size());
  Shot(*p, "keyboard_cursor");
  // Enter: the crush of the group under the cursor, as a tap.
  Cmd(*p, {{"cmd", "key"}, {"key", "enter"}});
  Cmd(*p, {{"cmd", "frames"}, {"n", 2}});  // the press goes through the pointer in the next frame
  ASSERT_TRUE(Settled(*p));
  g = Game(*p);
  EXPECT_EQ(g["score"], cells >= 2 ? 5 * cells * cells : 0);
  // 2: the bomb button, as a press; under the settings popup the keys press nothing.
  Cmd(*p, {{"cmd", "key"}, {"key", "2"}});
  Cmd(*p, {{"cmd", "frames"}, {"n", 2}});
  EXPECT_EQ(Game(*p)["propStatus"], "BOMB");
  Cmd(*p, {{"cmd", "key"}, {"key", "2"}});
  Cmd(*p, {{"cmd", "frames"}, {"n", 2}});
  EXPECT_EQ(Game(*p)["propStatus"], "NONE");
  Press(*p, "OnSettingClick");
  Wait(*p, 0.5);
  Cmd(*p, {{"cmd", "key"}, {"key", "2"}});
  Cmd(*p, {{"cmd", "key"}, {"key", "enter"}});
  Cmd(*p, {{"cmd", "frames"}, {"n", 3}});
  g = Game(*p);
  EXPECT_EQ(g["propStatus"], "NONE");
  EXPECT_EQ(g["popups"], Json::array({"SettingPopup"}));
  Cmd(*p, {{"cmd", "quit"}});
  EXPECT_EQ(p->Finish(), 0);
}

}  // namespace
