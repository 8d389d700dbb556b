// The stand-in's analytics log, its driver commands when nothing is showing, its calls that
// no phone plugin has, and its settings asset.
#include "tests/app/StandInTestSupport.h"

#include <fstream>

#include "app/standin/AnalyticsLog.h"
#include "app/standin/StandInSetting.h"
#include "engine/core/Assets.h"
#include "engine/util/Log.h"

namespace standin_test {
namespace {

using engine::Json;

// Reads the log from disk instead of asking the plugin, so that its content is checked apart from
// the analyticsLines count.
class StandInTrackTest : public StandInTest {
 protected:
  std::vector<Json> LogLines() {
    std::vector<Json> out;
    std::ifstream in(dir + "/analytics.jsonl");
    std::string line;
    while (std::getline(in, line)) {
      auto j = engine::ParseJson(line);
      // A line that does not parse stays in the result, so the number of entries is still the
      // number of lines.
      out.push_back(j ? *j : Json("unparsed: " + line));
    }
    return out;
  }
};

TEST_F(StandInTrackTest, EachCallAppendsOneLineWithItsParsedArgument) {
  Install();
  // The argument is JSON text. In the log it must appear as nested JSON under data, not as a
  // quoted string.
  Track("track", R"(["level_start",{"level":1}])");
  Track("track", R"(["comment"])");
  Track("userSet", R"({"max_level":3})");
  Track("userAdd", R"({"video_times":1})");
  auto lines = LogLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["method"], "track");
  EXPECT_EQ(lines[0]["data"], Json::parse(R"(["level_start",{"level":1}])"));
  EXPECT_EQ(lines[1]["data"], Json::array({"comment"}));
  EXPECT_EQ(lines[2]["method"], "userSet");
  EXPECT_EQ(lines[2]["data"]["max_level"], 3);
  EXPECT_EQ(lines[3]["method"], "userAdd");
  for (auto& l : lines) {
    ASSERT_TRUE(l["time"].is_string()) << l;
    // 10 characters of date, T, 8 of time, a point, 3 digits and Z make 24.
    EXPECT_EQ(l["time"].get<std::string>().size(), 24u) << l;  // 2026-12-23T08:44:26.123Z
    EXPECT_FALSE(l.contains("invalid")) << l;
  }
  EXPECT_EQ(Section()["analyticsLines"], 4);
}

TEST_F(StandInTrackTest, AnArgumentThatIsNotJsonIsKeptRawAndFlagged) {
  Install();
  // Plain words, an object cut short and an empty text. The quotes in the second must be escaped
  // in the log, or its line would not parse and raw could not be read back.
  for (const char* bad : {"not json", "{\"level\":", ""}) Track("track", bad);
  auto lines = LogLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["raw"], "not json");
  EXPECT_EQ(lines[1]["raw"], "{\"level\":");
  EXPECT_EQ(lines[2]["raw"], "");
  for (auto& l : lines) {
    EXPECT_EQ(l["invalid"], true) << l;
    EXPECT_FALSE(l.contains("data")) << l;
  }
}

TEST_F(StandInTrackTest, ALaterRunAppendsToTheSameLogAndCountsOn) {
  Install();
  Track("track", R"(["app_end",{"duration":59}])");
  Install();  // the next run on the same data folder
  // The count starts from the lines already in the file, not from 0.
  EXPECT_EQ(Section()["analyticsLines"], 1);
  Track("userSet", R"({"max_score":1200})");
  EXPECT_EQ(Section()["analyticsLines"], 2);
  EXPECT_EQ(LogLines().size(), 2u);
}

TEST(StandInAnalyticsTime, IsUtcWithMilliseconds) {
  EXPECT_EQ(standin::AnalyticsLog::IsoTime(0), "1970-01-01T00:00:00.000Z");
  EXPECT_EQ(standin::AnalyticsLog::IsoTime(1798015466.1234), "2026-12-23T08:44:26.123Z");
  // 59.9996 seconds round to 60,000 milliseconds, so the rounding has to come before the split
  // into minutes and seconds; rounding the fraction alone would give 1000 milliseconds in second
  // 59.
  EXPECT_EQ(standin::AnalyticsLog::IsoTime(59.9996), "1970-01-01T00:01:00.000Z");  // carried, not ".1000"
}

// ---- driver commands with nothing to answer ---------------------------------------------------

class StandInDriverTest : public StandInTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(StandInDriverTest, RefusesWhenItsDialogIsNotShowing) {
  Install();
  // Something else is on screen, so that a command answering the wrong dialog would show.
  Ad("showBanner", {int64_t{0}});
  // The store page is an overlay that does not close by command, so closeOverlay belongs in the
  // list too.
  Platform("goComment");
  Frames(1);
  Json r = Command(std::string(R"({"cmd":")") + GetParam() + "\"}");
  EXPECT_EQ(r["ok"], false) << r;
  ASSERT_TRUE(r["error"].is_string()) << r;
  EXPECT_NE(r["error"].get<std::string>().find("showing"), std::string::npos) << r;
  EXPECT_EQ(Overlays(), Json::array({"store"}));
  EXPECT_FALSE(engine::Engine::Instance().QuitRequested());
}

// No naming function is given, so the cases are numbered from 0 in this order, and a command put
// in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Commands, StandInDriverTest,
                         ::testing::Values("watchVideo", "closeVideo", "confirmLogin", "refuseLogin", "closeOverlay",
                                           "confirmQuit", "cancelQuit"));

TEST_F(StandInTest, CallPluginCallsAsTheGameWouldAndRefusesBadArguments) {
  Install();
  Json r = Command(R"({"cmd":"callPlugin","class":"com.nimbo.plugin.mgr.AdManager","method":"showVideo","args":["LevelRed"]})");
  EXPECT_EQ(r["ok"], true) << r;
  EXPECT_EQ(Section()["videoSituation"], "LevelRed");
  r = Command(R"({"cmd":"callPlugin","class":"com.nimbo.plugin.mgr.PlatformManager","method":"getData"})");
  ASSERT_TRUE(r["text"].is_string()) << r;
  EXPECT_EQ(Json::parse(r["text"].get<std::string>())["kChannel"], "default");
  Command(R"({"cmd":"callPlugin","class":"com.nimbo.plugin.mgr.PlatformManager","method":"setData","args":["kRealName",1]})");
  EXPECT_EQ(Section()["platformData"]["kRealName"], 1);
  // No class, args that are not an array, and a number with a fraction. Strings and whole numbers
  // get through in the calls above.
  for (const char* bad : {R"({"cmd":"callPlugin","method":"getData"})",
                          R"({"cmd":"callPlugin","class":"c","method":"m","args":"x"})",
                          R"({"cmd":"callPlugin","class":"c","method":"m","args":[1.5]})"})
    EXPECT_EQ(Command(bad)["ok"], false) << bad;
}

TEST_F(StandInTest, CommandsSayWhenThePluginIsNotInstalled) {
  Install();
  standin::DesktopPlugin::Uninstall();
  Json r = Command(R"({"cmd":"watchVideo"})");
  EXPECT_EQ(r["ok"], false);
  // The command is still known to the driver after Uninstall; its reply gives the reason.
  EXPECT_NE(r["error"].get<std::string>().find("not installed"), std::string::npos) << r;
  EXPECT_FALSE(engine::NativeBridge::Instance().HasPlugin());
}

TEST_F(StandInTest, AMethodNoPhonePluginHasIsLoggedAndAnswersNothing) {
  Install();
  std::vector<std::string> warnings;
  auto old = engine::SetLogSink([&](engine::LogLevel level, std::string_view line) {
    if (level == engine::LogLevel::Warn) warnings.emplace_back(line);
  });
  auto& bridge = engine::NativeBridge::Instance();
  // An unknown method or class gives the empty value of the type asked for: false here, an empty
  // text below. Each also leaves one warning that names it.
  EXPECT_FALSE(bridge.CallStaticBool(standin::DesktopPlugin::kAdClass, "isRewardReady"));
  EXPECT_EQ(bridge.CallStaticText("com.other.Plugin", "getData"), "");
  // Put back before the first ASSERT, which could otherwise leave the test with the sink still
  // pointing at a dead local vector.
  engine::SetLogSink(old);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("isRewardReady"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[1].find("com.other.Plugin.getData"), std::string::npos) << warnings[1];
}

// ---- the settings asset ---------------------------------------------------------------------

TEST(StandInSettingParse, ReadsTheMembersGivenAndKeepsTheOthers) {
  std::string error;
  auto s = standin::StandInSetting::Parse(R"({"videoSeconds":2.5,"videoFailsToLoad":true})", error);
  ASSERT_TRUE(s.has_value()) << error;
  EXPECT_FLOAT_EQ(s->videoSeconds, 2.5f);
  EXPECT_TRUE(s->videoFailsToLoad);
  // Not in the text given, so these are the built-in values: 3 seconds away and 2 for a toast.
  EXPECT_FLOAT_EQ(s->awaySeconds, 3);
  EXPECT_FLOAT_EQ(s->toastSeconds, 2);
}

TEST(StandInSettingParse, RefusesWhatCannotBeASetting) {
  struct Case {
    const char* text;
    const char* errorHas;
  };
  // An empty errorHas is found in any string, so the two texts with no member to blame check only
  // the refusal. The others must name the member at fault: a word for a number, a length of 0 or
  // -1, a 1 for true or false.
  for (Case c : {Case{"[]", ""}, Case{"{\"videoSeconds\":\"five\"}", "videoSeconds"},
                 Case{"{\"videoSeconds\":0}", "videoSeconds"}, Case{"{\"awaySeconds\":-1}", "awaySeconds"},
                 Case{"{\"videoFailsToLoad\":1}", "videoFailsToLoad"}, Case{"{\"toastSeconds\":", ""}}) {
    std::string error;
    EXPECT_FALSE(standin::StandInSetting::Parse(c.text, error).has_value()) << c.text;
    EXPECT_NE(error.find(c.errorHas), std::string::npos) << c.text << " -> " << error;
  }
}

TEST(StandInSettingAsset, TheShippedAssetIsValid) {
  // Guards the asset file itself: a bad edit to it fails here, with the parser's reason.
  auto text = engine::Assets::ReadSettings("StandInSetting");
  ASSERT_TRUE(text.has_value());
  std::string error;
  EXPECT_TRUE(standin::StandInSetting::Parse(*text, error).has_value()) << error;
}

}  // namespace
}  // namespace standin_test
