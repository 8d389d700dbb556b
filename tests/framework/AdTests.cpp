// Advertising: the rewarded video flow, the show calls and what reaches the plugin, the banner,
// the splash after a long absence, and the input-blocking mask.
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "FrameworkTestSupport.h"
#include "PluginTestSupport.h"
#include "engine/bridge/NativeBridge.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "framework/platform/AdHelper.h"
#include "framework/platform/AdManager.h"
#include "framework/platform/AdMask.h"
#include "framework/platform/PlatformManager.h"
#include "framework/time/DateTime.h"

using namespace NimboFramework;

namespace {

using MockPlugin = fwtest::RecordingPlugin;

// The game's adapter derives from AdHelper the same way: it records which notifications arrive,
// and when, relative to the reward.
class RecordingAdHelper : public AdHelper {
 public:
  // The adapter writes into the fixture's own vector, so its entries and those of the rewards and
  // events form a single ordered list.
  explicit RecordingAdHelper(std::vector<std::string>& log) : log_(log) {}
  void OnAdShowEnd(const std::string& adType) override { log_.push_back("adapter OnAdShowEnd " + adType); }
  void OnAdClose(const std::string& adType) override { log_.push_back("adapter OnAdClose " + adType); }
  void OnAdLoadFailed(const std::string& adType) override { log_.push_back("adapter OnAdLoadFailed " + adType); }

 private:
  std::vector<std::string>& log_;
};

// Puts a recording plugin, a recording adapter and two event listeners around AdManager. Tests
// drive it through ShowVideo and similar calls or through PluginSays, then compare log_ (what the
// game would notice) and plugin_.calls (what was asked of the plugin).
class AdTest : public fwtest::FrameworkTest {
 protected:
  void SetUp() override {
    fwtest::FrameworkTest::SetUp();
    // The bridge gets a plain pointer to a member of this fixture, so TearDown has to clear it
    // before the fixture is destroyed.
    engine::NativeBridge::Instance().SetPlugin(&plugin_);
    // The second argument is the key that Remove(this) uses in TearDown. The events are static and
    // outlive the fixture, so a listener left behind would be called with a dangling this in a
    // later test.
    AdManager::videoStartEvent.Add([this] { log_.push_back("videoStartEvent"); }, this);
    AdManager::videoCloseEvent.Add([this] { log_.push_back("videoCloseEvent"); }, this);
    ads_ = &AdManager::Instance();
    ads_->Init(std::make_unique<RecordingAdHelper>(log_));
  }
  void TearDown() override {
    AdManager::videoStartEvent.Remove(this);
    AdManager::videoCloseEvent.Remove(this);
    // The plugin is detached first, then the queue is drained until it is empty, so a message sent
    // but not yet delivered cannot turn up in the next test.
    engine::NativeBridge::Instance().SetPlugin(nullptr);
    while (engine::NativeBridge::Instance().PendingCount() > 0) engine::NativeBridge::Instance().DeliverPending();
    // The editor flag and isMasking are static, so a test that leaves either of them on would
    // change the tests after it.
    PlatformManager::SetEditor(false);
    AdMask::isMasking = false;
    fwtest::FrameworkTest::TearDown();
  }

  // A message from the plugin, delivered by the next frame as on the device.
  void PluginSays(const std::string& method, const std::string& adType) {
    // Sending only queues the message. Running a frame here means the handler has finished when
    // PluginSays returns, so a test can check log_ at once.
    engine::NativeBridge::Instance().SendMessage("AdManager", method, adType);
    engine::Engine::Instance().RunFrame();
  }
  // The name is captured by value because the reward may run many frames after this call has
  // returned.
  std::function<void()> Reward(const std::string& name) {
    return [this, name] { log_.push_back("reward " + name); };
  }
  size_t CountOf(const std::string& entry) const {
    size_t n = 0;
    // The comparison gives a bool, which adds 1 for a match and 0 otherwise.
    for (auto& e : log_) n += e == entry;
    return n;
  }

  MockPlugin plugin_;
  std::vector<std::string> log_;
  AdManager* ads_ = nullptr;
};

// ---- rewarded video -------------------------------------------------------------------------

TEST_F(AdTest, RewardedVideoPaysOnlyWhenWatchedToTheEndAndOnlyOnce) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> messages;
    std::vector<std::string> expected;  // rewards, events and adapter notifications, in order
  };
  // A full viewing logs videoCloseEvent twice, once for the end report and once for the close. On
  // an end report the reward runs first, then the event, then the adapter. A close does not cancel
  // the open request, and a repeated end report is dropped before it reaches the adapter. Other ad
  // types still reach the adapter but touch neither the reward nor the event.
  const Case cases[] = {
      {"watched to the end",
       {{"OnAdShow", "Video"}, {"OnAdShowEnd", "Video"}, {"OnAdClose", "Video"}},
       {"videoStartEvent", "reward a", "videoCloseEvent", "adapter OnAdShowEnd Video", "videoCloseEvent",
        "adapter OnAdClose Video"}},
      {"closed early",
       {{"OnAdShow", "Video"}, {"OnAdClose", "Video"}},
       {"videoStartEvent", "videoCloseEvent", "adapter OnAdClose Video"}},
      {"the end reported twice pays and counts once",
       {{"OnAdShow", "Video"}, {"OnAdShowEnd", "Video"}, {"OnAdShowEnd", "Video"}},
       {"videoStartEvent", "reward a", "videoCloseEvent", "adapter OnAdShowEnd Video"}},
      {"closed early, then a late end report still pays the open request",
       {{"OnAdClose", "Video"}, {"OnAdShowEnd", "Video"}},
       {"videoCloseEvent", "adapter OnAdClose Video", "reward a", "videoCloseEvent", "adapter OnAdShowEnd Video"}},
      {"load failure pays nothing", {{"OnAdLoadFailed", "Video"}}, {"adapter OnAdLoadFailed Video"}},
      {"an interstitial's end pays nothing", {{"OnAdShowEnd", "Interstitial"}}, {"adapter OnAdShowEnd Interstitial"}},
      {"the type is compared exactly", {{"OnAdShowEnd", "video"}}, {"adapter OnAdShowEnd video"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The clean-up at the end of the previous round also writes to log_, so it is emptied before
    // the next request.
    log_.clear();
    ads_->ShowVideo("StartRed", Reward("a"));
    for (auto& [method, type] : c.messages) PluginSays(method, type);
    EXPECT_EQ(log_, c.expected);
    // Whatever is left of the request is paid by an end report, so the next case starts clean.
    ads_->ShowVideo("StartRed", nullptr);
    // The request just made replaces any unpaid reward with an empty one, and this report closes
    // it. After "closed early", for example, reward a is still open and would otherwise remain so.
    PluginSays("OnAdShowEnd", "Video");
  }
  // Each round asks for two videos, the one under test and the one that cleans up, so seven cases
  // give 14 calls.
  EXPECT_EQ(plugin_.CountOf("showVideo(\"StartRed\")"), 2 * std::size(cases));
}

// With no request open, the report is dropped entirely: neither videoCloseEvent nor the adapter
// hears of it.
TEST_F(AdTest, AnEndReportWithNoVideoAskedForPaysNothing) {
  PluginSays("OnAdShowEnd", "Video");
  EXPECT_TRUE(log_.empty());
  EXPECT_FALSE(ads_->HasVideoPending());
}

// There is room for one pending reward, so the second request overwrites the first, although both
// calls still go to the plugin.
TEST_F(AdTest, OnlyTheLastOfTwoVideoRequestsIsPaid) {
  ads_->ShowVideo("GET_BOMB", Reward("first"));
  ads_->ShowVideo("GET_BRUSH", Reward("second"));
  PluginSays("OnAdShowEnd", "Video");
  EXPECT_EQ(CountOf("reward first"), 0u);
  EXPECT_EQ(CountOf("reward second"), 1u);
  EXPECT_EQ(plugin_.calls, (std::vector<std::string>{"showVideo(\"GET_BOMB\")", "showVideo(\"GET_BRUSH\")"}));
}

// The finished request must be cleared before its reward runs. Clearing it afterwards would wipe
// out the request that the reward has just made, and the second end report would pay nothing.
TEST_F(AdTest, ARewardThatAsksForTheNextVideoKeepsThatRequestOpen) {
  ads_->ShowVideo("OnlineRed", [this] {
    log_.push_back("reward first");
    ads_->ShowVideo("StartRed", Reward("second"));
  });
  PluginSays("OnAdShowEnd", "Video");
  EXPECT_TRUE(ads_->HasVideoPending());
  EXPECT_EQ(CountOf("reward second"), 0u);
  PluginSays("OnAdShowEnd", "Video");
  EXPECT_EQ(CountOf("reward first"), 1u);
  EXPECT_EQ(CountOf("reward second"), 1u);
}

TEST_F(AdTest, InTheEditorTheVideoCountsAsWatchedAtOnce) {
  PlatformManager::SetEditor(true);
  ads_->ShowVideo("NuserRedDouble", Reward("a"));
  // The end report is handled inside ShowVideo itself, so no frame is needed. There is no
  // videoStartEvent, because no OnAdShow message arrives.
  EXPECT_EQ(log_, (std::vector<std::string>{"reward a", "videoCloseEvent", "adapter OnAdShowEnd Video"}));
  EXPECT_TRUE(plugin_.calls.empty());
}

TEST_F(AdTest, WithoutAPluginNoVideoIsShownAndNothingIsPaid) {
  engine::NativeBridge::Instance().SetPlugin(nullptr);
  ads_->ShowVideo("LevelRed", Reward("a"));
  // The frame gives a queued message the chance to arrive, so an empty log means that none was
  // sent.
  engine::Engine::Instance().RunFrame();
  EXPECT_TRUE(log_.empty());
}

// ---- show calls -----------------------------------------------------------------------------

TEST_F(AdTest, ShowCallsReachThePluginAdManagerClass) {
  struct Case {
    std::function<void(AdManager&)> call;
    const char* expected;
  };
  // Not every argument is passed on: ShowVideoInterstitial drops its placement name, and
  // ShowBanner sends 0 for true here and for false in the banner test below.
  const Case cases[] = {
      {[](AdManager& a) { a.ShowSplash(); }, "showSplash()"},
      {[](AdManager& a) { a.ShowHotSplash(); }, "showHotSplash()"},
      {[](AdManager& a) { a.ShowOptimizedInter("UI_Setting"); }, "showOptimizedInter(\"UI_Setting\")"},
      {[](AdManager& a) { a.ShowInterstitial("UI_GameOver"); }, "showInterstitial(\"UI_GameOver\")"},
      {[](AdManager& a) { a.ShowVideoInterstitial("UI_LevelPass"); }, "showVideoInterstitial()"},
      {[](AdManager& a) { a.ShowNative("Menu"); }, "showNative(\"Menu\")"},
      {[](AdManager& a) { a.ShowBanner(true); }, "showBanner(0)"},
      {[](AdManager& a) { a.HideBanner(); }, "hideBanner()"},
      {[](AdManager& a) { a.IsVideoReady(); }, "isVideoReady()"},
      {[](AdManager& a) { a.IsBannerReady(); }, "isBannerReady()"},
  };
  for (const Case& c : cases) {
    // Both lists are emptied for each case, so the comparison also fails when a show call reaches
    // the plugin more than once.
    plugin_.calls.clear();
    plugin_.classes.clear();
    c.call(*ads_);
    EXPECT_EQ(plugin_.calls, std::vector<std::string>{c.expected});
    EXPECT_EQ(plugin_.classes, std::vector<std::string>{"com.nimbo.plugin.mgr.AdManager"});
  }
}

TEST_F(AdTest, ReadinessIsThePluginsAnswerAndTrueWithoutAnAdapter) {
  plugin_.boolAnswers = {{"isVideoReady", false}, {"isBannerReady", true}};
  EXPECT_FALSE(ads_->IsVideoReady());
  EXPECT_TRUE(ads_->IsBannerReady());
  // A null adapter is allowed. Readiness is then answered with true without asking the plugin, and
  // show calls do nothing.
  ads_->Init(nullptr);
  plugin_.calls.clear();
  EXPECT_TRUE(ads_->IsVideoReady());
  EXPECT_TRUE(ads_->IsBannerReady());
  ads_->ShowInterstitial("UI_Withdraw");
  EXPECT_TRUE(plugin_.calls.empty());
}

TEST_F(AdTest, InitInstallsThePlainPluginAdapter) {
  // Without an argument Init installs the default adapter in place of the recording one, unlike
  // Init(nullptr), which leaves none.
  ads_->Init();
  ASSERT_NE(ads_->GetAdHelper(), nullptr);
  EXPECT_EQ(ads_->GetAdHelper()->AndroidClass(), "com.nimbo.plugin.mgr.AdManager");
  ads_->ShowVideo("LevelRed", nullptr);
  EXPECT_EQ(plugin_.calls, std::vector<std::string>{"showVideo(\"LevelRed\")"});
}

// AdManager remembers that a banner is up and swallows a repeated ShowBanner. HideBanner resets
// that state, which is why the third request gets through and brings the count to 2.
TEST_F(AdTest, ASecondBannerWithoutHidingReachesThePluginOnce) {
  ads_->ShowBanner(false);
  ads_->ShowBanner(false);
  EXPECT_EQ(plugin_.CountOf("showBanner(0)"), 1u);
  EXPECT_TRUE(ads_->IsBannerShowing());
  ads_->HideBanner();
  EXPECT_FALSE(ads_->IsBannerShowing());
  ads_->ShowBanner(true);
  EXPECT_EQ(plugin_.CountOf("showBanner(0)"), 2u);
}

TEST_F(AdTest, DelayedInterstitialAndNativeWaitGameTime) {
  ads_->ShowInterstitial(0.5f, "UI_LevelPass");
  ads_->ShowNative(1.0f, "Pause");
  // The counts fit a frame of 1/60 s: 0.5 s is 30 frames, so after 29 nothing has been shown and
  // the next frame triggers the interstitial.
  for (int frame = 0; frame < 29; ++frame) engine::Engine::Instance().RunFrame();
  EXPECT_TRUE(plugin_.calls.empty());
  engine::Engine::Instance().RunFrame();
  EXPECT_EQ(plugin_.calls, std::vector<std::string>{"showInterstitial(\"UI_LevelPass\")"});
  engine::Time::SetTimeScale(0);  // game time stands still: the native ad waits
  for (int frame = 0; frame < 60; ++frame) engine::Engine::Instance().RunFrame();
  EXPECT_EQ(plugin_.calls.size(), 1u);
  engine::Time::SetTimeScale(1);
  // The native ad waits 60 frames of game time and 30 had passed before the clock stopped. 30
  // remain, plus one to spare for rounding.
  for (int frame = 0; frame < 31; ++frame) engine::Engine::Instance().RunFrame();
  EXPECT_EQ(plugin_.calls.back(), "showNative(\"Pause\")");
}

TEST_F(AdTest, PluginMessagesReachTheObjectNamedAdManager) {
  // PluginSays addresses its messages to this name, so renaming the object would cut the plugin
  // off. OnMessage answers false for a method it does not know.
  EXPECT_EQ(ads_->Object()->Name(), "AdManager");
  EXPECT_FALSE(ads_->OnMessage("OnSomethingElse", "Video"));
}

// ---- return from the background --------------------------------------------------------------

class HotSplashTest : public AdTest {
 protected:
  // Simulates an absence without waiting: pausing stores the moment, the wall clock is moved
  // forward, and resuming compares the two. Offsets from earlier calls do not matter, since only
  // the difference since the last pause counts.
  void Away(double seconds) {
    engine::Engine::Instance().SetPaused(true);
    engine::WallClock::AddOffset(seconds);
    engine::Engine::Instance().SetPaused(false);
  }
};

TEST_F(HotSplashTest, TheFirstFrameArmsTheSplashWithoutShowingOne) {
  // A pause long ago in an earlier run does not make the launch show a splash.
  engine::PrefStore::Default().SetString(AdManager::kPauseTime, "2020-01-01T00:00:00");
  // The flag is still off before the first frame, which is what keeps the old pause time stored
  // above from causing a splash at launch.
  EXPECT_FALSE(ads_->isHotSplashValid);
  engine::Engine::Instance().RunFrame();
  EXPECT_TRUE(ads_->isHotSplashValid);
  EXPECT_EQ(plugin_.CountOf("showHotSplash()"), 0u);
}

TEST_F(HotSplashTest, AReturnAfterTenSecondsOrMoreShowsTheSplash) {
  struct Case {
    const char* what;
    double awaySeconds;
    std::function<void(AdManager&)> between;  // since the last resume
    bool splash;
  };
  // The limit is inclusive, so 10 s shows the splash and 9 s does not. The 60 s cases are long
  // enough on their own, so a missing splash there must come from the step in between. A native ad
  // being shown does not suppress it, but a click does.
  const Case cases[] = {
      {"9 s away", 9, nullptr, false},
      {"10 s away", 10, nullptr, true},
      {"an hour away", 3600, nullptr, true},
      {"a video was shown", 60, [](AdManager& a) { a.OnAdShow("Video"); }, false},
      {"an interstitial was shown", 60, [](AdManager& a) { a.OnAdShow("Interstitial"); }, false},
      {"a video interstitial was shown", 60, [](AdManager& a) { a.OnAdShow("VideoInterstitial"); }, false},
      {"a native ad was shown", 60, [](AdManager& a) { a.OnAdShow("Native"); }, true},
      {"an ad was clicked", 60, [](AdManager& a) { a.OnAdClick("Native"); }, false},
      {"a video was completed", 60,
       [](AdManager& a) {
         // The request has to be made first, because an end report without one is ignored and
         // would not count as a completed video.
         a.ShowVideo("StartRed", nullptr);
         a.OnAdShowEnd("Video");
       },
       false},
      {"the store page was opened", 60, [](AdManager&) { PlatformManager::Instance().GoGameComment(); }, false},
  };
  // Without this frame the splash would not be armed, and the cases that expect one would fail.
  engine::Engine::Instance().RunFrame();  // the launch
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plugin_.calls.clear();
    // Cases without a step leave this empty, and calling an empty std::function throws.
    if (c.between) c.between(*ads_);
    // Counted after the step in between, so the difference covers the resume alone.
    const size_t before = plugin_.CountOf("showHotSplash()");
    Away(c.awaySeconds);
    EXPECT_EQ(plugin_.CountOf("showHotSplash()") - before, c.splash ? 1u : 0u);
    EXPECT_TRUE(ads_->isHotSplashValid);  // every resume arms the next one
  }
}

TEST_F(HotSplashTest, ThePauseMomentIsStoredAndReadsBackToTheSecond) {
  engine::Engine::Instance().RunFrame();
  const DateTime before = DateTime::DeviceNow();
  engine::Engine::Instance().SetPaused(true);
  const std::string text = engine::PrefStore::Default().GetString(AdManager::kPauseTime);
  std::optional<DateTime> stored = DateTime::Parse(text);
  ASSERT_TRUE(stored.has_value()) << text;
  // The stored text may lose the fraction of a second, so up to one second of difference is
  // accepted.
  EXPECT_LE(std::abs(DateTime::SecondsBetween(before, *stored)), 1.0);
}

TEST_F(HotSplashTest, AMissingOrUnreadablePauseMomentShowsNoSplash) {
  engine::Engine::Instance().RunFrame();
  // The last text has the right shape but month 13, day 45 and hour 99, so the parser must check
  // ranges as well as format.
  for (const char* stored : {"", "yesterday", "2026-13-45T99:00:00"}) {
    SCOPED_TRACE(stored);
    engine::PrefStore::Default().SetString(AdManager::kPauseTime, stored);
    // The resume is called directly, because a real pause through SetPaused(true) would overwrite
    // the text under test.
    ads_->OnApplicationPause(false);
    EXPECT_EQ(plugin_.CountOf("showHotSplash()"), 0u);
  }
}

// ---- the mask -------------------------------------------------------------------------------

class AdMaskTest : public AdTest {};

TEST_F(AdMaskTest, ShowStopsGameTimeAndHidePutsBackTheSavedScale) {
  struct Case {
    const char* what;
    std::function<void(AdMask&)> steps;
    float scaleAfterHide;
  };
  // While the mask is up the scale is 0, so a second Show must not save it again, or Hide would
  // leave the game frozen. ShowEmpty saves nothing, so Hide falls back to the initial 1 even
  // though the scale was 0.5.
  const Case cases[] = {
      {"Show at scale 1", [](AdMask& m) { m.Show(); }, 1},
      {"Show at scale 0.5", [](AdMask& m) { engine::Time::SetTimeScale(0.5f); m.Show(); }, 0.5f},
      {"two Shows keep the scale from before the first",
       [](AdMask& m) { engine::Time::SetTimeScale(0.5f); m.Show(); m.Show(); }, 0.5f},
      {"ShowEmpty without any Show puts back 1", [](AdMask& m) { engine::Time::SetTimeScale(0.5f); m.ShowEmpty(); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Time::SetTimeScale(1);
    // The mask keeps its saved scale between calls, so each case discards the singletons and
    // fetches a new mask afterwards. A pointer taken before the reset must not be used.
    engine::Engine::Instance().Shutdown();
    SingletonRegistry::ResetAllForTests();
    AdMask* mask = &AdMask::Instance();
    c.steps(*mask);
    EXPECT_TRUE(AdMask::isMasking);
    mask->Hide();
    EXPECT_FALSE(AdMask::isMasking);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.scaleAfterHide);
    EXPECT_FALSE(mask->MaskCanvas()->ActiveSelf());
  }
}

TEST_F(AdMaskTest, ShowMakesGameTimeStandStill) {
  AdMask::Instance().Show();
  const double before = engine::Time::time();
  for (int frame = 0; frame < 10; ++frame) engine::Engine::Instance().RunFrame();
  // Exact comparison works here because a scale of 0 adds nothing to the time.
  EXPECT_EQ(engine::Time::time(), before);
}

TEST_F(AdMaskTest, TheLayerIsBuiltOnceAboveEverythingAndCatchesPresses) {
  AdMask* mask = &AdMask::Instance();
  // The first call builds the layer, and the later Show must reuse it, so the pointer is compared
  // after both.
  mask->ShowEmpty();
  engine::SceneObject* layer = mask->MaskCanvas();
  ASSERT_NE(layer, nullptr);
  mask->Show();
  EXPECT_EQ(mask->MaskCanvas(), layer);
  auto* canvas = layer->GetComponent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->SortingOrder(), 32765);
  EXPECT_FLOAT_EQ(mask->MaskGroup()->Alpha(), 1);
  // No frame runs in this test, so the layout is computed by hand before the raycast.
  canvas->UpdateLayout();
  engine::SceneObject* hit = canvas->Raycast({360, 640});
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->Name(), "Mask");
  mask->ShowEmpty();  // invisible, still in the way
  // An alpha of 0 hides the mask but must not take it out of the raycast. The point near the
  // corner shows that it covers more than the middle of the screen.
  EXPECT_FLOAT_EQ(mask->MaskGroup()->Alpha(), 0);
  EXPECT_NE(canvas->Raycast({10, 10}), nullptr);
}

TEST_F(AdMaskTest, TheTipSpeaksTheSystemLanguage) {
  struct Case {
    const char* locale;
    const char* tip;
  };
  const Case cases[] = {{"zh_CN.UTF-8", "广告加载中..."}, {"zh_TW.UTF-8", "广告加载中..."}, {"en_US.UTF-8", "Ad is loading..."}};
  const char* old = getenv("LC_ALL");
  // The value is copied because the setenv calls below may invalidate the pointer returned by
  // getenv.
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    setenv("LC_ALL", c.locale, 1);
    // The mask is built anew for each locale, since a layer that already exists could keep the tip
    // of the previous language.
    engine::Engine::Instance().Shutdown();
    SingletonRegistry::ResetAllForTests();
    AdMask::Instance().ShowEmpty();
    engine::SceneObject* tip = AdMask::Instance().MaskCanvas()->FindChild("Tip");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetComponent<engine::Text>()->GetText(), c.tip);
  }
  // A variable that was not set before is removed, not left behind as an empty string.
  if (saved) setenv("LC_ALL", saved->c_str(), 1);
  else unsetenv("LC_ALL");
}

TEST_F(AdMaskTest, NativeAdsBlockInputWhileShownAndVideoLoadFailureLiftsTheMask) {
  struct Case {
    const char* show;
    const char* showType;
    const char* end;
    const char* endType;
    bool maskedAfterShow;
    bool maskedAfterEnd;
  };
  // Only a native ad raises the mask. Closing or clicking that ad lifts it, while the close of
  // another type leaves it up. A failed video load lifts it even though a native ad raised it.
  const Case cases[] = {
      {"OnAdShow", "Native", "OnAdClose", "Native", true, false},
      {"OnAdShow", "Native", "OnAdClick", "Native", true, false},
      {"OnAdShow", "Native", "OnAdClose", "Video", true, true},
      {"OnAdShow", "Native", "OnAdLoadFailed", "Video", true, false},
      {"OnAdShow", "Video", "OnAdClose", "Video", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.show) + " " + c.showType + " then " + c.end + " " + c.endType);
    PluginSays(c.show, c.showType);
    EXPECT_EQ(AdMask::isMasking, c.maskedAfterShow);
    PluginSays(c.end, c.endType);
    EXPECT_EQ(AdMask::isMasking, c.maskedAfterEnd);
    // The third case ends with the mask still up, so it is hidden here before the next case
    // starts.
    AdMask::Instance().Hide();
  }
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);  // the empty mask never touched game time
}

}  // namespace
