// The stand-in's advertising: the rewarded video and its countdown on real time, the early
// close, the video that fails to load, interstitials, native ads, the splash and the banner.
#include "tests/app/StandInTestSupport.h"

#include "app/standin/VideoAdPanel.h"

namespace standin_test {
namespace {

using engine::Json;
using Strings = std::vector<std::string>;

// What a fully watched video sends, in this order. OnAdShowEnd is what tells it from a video
// closed early, which sends OnAdClose alone.
const Strings kWatched = {"AdManager.OnAdShow:Video", "AdManager.OnAdShowEnd:Video", "AdManager.OnAdClose:Video"};

class StandInAdTest : public StandInTest {};

TEST_F(StandInAdTest, VideoWatchedToTheEndSendsTheThreeMessagesAfterTheCountdown) {
  Install();
  Ad("showVideo", {std::string("LevelRed")});
  Frames(1);
  EXPECT_EQ(Overlays(), Json::array({"video"}));
  EXPECT_EQ(Section()["videoSituation"], "LevelRed");
  // The later checks go through this pointer, so a missing panel ends the test here instead of
  // crashing it.
  auto* video = standin::StandInOverlay::Get().Top<standin::VideoAdPanel>();
  ASSERT_NE(video, nullptr);
  EXPECT_EQ(video->CountdownShown(), 5);

  RealSeconds(1.05);
  // The number shown is rounded up: after 1.05 s of 5 there are 3.95 s left and it shows 4; with
  // 0.1 s left it still shows 1.
  EXPECT_EQ(video->CountdownShown(), 4);
  RealSeconds(3.85);  // 4.9 s in: still playing, nothing sent
  EXPECT_EQ(video->CountdownShown(), 1);
  // The streamed messages[0] is evaluated only when the check fails, so the empty list is not
  // indexed.
  EXPECT_TRUE(messages.empty()) << messages[0];
  EXPECT_NEAR(Section()["videoCountdown"].get<double>(), 0.1, 0.02);

  // This completes the 5 seconds. From here on the overlay is gone, so the checks use the messages
  // and the dumped section and no longer the video pointer.
  RealSeconds(0.1);
  Frames(1);
  EXPECT_EQ(messages, kWatched);
  EXPECT_EQ(Overlays(), Json::array());
  EXPECT_TRUE(Section()["videoCountdown"].is_null());
}

TEST_F(StandInAdTest, TheCountdownRunsOnRealTimeWhileGameTimeIsStopped) {
  // The second argument is the video's length, here 2 seconds. With the time scale at 0, a
  // countdown on game time would never end, while the 2 real seconds below finish it and game time
  // stays at 0.
  Install("", 2.f);
  engine::Time::SetTimeScale(0);
  Ad("showVideo", {std::string("StartRed")});
  RealSeconds(2.0);
  Frames(1);
  EXPECT_EQ(messages, kWatched);
  EXPECT_EQ(engine::Time::time(), 0);
}

TEST_F(StandInAdTest, TheVideoSecondsComeFromTheSettingUnlessTheOptionsSayOtherwise) {
  auto& plugin = Install();
  EXPECT_FLOAT_EQ(plugin.Setting().videoSeconds, 5);  // assets/settings/StandInSetting.json
  // A length given to Install wins over the 5 seconds of the settings file.
  EXPECT_FLOAT_EQ(Install("", 1.5f).Setting().videoSeconds, 1.5f);
}

TEST_F(StandInAdTest, ClosingEarlyByTheCloseButtonSendsOnlyOnAdClose) {
  Install();
  Ad("showVideo", {std::string("OnlineRed")});
  RealSeconds(2);
  Tap("OnStandInVideoClose");
  EXPECT_EQ(messages, Strings{"AdManager.OnAdClose:Video"});
  EXPECT_EQ(Overlays(), Json::array());
  // 2 s before the close and 4 s after it make 6 s, past the 5 s end, so a countdown still running
  // would have added its messages by now.
  RealSeconds(4);  // the countdown is gone with the video: nothing is paid later
  EXPECT_EQ(messages.size(), 1u);
}

// No real time is advanced here: the commands alone finish or close the video, with the same
// messages as the countdown and the close button.
TEST_F(StandInAdTest, DriverCommandsWatchOrCloseTheVideoAtOnce) {
  Install();
  Ad("showVideo", {std::string("GET_BOMB")});
  Json r = Command(R"({"cmd":"watchVideo"})");
  EXPECT_EQ(r["ok"], true) << r;
  EXPECT_EQ(messages, kWatched);

  // The list keeps growing over the test, so the first video's three messages have to go before
  // the second is checked.
  messages.clear();
  Ad("showVideo", {std::string("GET_BRUSH")});
  r = Command(R"({"cmd":"closeVideo"})");
  EXPECT_EQ(r["ok"], true) << r;
  EXPECT_EQ(messages, Strings{"AdManager.OnAdClose:Video"});
}

TEST_F(StandInAdTest, ASecondVideoWhileOnePlaysIsIgnored) {
  Install();
  Ad("showVideo", {std::string("LevelRed")});
  RealSeconds(1);
  Ad("showVideo", {std::string("StartRed")});
  Frames(1);
  EXPECT_EQ(Overlays(), Json::array({"video"}));
  EXPECT_EQ(Section()["videoSituation"], "LevelRed");
  // 1 s and 4.1 s make 5.1 s, enough for the first video. Had the second request restarted the
  // countdown, only 4.1 of its 5 s would be over and the list would still be empty.
  RealSeconds(4.1);
  Frames(1);
  EXPECT_EQ(messages, kWatched);
}

TEST_F(StandInAdTest, AVideoThatFailsToLoadSendsOnAdLoadFailedAndShowsNothing) {
  auto& plugin = Install();
  // Install returns a reference to the live plugin, so the flag set here already applies to the
  // request on the next line.
  plugin.Setting().videoFailsToLoad = true;
  Ad("showVideo", {std::string("LevelRed")});
  Frames(1);
  EXPECT_EQ(messages, Strings{"AdManager.OnAdLoadFailed:Video"});
  EXPECT_EQ(Overlays(), Json::array());
  // With no video on screen the driver command is refused, not silently accepted.
  EXPECT_EQ(Command(R"({"cmd":"watchVideo"})")["ok"], false);
}

TEST_F(StandInAdTest, ReadinessIsAlwaysTrue) {
  Install();
  auto& bridge = engine::NativeBridge::Instance();
  EXPECT_TRUE(bridge.CallStaticBool(standin::DesktopPlugin::kAdClass, "isVideoReady"));
  EXPECT_TRUE(bridge.CallStaticBool(standin::DesktopPlugin::kAdClass, "isBannerReady"));
}

// One closable screen: the method that opens it, whether that method takes a situation argument,
// the name it has in the overlay list and the ad type in its messages.
struct AdCase {
  const char* method;
  bool withSituation;
  const char* overlay;
  const char* adType;  // "" when the screen sends no ad messages
};
// The case as ctest and the failure messages name it.
void PrintTo(const AdCase& c, std::ostream* os) { *os << c.method; }

// The parameter interface runs the one test body below once for each AdCase in the list after it.
class StandInClosableAdTest : public StandInTest, public ::testing::WithParamInterface<AdCase> {};

TEST_P(StandInClosableAdTest, ShowsAClosableScreenAndReportsItsLifeCycle) {
  const AdCase& c = GetParam();
  Install();
  engine::NativeArgs args;
  if (c.withSituation) args.push_back(std::string("UI_Setting"));
  Ad(c.method, args);
  Frames(1);
  EXPECT_EQ(Overlays(), Json::array({c.overlay}));
  Strings shown, closed;
  // Tests the first character, so "" leaves both lists empty. For "Native" the screen sends
  // OnAdShow:Native when it opens, and closing adds OnAdClose:Native; closed repeats the first
  // message because the list is not cleared in between.
  if (*c.adType) {
    shown = {std::string("AdManager.OnAdShow:") + c.adType};
    closed = {shown[0], std::string("AdManager.OnAdClose:") + c.adType};
  }
  EXPECT_EQ(messages, shown);
  Tap("OnStandInOverlayClose");
  EXPECT_EQ(Overlays(), Json::array());
  EXPECT_EQ(messages, closed);
}

// Each test is named after its method, since test names must be unique and three of the cases
// share the overlay "interstitial".
INSTANTIATE_TEST_SUITE_P(Screens, StandInClosableAdTest,
                         ::testing::Values(AdCase{"showInterstitial", true, "interstitial", "Interstitial"},
                                           AdCase{"showOptimizedInter", true, "interstitial", "Interstitial"},
                                           AdCase{"showVideoInterstitial", false, "interstitial", "VideoInterstitial"},
                                           AdCase{"showNative", true, "native", "Native"},
                                           AdCase{"showHotSplash", false, "splash", ""},
                                           AdCase{"showSplash", false, "splash", ""}),
                         [](const auto& info) { return std::string(info.param.method); });

TEST_F(StandInAdTest, TheBannerStaysUnderTheOtherScreensUntilHidden) {
  Install();
  Ad("showBanner", {int64_t{0}});
  Ad("showBanner", {int64_t{0}});  // a second request shows no second banner
  Frames(1);
  EXPECT_EQ(Overlays(), Json::array()) << "the banner is not one of the overlays that close";
  EXPECT_EQ(Section()["banner"], true);
  Ad("showInterstitial", {std::string("UI_GameOver")});
  Ad("showVideo", {std::string("LevelRed")});
  Frames(1);
  // The overlays are listed in the order they were shown, and an interstitial does not keep a
  // video from opening above it.
  EXPECT_EQ(Overlays(), Json::array({"interstitial", "video"}));
  Ad("hideBanner");
  Frames(1);
  EXPECT_EQ(Overlays(), Json::array({"interstitial", "video"}));
  EXPECT_EQ(Section()["banner"], false);
  // closeOverlay takes the topmost closable ad: the interstitial, not the video.
  EXPECT_EQ(Command(R"({"cmd":"closeOverlay"})")["ok"], true);
  EXPECT_EQ(Overlays(), Json::array({"video"}));
}

TEST_F(StandInAdTest, TheOverlayCoversTheGameAndItsPopupsAndSurvivesASceneLoad) {
  Install();
  // The scene is registered under 1, the number LoadScene takes below. The video is already open
  // when the load is requested, so finding it afterwards shows that it outlived the change of
  // scene.
  engine::SceneGraph::Instance().RegisterScene(1, "Game", [] { engine::SceneObject::Create("Board"); });
  Ad("showVideo", {std::string("LevelRed")});
  engine::SceneGraph::Instance().LoadScene(1);
  Frames(2);
  EXPECT_EQ(engine::SceneGraph::Instance().ActiveScene().name, "Game");
  EXPECT_EQ(Overlays(), Json::array({"video"}));
  auto* canvas = standin::StandInOverlay::Get().Object()->GetComponent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_GT(canvas->SortingOrder(), 32765);  // above the game's ad mask
  // A press anywhere lands on the video, not on what is under it.
  auto* hit = engine::EventSystem::Instance().RaycastUI({100, 300});
  ASSERT_NE(hit, nullptr);
  // The press may hit any child of the video, so the root's name is compared, not the hit object
  // itself.
  EXPECT_EQ(hit->Root()->Name(), standin::StandInOverlay::kObjectName);
}

}  // namespace
}  // namespace standin_test
