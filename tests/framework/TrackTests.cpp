// Analytics: the JSON forms handed to the plugin's TrackManager class, the refusals, the editor's
// log, and the game's catalogue of events and user properties (GameTrack).
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "FrameworkTestSupport.h"
#include "engine/bridge/NativeBridge.h"
#include "engine/json/Json.h"
#include "framework/platform/PlatformManager.h"
#include "framework/platform/TrackHelper.h"
#include "framework/platform/TrackManager.h"

// GameTrack lives in the game library; its tests run once this program links it (the build
// defines NIMBO_GAME_LINKED then).
#ifdef NIMBO_GAME_LINKED
#include "game/screens/GameTrack.h"
#endif

using namespace NimboFramework;
using engine::Json;

namespace {

// The phone plugin has no counterpart on this machine: this one records every call as
// "method <text argument>".
class MockPlugin : public engine::NativePlugin {
 public:
  void Call(const std::string& cls, const std::string& method, const engine::NativeArgs& args) override {
    std::string text = method;
    for (auto& a : args) text += " " + engine::ToString(a);
    calls.push_back(text);
    classes.push_back(cls);
    argCounts.push_back(args.size());
  }
  bool CallBool(const std::string&, const std::string&, const engine::NativeArgs&) override { return false; }
  std::string CallText(const std::string&, const std::string&, const engine::NativeArgs&) override { return {}; }

  std::vector<std::string> calls;
  std::vector<std::string> classes;
  std::vector<size_t> argCounts;
};

class TrackTest : public fwtest::FrameworkTest {
 protected:
  void SetUp() override {
    fwtest::FrameworkTest::SetUp();
    engine::NativeBridge::Instance().SetPlugin(&plugin_);
    TrackManager::Instance().Init();
  }
  void TearDown() override {
    engine::NativeBridge::Instance().SetPlugin(nullptr);
    PlatformManager::SetEditor(false);
    TrackManager::SetEditorWritesLog(editorWritesLog_);
    fwtest::FrameworkTest::TearDown();
  }

  MockPlugin plugin_;
  const bool editorWritesLog_ = TrackManager::EditorWritesLog();
};

TEST_F(TrackTest, CallsReachThePluginAsCompactJsonText) {
  struct Case {
    std::function<void(TrackManager&)> call;
    const char* expected;
  };
  const Case cases[] = {
      {[](TrackManager& t) { t.Track("comment"); }, R"(track ["comment"])"},
      {[](TrackManager& t) { t.Track("cash_trigger", Json()); }, R"(track ["cash_trigger"])"},
      {[](TrackManager& t) { t.Track("level_start", Json{{"level", 3}}); }, R"(track ["level_start",{"level":3}])"},
      {[](TrackManager& t) { t.Track("rp_trigger", Json{{"rp_type", "红包"}}); }, R"(track ["rp_trigger",{"rp_type":"红包"}])"},
      {[](TrackManager& t) { t.Track("guide", Json::object()); }, R"(track ["guide",{}])"},
      {[](TrackManager& t) { t.UserSet(Json{{"max_level", 7}}); }, R"(userSet {"max_level":7})"},
      {[](TrackManager& t) { t.UserSet(Json{{"config_version", "1.0.3"}}); }, R"(userSet {"config_version":"1.0.3"})"},
      {[](TrackManager& t) { t.UserAdd(Json{{"video_times", 1}}); }, R"(userAdd {"video_times":1})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    plugin_.calls.clear();
    plugin_.classes.clear();
    plugin_.argCounts.clear();
    c.call(TrackManager::Instance());
    EXPECT_EQ(plugin_.calls, std::vector<std::string>{c.expected});
    EXPECT_EQ(plugin_.classes, std::vector<std::string>{"com.nimbo.plugin.mgr.TrackManager"});
    EXPECT_EQ(plugin_.argCounts, std::vector<size_t>{1});
  }
}

TEST_F(TrackTest, MembersKeepTheOrderTheyWereWrittenIn) {
  TrackManager::Instance().Track("game_over", Json{{"duration", 1}, {"score", 2}, {"level", 3}, {"a", 4}});
  EXPECT_EQ(plugin_.calls, std::vector<std::string>{R"(track ["game_over",{"duration":1,"score":2,"level":3,"a":4}])"});
}

TEST_F(TrackTest, MalformedCallsAreRefusedAndSendNothing) {
  struct Case {
    const char* what;
    std::function<void(TrackManager&)> call;
    const char* logged;
  };
  const Case cases[] = {
      {"properties that are an array", [](TrackManager& t) { t.Track("level_start", Json::array({1})); }, "not an object"},
      {"properties that are a number", [](TrackManager& t) { t.Track("level_start", Json(3)); }, "not an object"},
      {"an event without a name", [](TrackManager& t) { t.Track(""); }, "no name"},
      {"user properties that are a text", [](TrackManager& t) { t.UserSet(Json("max_level")); }, "not an object"},
      {"an increment that is no number", [](TrackManager& t) { t.UserAdd(Json{{"video_times", "1"}}); }, "not a number"},
      {"increments that are null", [](TrackManager& t) { t.UserAdd(Json()); }, "not an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fwtest::LogCapture log;
    c.call(TrackManager::Instance());
    EXPECT_TRUE(plugin_.calls.empty());
    EXPECT_EQ(log.CountContaining(c.logged), 1u);
  }
}

TEST_F(TrackTest, WithoutAnAdapterNothingIsSent) {
  TrackManager::Instance().Init(nullptr);
  TrackManager::Instance().Track("comment");
  TrackManager::Instance().UserSet(Json{{"max_level", 1}});
  TrackManager::Instance().UserAdd(Json{{"total_games", 1}});
  EXPECT_TRUE(plugin_.calls.empty());
}

TEST_F(TrackTest, TheEditorThatWritesTheLogSendsNothing) {
  PlatformManager::SetEditor(true);
  TrackManager::SetEditorWritesLog(true);
  fwtest::LogCapture log;
  TrackManager::Instance().Track("comment");
  TrackManager::Instance().UserSet(Json{{"max_level", 4}});
  TrackManager::Instance().UserAdd(Json{{"video_times", 1}});
  EXPECT_TRUE(plugin_.calls.empty());
  EXPECT_EQ(log.CountContaining(R"(Track:["comment"])"), 1u);
  EXPECT_EQ(log.CountContaining(R"(UserSet:{"max_level":4})"), 1u);
  EXPECT_EQ(log.CountContaining(R"(UserAdd:{"video_times":1})"), 1u);

  // The editor on this system sends as the device does; so does the device build everywhere.
  TrackManager::SetEditorWritesLog(false);
  TrackManager::Instance().Track("comment");
  PlatformManager::SetEditor(false);
  TrackManager::SetEditorWritesLog(true);
  TrackManager::Instance().Track("comment");
  EXPECT_EQ(plugin_.calls.size(), 2u);
}

// ---- GameTrack --------------------------------------------------------------------------------

#ifdef NIMBO_GAME_LINKED

using NimboBlocks::GameTrack;

class GameTrackTest : public TrackTest {
 protected:
  void SetUp() override {
    TrackTest::SetUp();
    GameTrack::Facts facts;
    facts.curLevel = [] { return 4; };
    facts.curScore = [] { return 12345; };
    facts.gameDuration = [] { return 321.9f; };
    facts.useRefreshCnt = [] { return 1; };
    facts.useBombCnt = [] { return 2; };
    facts.useBrushCnt = [] { return 0; };
    facts.videoPropNum = [] { return 3; };
    facts.bestLevel = [] { return 9; };
    facts.bestScore = [] { return 45678; };
    facts.totalCash = [] { return 1234; };
    facts.totalPay = [] { return 3000; };
    GameTrack::SetFacts(facts);
  }
  void TearDown() override {
    GameTrack::SetFacts({});
    TrackTest::TearDown();
  }
};

TEST_F(GameTrackTest, EveryEventAndUserPropertyAsTheCatalogueGivesIt) {
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* expected;
  };
  const Case cases[] = {
      {"AppEnd", [] { GameTrack::AppEnd(59.9); }, R"(track ["app_end",{"duration":59}])"},
      {"LevelStart", [] { GameTrack::LevelStart(); }, R"(track ["level_start",{"level":4}])"},
      {"LevelComplete", [] { GameTrack::LevelComplete(); }, R"(track ["level_complete",{"level":4}])"},
      {"GameOver", [] { GameTrack::GameOver(); },
       R"(track ["game_over",{"duration":321,"score":12345,"level":4,"use_refresh_num":1,"use_bomb_num":2,)"
       R"("use_brush_num":0,"get_prop_video":3}])"},
      {"Guide", [] { GameTrack::Guide(6); }, R"(track ["guide",{"guide_step":6}])"},
      {"ChangeProp add", [] { GameTrack::ChangeProp(GameTrack::kBomb, 3); },
       R"(track ["prop_change",{"prop_type":"BOMB","add_or_consume":"add","level":4,"count":3}])"},
      {"ChangeProp consume", [] { GameTrack::ChangeProp(GameTrack::kBrush, -1); },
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
    plugin_.calls.clear();
    c.call();
    EXPECT_EQ(plugin_.calls, std::vector<std::string>{c.expected});
  }
}

TEST_F(GameTrackTest, APropCountFromThreeToOneIsAConsumptionOfTwoThenTheNewCount) {
  GameTrack::ChangeProp(GameTrack::kRefresh, 1 - 3);
  GameTrack::UpdateRefreshNum(1);
  EXPECT_EQ(plugin_.calls,
            (std::vector<std::string>{
                R"(track ["prop_change",{"prop_type":"REFRESH","add_or_consume":"consume","level":4,"count":2}])",
                R"(userSet {"prop_refresh":1})"}));
}

TEST_F(GameTrackTest, NoChangeOrAnUnknownPropSendsNothing) {
  fwtest::LogCapture log;
  GameTrack::ChangeProp(GameTrack::kBomb, 0);
  EXPECT_TRUE(log.Lines().empty());
  GameTrack::ChangeProp(3, 1);
  GameTrack::ChangeProp(-1, 1);
  EXPECT_TRUE(plugin_.calls.empty());
  EXPECT_EQ(log.CountContaining("is no prop type"), 2u);
}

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

TEST_F(GameTrackTest, AnEventWhoseGameFactIsNotFilledIsNotSent) {
  GameTrack::Facts facts = GameTrack::GetFacts();
  facts.curLevel = nullptr;
  facts.totalPay = nullptr;
  GameTrack::SetFacts(facts);
  fwtest::LogCapture log;
  GameTrack::LevelStart();
  GameTrack::GameOver();
  GameTrack::ChangeProp(GameTrack::kBomb, 1);
  GameTrack::UpdateTotalPay();
  EXPECT_TRUE(plugin_.calls.empty());
  EXPECT_EQ(log.CountContaining("the game fact curLevel is not filled"), 3u);
  EXPECT_EQ(log.CountContaining("the game fact totalPay is not filled"), 1u);
  GameTrack::UpdateMaxLevel();  // the facts that are filled still work
  EXPECT_EQ(plugin_.calls, std::vector<std::string>{R"(userSet {"max_level":9})"});
}

#else

TEST(GameTrackTest, NeedsTheGameLibrary) {
  GTEST_SKIP() << "GameTrack is in nimbo_game: link it into framework_tests and define NIMBO_GAME_LINKED";
}

#endif

}  // namespace
