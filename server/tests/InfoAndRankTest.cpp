// "getGameConfig", "getLate", "getAdId" and the weekly leaderboard actions.
#include <filesystem>
#include <fstream>

#include "Calendar.h"
#include "ServerFixture.h"

namespace gwnet::test {
namespace {

// Checks the configuration answers and the weekly leaderboard against a running server. Scores
// enter the board as uploads of "maxlevel" and are read back through "rankGet", for the current
// week only. Last week's rewards are reached by restarting the server with its clock set back,
// uploading, then restarting it on the real clock over the same data.
class InfoAndRankTest : public ServerFixture {};

TEST_P(InfoAndRankTest, GameConfigIsServedFromTheFileAsItIsNow) {
  // The expected value is read before the test overwrites the file below.
  std::ifstream in(_gameConfigPath);
  Json file = Json::parse(in);
  Json answer = Call("getGameConfig", 0);
  ASSERT_EQ(answer["ec"], 0);
  EXPECT_EQ(answer["gameConfig"], file);
  for (const char* member : {"version", "openComment", "adCtrl", "propConfig", "commentReward", "redConfig",
                             "levelSettlementConfig", "levelConfigs", "withdrawRule"}) {
    EXPECT_TRUE(answer["gameConfig"].contains(member)) << member;
  }
  EXPECT_EQ(answer["gameConfig"]["redConfig"].size(), 14u);
  EXPECT_EQ(answer["gameConfig"]["propConfig"].size(), 11u);

  // an edit shows at the next request; a broken file is refused, not served
  std::ofstream(_gameConfigPath) << R"({"version":"2.0.0"})";
  EXPECT_EQ(Call("getGameConfig", 0)["gameConfig"], (Json{{"version", "2.0.0"}}));
  // The version must be a string. A number makes the whole file unusable, so the answer is ec 5
  // without any configuration, not the last good one.
  std::ofstream(_gameConfigPath) << R"({"version":2})";
  Json broken = Call("getGameConfig", 0);
  EXPECT_EQ(broken["ec"], 5);
  EXPECT_FALSE(broken.contains("gameConfig"));
}

TEST_P(InfoAndRankTest, CustomValuesComeFromTheSettings) {
  Json late = Call("getLate", 0);
  EXPECT_EQ(late["ec"], 0);
  EXPECT_EQ(late["late"], 3);
  EXPECT_EQ(late["realname"], 1);
  Json adid = Call("getAdId", 0);
  EXPECT_EQ(adid["ec"], 0);
  EXPECT_EQ(adid["adid"], "abc");
}

TEST_P(InfoAndRankTest, WeeklyBoardRanksBestScoresThenWhoReachedThemFirst) {
  int64_t a = NewPlayer();
  int64_t b = NewPlayer();
  int64_t c = NewPlayer();
  int64_t idle = NewPlayer();
  Upload(a, "maxlevel", 300);
  // b and c tie at 500, and b uploads first, so b must rank ahead of c. Swapping these two uploads
  // would swap the first two places.
  Upload(b, "maxlevel", 500);
  Upload(c, "maxlevel", 500);
  Upload(c, "nickname", "CC");

  // "info" is a JSON list written as a string, not a nested array. It names the player fields
  // added to each row.
  Json answer = Call("rankGet", c, {{"rankName", "weekScore"}, {"info", R"(["nickname","avatarurl"])"},
                                    {"beginIndex", 1}, {"length", 50}});
  ASSERT_EQ(answer["ec"], 0) << answer.dump();
  const Json& data = answer["data"];
  ASSERT_EQ(data.size(), 3u);
  EXPECT_EQ(data[0]["playerid"], b);
  EXPECT_EQ(data[1]["playerid"], c);
  EXPECT_EQ(data[2]["playerid"], a);
  for (size_t i = 0; i < 3; ++i) {
    // Ranks count from 1, the loop from 0.
    EXPECT_EQ(data[i]["rankIndex"], i + 1);
  }
  EXPECT_TRUE(data[0]["nickname"].is_null());  // the game shows its guest name
  EXPECT_EQ(data[1]["nickname"], "CC");
  EXPECT_EQ(data[2]["value"], 300);
  // "mine" is the caller's own standing: c is second with 500.
  EXPECT_EQ(answer["mine"]["rankIndex"], 2);
  EXPECT_EQ(answer["mine"]["value"], 500);

  // beginIndex is a rank counted from 1, and a row keeps its rank on the whole board: the window's
  // single row says 2, not 1.
  Json window = Call("rankGet", a, {{"rankName", "weekScore"}, {"beginIndex", 2}, {"length", 1}});
  ASSERT_EQ(window["data"].size(), 1u);
  EXPECT_EQ(window["data"][0]["playerid"], c);
  EXPECT_EQ(window["data"][0]["rankIndex"], 2);

  Json onlyMe = Call("rankGet", idle, {{"rankName", "weekScore"}, {"info", R"(["nickname","avatarurl"])"}});
  // Without beginIndex the answer has no "data" member at all, only the caller's standing. Rank 0
  // means that the caller is not on the board.
  EXPECT_FALSE(onlyMe.contains("data"));
  EXPECT_EQ(onlyMe["mine"]["rankIndex"], 0);

  // An unknown board, a start below 1 and too long a window are each refused as bad requests, not
  // adjusted to fit.
  EXPECT_EQ(Call("rankGet", a, {{"rankName", "monthly"}})["ec"], 1);
  EXPECT_EQ(Call("rankGet", a, {{"rankName", "weekScore"}, {"beginIndex", 0}})["ec"], 1);
  EXPECT_EQ(Call("rankGet", a, {{"rankName", "weekScore"}, {"beginIndex", 1}, {"length", 1000}})["ec"], 1);
}

TEST_P(InfoAndRankTest, LastWeeksStandingEarnsTheConfiguredRewards) {
  Json config = Call("getWeekRankWithdrawConfig", 0);
  ASSERT_EQ(config["ec"], 0);
  // The second tier covers ranks 2 to 3 for 2000, which is what the runner-up is given further
  // down. Comparing the dumped text also fixes the order of the members.
  EXPECT_EQ(config["withdrawConfig"]["weekScore"][1].dump(),
            R"({"degree":2,"startIndex":2,"endIndex":3,"cash":2000,"title":"second and third"})");

  // scores uploaded a week ago, read this week
  int64_t week = 7 * 86400;
  StopServer();
  // The shift is a start option, so changing the time takes a restart. The players and scores
  // stored here must outlive it, as the next start reads them as last week's.
  StartServer({"--clock-shift", std::to_string(-week)});
  int64_t first = NewPlayer();
  int64_t second = NewPlayer();
  int64_t none = NewPlayer();
  Upload(first, "maxlevel", 9000);
  Upload(second, "maxlevel", 100);
  StopServer();
  StartServer();

  Json reward = Call("getWeekRankCanWithdrawData", first);
  ASSERT_EQ(reward["ec"], 0);
  ASSERT_EQ(reward["data"].size(), 1u);
  const Json& entry = reward["data"][0];
  EXPECT_EQ(entry["rankName"], "weekScore");
  EXPECT_EQ(entry["rankIndex"], 1);
  EXPECT_EQ(entry["rankValue"], 9000);
  EXPECT_EQ(entry["cash"], 5000);
  EXPECT_EQ(entry["isValid"], 1);
  // Days are counted at UTC+8. Using UTC here would give the wrong week for the eight hours around
  // its change.
  int64_t today = Calendar::DayNumber(std::time(nullptr), 8 * 3600);
  // The record carries the first day of last week and stays valid through the last day of this
  // one. If this week starts on day 100, those are days 93 and 106.
  EXPECT_EQ(entry["recordDate"], Calendar::FormatDay(Calendar::WeekStart(today) - 7));
  EXPECT_EQ(entry["validDay"], Calendar::FormatDay(Calendar::WeekStart(today) + 6));

  EXPECT_EQ(Call("getWeekRankCanWithdrawData", second)["data"][0]["cash"], 2000);
  // A player without a score last week gets an empty list and ec stays out of it: "data" is
  // present here, unlike in a "rankGet" without beginIndex.
  EXPECT_EQ(Call("getWeekRankCanWithdrawData", none)["data"], Json::array());
  // this week's board starts empty
  EXPECT_EQ(Call("rankGet", first, {{"rankName", "weekScore"}, {"beginIndex", 1}})["data"], Json::array());
  EXPECT_EQ(Call("weekRankWithdrawRecord", first)["data"], Json::array());
}

GWNET_INSTANTIATE_STORES(InfoAndRankTest);

}  // namespace
}  // namespace gwnet::test
