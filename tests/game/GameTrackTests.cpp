// The game's analytics catalogue: every event and user property as the tables give them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/GwDataManager.h"
#include "engine/json/Json.h"
#include "framework/TrackTestSupport.h"
#include "game/data/GameDataManager.h"
#include "game/data/GameTrack.h"
#include "game/data/UserDataManager.h"

using namespace NimboFramework;
using engine::Json;
using NimboBlocks::GameTrack;

namespace {

using fwtest::TrackTest;

using NimboBlocks::GameTrack;

// Checks GameTrack's analytics calls against the exact text that reaches the recording plugin.
// SetUp loads known values into the shared game, user and backend data; each test then calls
// GameTrack and compares plugin_.calls, which holds one string per call in the order sent. Calls
// that take few or no arguments read the rest from that shared data, so the values set here
// reappear in the expected strings.
class GameTrackTest : public TrackTest {
 protected:
  void SetUp() override {
    TrackTest::SetUp();
    NimboBlocks::GameData& game = NimboBlocks::GameDataManager::Instance().data;
    // The fraction shows how the duration is converted: game_over expects 321, where rounding
    // would give 322.
    game.gameDuration = 321.9f;
    // The four counters differ, so two swapped fields in game_over would show; the zero brush
    // count must still be sent.
    game.useRefreshCnt = 1;
    game.useBombCnt = 2;
    game.useBrushCnt = 0;
    game.videoPropNum = 3;
    NimboBlocks::UserData& user = NimboBlocks::UserDataManager::Instance().data;
    // Differs from the level 4 and score 12345 passed as arguments below, so max_level and
    // max_score can match only if they come from the user data.
    user.bestLevel = 9;
    user.bestScore = 45678;
    // Goes out as red_balance, while totalPay goes out as get_cash; unequal values expose a
    // mix-up.
    Gwnet::GwDataManager::Instance().data.totalCash = 1234;
    Gwnet::GwDataManager::Instance().data.totalPay = 3000;
  }
};

TEST_F(GameTrackTest, EveryEventAndUserPropertyAsTheCatalogueGivesIt) {
  struct Case {
    const char* what;
    std::function<void()> call;
    // The plugin method's name, then its arguments as JSON. The whole text is compared, so key
    // order and number format count too.
    const char* expected;
  };
  const Case cases[] = {
      {"AppEnd", [] { GameTrack::AppEnd(59.9); }, R"(track ["app_end",{"duration":59}])"},
      {"LevelStart", [] { GameTrack::LevelStart(4); }, R"(track ["level_start",{"level":4}])"},
      {"LevelComplete", [] { GameTrack::LevelComplete(4); }, R"(track ["level_complete",{"level":4}])"},
      {"GameOver", [] { GameTrack::GameOver(4, 12345); },
       R"(track ["game_over",{"duration":321,"score":12345,"level":4,"use_refresh_num":1,"use_bomb_num":2,)"
       R"("use_brush_num":0,"get_prop_video":3}])"},
      {"Guide", [] { GameTrack::Guide(6); }, R"(track ["guide",{"guide_step":6}])"},
      {"ChangeProp add", [] { GameTrack::ChangeProp(GameTrack::kBomb, 3, 4); },
       R"(track ["prop_change",{"prop_type":"BOMB","add_or_consume":"add","level":4,"count":3}])"},
      {"ChangeProp consume", [] { GameTrack::ChangeProp(GameTrack::kBrush, -1, 4); },
       R"(track ["prop_change",{"prop_type":"BRUSH","add_or_consume":"consume","level":4,"count":1}])"},
      {"OpenRed", [] { GameTrack::OpenRed("NewUserRed"); }, R"(track ["rp_trigger",{"rp_type":"NewUserRed"}])"},
      {"GetRed video", [] { GameTrack::GetRed("OnlineRed", true); },
       R"(track ["rp_reward",{"rp_type":"OnlineRed","is_video":true}])"},
      {"GetRed plain", [] { GameTrack::GetRed("NewUserRed", false); },
       R"(track ["rp_reward",{"rp_type":"NewUserRed","is_video":false}])"},
      {"OpenWithdrawUI", [] { GameTrack::OpenWithdrawUI(); }, R"(track ["cash_trigger"])"},
      {"GetCash", [] { GameTrack::GetCash(2); }, R"(track ["cash_reward",{"cash_reward_id":2}])"},
      {"GoComment", [] { GameTrack::GoComment(); }, R"(track ["comment"])"},
      {"UpdateMaxLevel", [] { GameTrack::UpdateMaxLevel(); }, R"(userSet {"max_level":9})"},
      {"UpdateMaxScore", [] { GameTrack::UpdateMaxScore(); }, R"(userSet {"max_score":45678})"},
      {"UpdateRefreshNum", [] { GameTrack::UpdateRefreshNum(5); }, R"(userSet {"prop_refresh":5})"},
      {"UpdateBombNum", [] { GameTrack::UpdateBombNum(0); }, R"(userSet {"prop_bomb":0})"},
      {"UpdateBrushNum", [] { GameTrack::UpdateBrushNum(2); }, R"(userSet {"prop_brush":2})"},
      {"UpdateRedBalance", [] { GameTrack::UpdateRedBalance(); }, R"(userSet {"red_balance":1234})"},
      {"UpdateTotalPay", [] { GameTrack::UpdateTotalPay(); }, R"(userSet {"get_cash":3000})"},
      {"UpdateComment", [] { GameTrack::UpdateComment(); }, R"(userSet {"is_commented":true})"},
      {"AddGameCount", [] { GameTrack::AddGameCount(); }, R"(userAdd {"total_games":1})"},
      {"AddVideoTimes", [] { GameTrack::AddVideoTimes(); }, R"(userAdd {"video_times":1})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The list grows across cases; without this the second case would be compared with two
    // entries.
    plugin_.calls.clear();
    c.call();
    // A one-element list also fails when a call sends nothing or sends something extra.
    EXPECT_EQ(plugin_.calls, std::vector<std::string>{c.expected});
  }
}

TEST_F(GameTrackTest, APropCountFromThreeToOneIsAConsumptionOfTwoThenTheNewCount) {
  // The change is new count minus old: 1 - 3 = -2, whose sign selects "consume" and whose size
  // gives count 2.
  GameTrack::ChangeProp(GameTrack::kRefresh, 1 - 3, 4);
  GameTrack::UpdateRefreshNum(1);
  EXPECT_EQ(plugin_.calls,
            (std::vector<std::string>{
                R"(track ["prop_change",{"prop_type":"REFRESH","add_or_consume":"consume","level":4,"count":2}])",
                R"(userSet {"prop_refresh":1})"}));
}

TEST_F(GameTrackTest, NoChangeOrAnUnknownPropSendsNothing) {
  fwtest::LogCapture log;
  GameTrack::ChangeProp(GameTrack::kBomb, 0, 4);
  // Must come before the unknown props below, which do log: a change of zero is dropped silently.
  EXPECT_TRUE(log.Lines().empty());
  // The change is 1, not 0, so it is the prop type that stops the call; one value is too high, the
  // next negative.
  GameTrack::ChangeProp(3, 1, 4);
  GameTrack::ChangeProp(-1, 1, 4);
  EXPECT_TRUE(plugin_.calls.empty());
  EXPECT_EQ(log.CountContaining("is no prop type"), 2u);
}

// Negative, NaN and infinite durations must give 0. Converting NaN or infinity to an integer is
// undefined in C++, so they have to be caught before the cast.
TEST_F(GameTrackTest, DurationsAreWholeSecondsTruncated) {
  struct Case {
    double seconds;
    const char* expected;
  };
  const Case cases[] = {
      {59.9, R"(track ["app_end",{"duration":59}])"},
      {60.0, R"(track ["app_end",{"duration":60}])"},
      {0.4, R"(track ["app_end",{"duration":0}])"},
      {-3.0, R"(track ["app_end",{"duration":0}])"},
      {std::numeric_limits<double>::quiet_NaN(), R"(track ["app_end",{"duration":0}])"},
      {std::numeric_limits<double>::infinity(), R"(track ["app_end",{"duration":0}])"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    plugin_.calls.clear();
    GameTrack::AppEnd(c.seconds);
    EXPECT_EQ(plugin_.calls, std::vector<std::string>{c.expected});
  }
}


}  // namespace
