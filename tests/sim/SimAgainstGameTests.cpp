// The simulator against the real game: a level generated from a seed and played by the
// simulator is played again by the headless game from the same seed with the simulator's taps
// (crushes, and the bomb and the brush when the target is out of reach); the first board, the
// board when no group is left and the score must be the same.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/util/Random.h"
#include "sim/LevelPlayer.h"
#include "sim/SimOptions.h"
#include "sim/SimSetup.h"
#include "support/GameProcess.h"

using namespace NimboBlocks;
using namespace NimboBlocks::sim;
using engine::Json;
namespace fs = std::filesystem;

namespace {

// The board as the game's dump shows it: rows from the top, -1 for an empty cell.
Json BoardRows(const Board& b) {
  Json rows = Json::array();
  for (int y = 0; y < b.height; ++y) {
    Json row = Json::array();
    for (int x = 0; x < b.width; ++x) row.push_back(b.At({x, y}));
    rows.push_back(row);
  }
  return rows;
}

struct MatchCase {
  const char* name;
  uint64_t seed;
  int target;       // level 1's target: 0 the shipped one, or out of reach so that props come out
  bool wantsProps;
};
// The case as ctest and the failure messages name it.
void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.name; }

class SimAgainstGame : public ::testing::TestWithParam<MatchCase> {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/nimbo-sim-match-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    fs::create_directories(dir + "/data");
    fs::copy(fs::path(NIMBO_SOURCE_ASSETS) / "settings", dir + "/settings", fs::copy_options::recursive);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir);
  }
  static Json ReadJson(const std::string& path) {
    std::ifstream in(path);
    return *engine::ParseJson(std::string(std::istreambuf_iterator<char>(in), {}));
  }
  // The shipped configuration with level 1's target, no reward popups, and the tutorial
  // already finished.
  void WriteSettings(int target) {
    Json config = ReadJson(dir + "/settings/GameConfigDefault.json");
    config["levelConfigs"][0]["targetScore"] = target;
    // No reward popup over the board: the taps and the score are compared, not the rewards.
    config["redConfig"]["startRedSwitch"] = false;
    config["redConfig"]["levelRedSwitch"] = false;
    config["openComment"] = false;
    std::ofstream(dir + "/settings/GameConfigDefault.json") << config.dump(2);
    Json user = ReadJson(dir + "/settings/UserDataDefault.json");
    user["isFinishTutorial"] = true;
    std::ofstream(dir + "/settings/UserDataDefault.json") << user.dump(2);
  }
  Json Cmd(support::GameProcess& p, const Json& c) {
    Json r = p.Send(c);
    EXPECT_EQ(r.value("ok", false), true) << c.dump() << " -> " << r.dump();
    return r;
  }
  Json Game(support::GameProcess& p) { return Cmd(p, {{"cmd", "dump"}})["dump"]["game"]; }
  bool WaitFor(support::GameProcess& p, const std::string& path, const Json& equals) {
    Json r = p.Send({{"cmd", "waitUntil"}, {"path", path}, {"equals", equals}, {"timeout", 30}});
    EXPECT_EQ(r.value("ok", false), true) << path << " -> " << r.dump();
    return r.value("ok", false);
  }
  bool Settled(support::GameProcess& p) {
    return WaitFor(p, "game.isMatching", false) && WaitFor(p, "game.isAllBlockReady", true);
  }

  std::string dir;
};

TEST_P(SimAgainstGame, SameSeedAndTapsGiveTheSameBoardAndScore) {
  const MatchCase& c = GetParam();
  WriteSettings(c.target);

  // 1. The simulator: level 1 of these settings from the seed, the hint's strategy, and the bomb
  //    and the brush from the starting stock (no video grants, so no refresh: its draws would
  //    meet the game's other uses of the random source).
  SimOptions options;
  options.configFile = dir + "/settings/GameConfigDefault.json";
  options.userDefaultsFile = dir + "/settings/UserDataDefault.json";
  SimSetup setup;
  std::string error;
  ASSERT_TRUE(setup.Load(options, error)) << error;
  LevelRules rules = setup.RulesFor(1, options);
  rules.props.videoPropMax = 0;
  // A case that wants props takes the first seed from its own on which the player reaches for
  // the bomb or the brush.
  uint64_t seed = c.seed;
  Board first;
  LevelOutcome sim;
  std::vector<Tap> taps;
  int propTaps = 0;
  for (int tries = 0; tries < 500; ++tries, ++seed) {
    PropWallet wallet;
    wallet.stock[int(Prop::BOMB)] = setup.startStock[int(Prop::BOMB)];
    wallet.stock[int(Prop::BRUSH)] = setup.startStock[int(Prop::BRUSH)];
    engine::Random rng(seed);
    first = GenerateBoard(8, 8, rules.level.maxColor, rules.level.difficulty, rng);
    taps.clear();
    sim = LevelPlayer::Play(first, rules, 0, Strategy::HINT, wallet, rng, &taps);
    propTaps = sim.propsUsed[int(Prop::BOMB)] + sim.propsUsed[int(Prop::BRUSH)];
    if (!c.wantsProps || propTaps > 0) break;
  }
  EXPECT_EQ(propTaps > 0, c.wantsProps) << "props used: " << propTaps;
  EXPECT_EQ(sim.propsUsed[int(Prop::REFRESH)], 0);

  // 2. The game from the same seed: the first board.
  support::GameProcess game({NIMBO_GAME_BINARY, "--headless", "--seed", std::to_string(seed), "--data-dir", dir + "/data",
                             "--settings-dir", dir + "/settings", "--script", "-", "--backend", "off"},
                            dir + "/stderr.txt");
  Cmd(game, {{"cmd", "frames"}, {"n", 10}});
  Cmd(game, {{"cmd", "tapButton"}, {"handler", "OnStartGameClick"}});
  ASSERT_TRUE(WaitFor(game, "game.status", "PLAYING"));
  ASSERT_TRUE(Settled(game));
  ASSERT_EQ(Game(game)["board"], BoardRows(first)) << "the game generated another board from seed " << seed;

  // 3. The simulator's taps, each played to its settled board.
  for (const Tap& t : taps) {
    if (t.kind == Tap::CELL) {
      Cmd(game, {{"cmd", "tapCell"}, {"x", t.x}, {"y", t.y}});
    } else {
      Cmd(game, {{"cmd", "tapProp"}, {"prop", t.kind == Tap::BOMB ? "BOMB" : "BRUSH"}});
      Cmd(game, {{"cmd", "tapCell"}, {"x", t.x}, {"y", t.y}});
      if (t.kind == Tap::BRUSH) {
        ASSERT_TRUE(WaitFor(game, "game.colorSelector.shown", true));
        Cmd(game, {{"cmd", "pickColor"}, {"color", t.color}});
      }
    }
    Cmd(game, {{"cmd", "frames"}, {"n", 2}});
    ASSERT_TRUE(Settled(game));
  }

  // 4. No group left: the same board, then the same score after the bonus.
  ASSERT_TRUE(WaitFor(game, "game.status", "LEVEL_END"));
  EXPECT_EQ(Game(game)["board"], BoardRows(sim.lastBoard));
  const char* end = sim.passed ? "LEVEL_PASS" : "GAME_OVER";
  ASSERT_TRUE(WaitFor(game, "game.status", end));
  EXPECT_EQ(Game(game)["score"], sim.crushScore + sim.bonus);
  Cmd(game, {{"cmd", "quit"}});
  EXPECT_EQ(game.Finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, SimAgainstGame,
                         ::testing::Values(MatchCase{"shipped_target", 7, 0, false},
                                           MatchCase{"target_out_of_reach_uses_bomb_and_brush", 21, 999999, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
