// The simulator's own rules: the prop limits, a level on small fixture boards, the rewards and
// the withdrawal tiers of a player over days, and the refusals of its inputs.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/util/Random.h"
#include "sim/BoardMoves.h"
#include "sim/LevelPlayer.h"
#include "sim/PlayerLife.h"
#include "sim/PropWallet.h"
#include "sim/SimOptions.h"
#include "sim/SimSetup.h"

using namespace NimboBlocks;
using namespace NimboBlocks::sim;
using engine::Json;
namespace fs = std::filesystem;

namespace {

// ---- the prop limits ----------------------------------------------------------------------------

PropConfig Limits(int own, int all, int videoMax) {
  PropConfig p;
  p.refreshUseMax = p.bombUseMax = p.brushUseMax = own;
  p.propUseMax = all;
  p.videoRefreshNum = p.videoBombNum = p.videoBrushNum = 1;
  p.videoPropMax = videoMax;
  return p;
}

struct WalletCase {
  const char* name;
  int stock, own, all, videoMax;
  int takes;   // bombs asked for in one game
  int given;   // how many were allowed
  int videos;  // videos watched for them
};
// The case as ctest and the failure messages name it.
void PrintTo(const WalletCase& c, std::ostream* os) { *os << c.name; }

class PropWalletCases : public ::testing::TestWithParam<WalletCase> {};

TEST_P(PropWalletCases, TakesWithinTheLimits) {
  const WalletCase& c = GetParam();
  PropWallet w;
  w.stock[int(Prop::BOMB)] = c.stock;
  const PropConfig limits = Limits(c.own, c.all, c.videoMax);
  int given = 0;
  for (int i = 0; i < c.takes; ++i) given += w.Take(Prop::BOMB, limits);
  EXPECT_EQ(given, c.given);
  EXPECT_EQ(w.videosWatched, c.videos);
  EXPECT_EQ(w.stock[int(Prop::BOMB)], c.stock + c.videos - c.given);
}

INSTANTIATE_TEST_SUITE_P(Limits, PropWalletCases,
                         ::testing::Values(WalletCase{"stock_only", 2, 9, 9, 0, 5, 2, 0},
                                           WalletCase{"own_limit", 5, 3, 9, 0, 5, 3, 0},
                                           WalletCase{"all_props_limit", 5, 9, 1, 0, 5, 1, 0},
                                           WalletCase{"zero_limit_forbids", 5, 0, 9, 9, 5, 0, 0},
                                           WalletCase{"videos_when_out", 1, 9, 9, 2, 5, 3, 2},
                                           WalletCase{"no_video_when_the_limit_refuses", 0, 2, 9, 9, 5, 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PropWallet, ANewGameResetsTheCountsAndKeepsTheStock) {
  PropWallet w;
  w.stock[int(Prop::BRUSH)] = 3;
  const PropConfig limits = Limits(1, 9, 0);
  EXPECT_TRUE(w.Take(Prop::BRUSH, limits));
  EXPECT_FALSE(w.Take(Prop::BRUSH, limits));
  w.NewGame();
  EXPECT_TRUE(w.Take(Prop::BRUSH, limits));
  EXPECT_EQ(w.stock[int(Prop::BRUSH)], 1);
}

// ---- a level on fixture boards ------------------------------------------------------------------

Board FromRows(const std::vector<std::string>& rows) {
  Board b(int(rows[0].size()), int(rows.size()));
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) b.At({x, y}) = rows[size_t(y)][size_t(x)] == '.' ? kEmpty : rows[size_t(y)][size_t(x)] - '0';
  return b;
}

LevelRules Rules(int target, bool props = false) {
  LevelRules r;
  r.level.levelId = 1;
  r.level.targetScore = target;
  r.level.maxColor = 3;
  r.props = Limits(3, 6, 0);
  r.useProps = props;
  return r;
}

struct LevelCase {
  const char* name;
  std::vector<std::string> rows;
  int target;
  int crushScore, bonus, blocksLeft;
  bool passed;
  std::vector<std::string> last;
};
// The case as ctest and the failure messages name it.
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

class LevelCases : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelCases, EveryStrategyEndsTheLevelAsTheRulesSay) {
  const LevelCase& c = GetParam();
  for (Strategy s : {Strategy::LARGEST, Strategy::RANDOM, Strategy::GREEDY, Strategy::HINT}) {
    PropWallet w;
    engine::Random rng(3);
    const LevelOutcome o = LevelPlayer::Play(FromRows(c.rows), Rules(c.target), 0, s, w, rng);
    EXPECT_EQ(o.crushScore, c.crushScore) << StrategyName(s);
    EXPECT_EQ(o.bonus, c.bonus) << StrategyName(s);
    EXPECT_EQ(o.blocksLeft, c.blocksLeft) << StrategyName(s);
    EXPECT_EQ(o.passed, c.passed) << StrategyName(s);
    EXPECT_EQ(o.lastBoard.colors, FromRows(c.last).colors) << StrategyName(s);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Boards, LevelCases,
    ::testing::Values(
        // One colour: one crush of 9 clears the board for the perfect bonus.
        LevelCase{"one_group_clears", {"000", "000", "000"}, 2000, 405, 2000, 0, true, {"...", "...", "..."}},
        // No group: the level ends at once, 9 blocks left give 1000 - 900.
        LevelCase{"no_group_ends_at_once", {"012", "120", "201"}, 101, 0, 100, 9, false, {"012", "120", "201"}},
        // The 0-pair goes, the 2 drops, the third column closes onto the second and meets it
        // with its 2; that pair goes too and the 1 is left alone in the first column.
        LevelCase{"fall_and_close_make_a_group", {"2..", "0.1", "0.2"}, 0, 40, 900, 1, true, {"...", "...", "1.."}},
        // A target one point above what the level gives is failed.
        LevelCase{"one_point_short", {"00", "11"}, 2041, 40, 2000, 0, false, {"..", ".."}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoardMoves, TheQuickGroupCountAgreesWithTheGroupSearch) {
  // Generated boards of every palette, and the same boards with their first crushes applied.
  engine::Random rng(17);
  for (int i = 0; i < 400; ++i) {
    Board b = GenerateBoard(1 + i % 9, 1 + (i / 9) % 9, 1 + i % 5, float(i % 10) / 10.0f, rng);
    for (int step = 0; step < 3; ++step) {
      const auto groups = FindGroups(b);
      ASSERT_EQ(BlocksInGroups(b), BlocksInGroups(groups)) << "board " << i << " step " << step;
      ASSERT_EQ(HasGroup(b), !groups.empty()) << "board " << i << " step " << step;
      if (groups.empty()) break;
      CrushCells(b, groups.back());
    }
  }
}

TEST(LevelPlayer, ABrushSavesALevelThatTheLastCrushWouldFail) {
  // The only group is the 0-pair, and it would leave four blocks and no group: the brush paints
  // the middle 1 of the bottom row 2 to make a second group first.
  PropWallet w;
  w.stock[int(Prop::BRUSH)] = 1;
  engine::Random rng(5);
  std::vector<Tap> taps;
  const LevelOutcome o = LevelPlayer::Play(FromRows({"001", "212"}), Rules(5000, true), 0, Strategy::HINT, w, rng, &taps);
  EXPECT_EQ(o.propsUsed[int(Prop::BRUSH)], 1);
  ASSERT_FALSE(taps.empty());
  EXPECT_EQ(taps.front().kind, Tap::BRUSH);
  EXPECT_EQ(taps.front().x, 1);
  EXPECT_EQ(taps.front().y, 1);
  EXPECT_EQ(taps.front().color, 2);
  EXPECT_EQ(w.stock[int(Prop::BRUSH)], 0);
  EXPECT_EQ(o.crushScore, 45 + 20);  // the 2s of the bottom row, then the 0-pair that falls onto it
  EXPECT_EQ(o.blocksLeft, 1);
}

// ---- a player over days, and the inputs ---------------------------------------------------------

class SimSetupFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/nimbo-sim-rules-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    fs::copy(fs::path(NIMBO_SOURCE_ASSETS) / "settings", dir, fs::copy_options::recursive);
    config = *engine::ParseJson(Read(dir + "/GameConfigDefault.json"));
  }
  void TearDown() override { fs::remove_all(dir); }
  static std::string Read(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  SimOptions Write(const Json& tiers) {
    std::ofstream(dir + "/config.json") << config.dump();
    std::ofstream(dir + "/server.json") << Json{{"withdrawTiers", tiers}}.dump();
    SimOptions o;
    o.configFile = dir + "/config.json";
    o.serverSettingsFile = dir + "/server.json";
    o.userDefaultsFile = dir + "/UserDataDefault.json";
    return o;
  }
  std::string dir;
  Json config;
};

TEST_F(SimSetupFiles, RewardsFollowTheirSwitchesWaitsAndDailyAllowance) {
  // Bands of one amount each, so that every credit can be counted.
  auto band = [](int fen) { return Json::array({{{"min", fen}, {"max", fen}, {"weight", 1}}}); };
  Json& red = config["redConfig"];
  red["nuserRedAmount"] = 888;
  red["startRedCd"] = 1000000000;  // one start reward in the whole run
  red["startRedAmountConfigs"] = band(50);
  red["onlineRedCd"] = 60;
  red["onlineRedMax"] = 2;  // 30 minutes a day allow more than 2: the allowance holds
  red["onlineRedAmountConfigs"] = band(10);
  red["levelRedPopupLevels"] = Json::array({1});
  red["levelRedAmountConfigs"] = band(5);
  // Reachable on day 2 by its login days alone, then withdrawn once.
  SimOptions o = Write(Json::array({{{"id", 1}, {"cash", 100}, {"logindaylimit", 2}, {"countlimit", 1}}}));
  o.days = 3;
  o.minutesPerDay = 30;
  SimSetup setup;
  std::string error;
  ASSERT_TRUE(setup.Load(o, error)) << error;
  engine::Random rng(9);
  const PlayerOutcome p = PlayerLife::Live(setup, o, Strategy::HINT, rng);
  EXPECT_EQ(p.nuser, 888);
  EXPECT_EQ(p.start, 50);
  EXPECT_EQ(p.online, 2 * 3 * 10);
  EXPECT_GT(p.level, 0);
  EXPECT_EQ(p.level % 5, 0);
  EXPECT_GE(p.videos, 1 + 1 + 6) << "the new-user, start and online rewards each with a video";
  ASSERT_EQ(p.tiers.size(), 1u);
  EXPECT_EQ(p.tiers[0].day, 2);
  EXPECT_EQ(p.tiers[0].withdrawals, 1);
  EXPECT_EQ(p.withdrawn, 100);
  EXPECT_EQ(p.balance, p.Credited() - 100);
}

TEST_F(SimSetupFiles, AWrongMemberIsRefusedWithItsPath) {
  config["levelConfigs"][2]["maxColor"] = "5";
  SimOptions o = Write(Json::array());
  SimSetup setup;
  std::string error;
  EXPECT_FALSE(setup.Load(o, error));
  EXPECT_NE(error.find("levelConfigs[2].maxColor"), std::string::npos) << error;
}

struct ArgsCase {
  std::vector<std::string> args;
  const char* errorPart;  // empty: accepted
};

TEST(SimOptions, TheCommandLineIsReadOrRefusedWithWhatToDo) {
  const std::vector<ArgsCase> cases = {
      {{"--games", "10", "--strategy", "hint,greedy", "--board", "10x6", "--json"}, ""},
      {{"--games", "-1"}, "--games takes a whole number"},
      {{"--strategy", "best"}, "unknown strategy 'best'"},
      {{"--board", "8by8"}, "--board takes WxH"},
      {{"--minutes"}, "--minutes needs a value"},
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
  };
  for (const ArgsCase& c : cases) {
    SimOptions o;
    std::string error;
    bool help = false;
    const bool ok = ParseSimOptions(c.args, o, error, help);
    EXPECT_EQ(ok, std::string(c.errorPart).empty()) << c.args.front();
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    if (ok) {
      EXPECT_EQ(o.games, 10);
      EXPECT_EQ(o.strategies, (std::vector<Strategy>{Strategy::HINT, Strategy::GREEDY}));
      EXPECT_EQ(o.width, 10);
      EXPECT_EQ(o.height, 6);
      EXPECT_TRUE(o.json);
    }
  }
}

}  // namespace
