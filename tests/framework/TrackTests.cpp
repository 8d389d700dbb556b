// Analytics: the JSON forms handed to the plugin's TrackManager class, the refusals, the editor's
// log, and the game's catalogue of events and user properties (GameTrack).
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "FrameworkTestSupport.h"
#include "TrackTestSupport.h"
#include "engine/bridge/NativeBridge.h"
#include "engine/json/Json.h"
#include "framework/platform/PlatformManager.h"
#include "framework/platform/TrackHelper.h"
#include "framework/platform/TrackManager.h"


using namespace NimboFramework;
using engine::Json;

namespace {

using fwtest::MockPlugin;
using fwtest::TrackTest;


TEST_F(TrackTest, CallsReachThePluginAsCompactJsonText) {
  struct Case {
    std::function<void(TrackManager&)> call;
    // The method name, a space and the argument, in the form in which MockPlugin notes a call.
    const char* expected;
  };
  // Null properties are left out of the array, while an empty object is sent as {}. Text outside
  // ASCII goes out as it is, without escapes.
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
    // The plugin lives for the whole test, so its lists are emptied for each row; otherwise the
    // comparisons would also see the calls of earlier rows.
    plugin_.calls.clear();
    plugin_.classes.clear();
    plugin_.argCounts.clear();
    c.call(TrackManager::Instance());
    EXPECT_EQ(plugin_.calls, std::vector<std::string>{c.expected});
    EXPECT_EQ(plugin_.classes, std::vector<std::string>{"com.nimbo.plugin.mgr.TrackManager"});
    // The name and properties of an event travel in one JSON array, so the plugin gets a single
    // argument. The joined text alone could not show that, as it does not tell where one argument
    // ends.
    EXPECT_EQ(plugin_.argCounts, std::vector<size_t>{1});
  }
}

TEST_F(TrackTest, MembersKeepTheOrderTheyWereWrittenIn) {
  // Sorted by name the members would be a, duration, level, score; with "a" written last, any
  // sorting on the way shows up.
  TrackManager::Instance().Track("game_over", Json{{"duration", 1}, {"score", 2}, {"level", 3}, {"a", 4}});
  EXPECT_EQ(plugin_.calls, std::vector<std::string>{R"(track ["game_over",{"duration":1,"score":2,"level":3,"a":4}])"});
}

TEST_F(TrackTest, MalformedCallsAreRefusedAndSendNothing) {
  struct Case {
    const char* what;
    std::function<void(TrackManager&)> call;
    const char* logged;
  };
  // Null is refused for increments although Track accepts it as "no properties". An increment of
  // "1" is refused as well: digits in a text are not converted to a number.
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
    // A new capture for each row, so the count of one belongs to that row's refusal alone.
    fwtest::LogCapture log;
    c.call(TrackManager::Instance());
    // The list is not emptied between rows, so it has to stay empty through the whole loop.
    EXPECT_TRUE(plugin_.calls.empty());
    EXPECT_EQ(log.CountContaining(c.logged), 1u);
  }
}

TEST_F(TrackTest, WithoutAnAdapterNothingIsSent) {
  // SetUp has already started the manager with its adapter; this second Init replaces it with
  // none. The calls below must then do nothing and not fail.
  TrackManager::Instance().Init(nullptr);
  TrackManager::Instance().Track("comment");
  TrackManager::Instance().UserSet(Json{{"max_level", 1}});
  TrackManager::Instance().UserAdd(Json{{"total_games", 1}});
  EXPECT_TRUE(plugin_.calls.empty());
}

TEST_F(TrackTest, TheEditorThatWritesTheLogSendsNothing) {
  // Both switches have to be on for calls to go to the log in place of the plugin. TearDown sets
  // both back, so later tests are not affected.
  PlatformManager::SetEditor(true);
  TrackManager::SetEditorWritesLog(true);
  fwtest::LogCapture log;
  TrackManager::Instance().Track("comment");
  TrackManager::Instance().UserSet(Json{{"max_level", 4}});
  TrackManager::Instance().UserAdd(Json{{"video_times", 1}});
  EXPECT_TRUE(plugin_.calls.empty());
  // The logged text is the same compact JSON that the plugin would get, behind a prefix for the
  // kind of call.
  EXPECT_EQ(log.CountContaining(R"(Track:["comment"])"), 1u);
  EXPECT_EQ(log.CountContaining(R"(UserSet:{"max_level":4})"), 1u);
  EXPECT_EQ(log.CountContaining(R"(UserAdd:{"video_times":1})"), 1u);

  // The editor on this system sends as the device does; so does the device build everywhere.
  TrackManager::SetEditorWritesLog(false);
  TrackManager::Instance().Track("comment");
  PlatformManager::SetEditor(false);
  TrackManager::SetEditorWritesLog(true);
  TrackManager::Instance().Track("comment");
  // One call with the log switched off and one outside the editor: turning off either switch is
  // enough to send. The three logged calls above add nothing to the count.
  EXPECT_EQ(plugin_.calls.size(), 2u);
}


}  // namespace
