// The platform manager: forwarding to the plugin, the platform data object and its defaults,
// the debug switch, login and the other plugin messages, the identity settings asset.
#include <map>
#include <string>
#include <vector>

#include "FrameworkTestSupport.h"
#include "PluginTestSupport.h"
#include "engine/app/Engine.h"
#include "engine/bridge/NativeBridge.h"
#include "engine/core/Assets.h"
#include "engine/json/Json.h"
#include "engine/store/DataDir.h"
#include "engine/util/DeviceInfo.h"
#include "framework/core/Debugger.h"
#include "framework/platform/AdManager.h"
#include "framework/platform/IdentitySetting.h"
#include "framework/platform/PlatformDataHelper.h"
#include "framework/platform/PlatformEvent.h"
#include "framework/platform/PlatformHelper.h"
#include "framework/platform/PlatformManager.h"

using namespace NimboFramework;

namespace {

using MockPlugin = fwtest::RecordingPlugin;

// One login event as the handler received it. The defaulted equality lets a test compare a whole
// vector of logins, which checks number, order and content in one expectation.
struct Login {
  LoginType type;
  std::string id;
  bool operator==(const Login&) const = default;
};

// Connects a recording plugin to the bridge, subscribes to the platform events and keeps what they
// raise, so that a test can drive PlatformManager from either side: call it and read plugin_, or
// let the plugin speak and read the recorded events.
class PlatformTest : public fwtest::FrameworkTest {
 protected:
  // The plugin is set and the handlers are added before Init, so anything raised from Init onwards
  // is recorded.
  void SetUp() override {
    fwtest::FrameworkTest::SetUp();
    engine::NativeBridge::Instance().SetPlugin(&plugin_);
    // The handlers capture this fixture, and the same pointer is passed as the key by which
    // TearDown removes them.
    PlatformEvent::loginEvent.Add([this](LoginType t, const std::string& id) { logins_.push_back({t, id}); }, this);
    PlatformEvent::updateDataEvent.Add([this] { ++updates_; }, this);
    PlatformEvent::lunchFromGC.Add([this] { ++launches_; }, this);
    PlatformEvent::withdrawSuccessEvent.Add([this](float amount) { withdrawals_.push_back(amount); }, this);
    // Both billing outcomes go into one list with a prefix, so their relative order can be checked
    // too.
    PlatformEvent::billingSuccessEvent.Add([this](const std::string& id) { billing_.push_back("ok " + id); }, this);
    PlatformEvent::billingFailEvent.Add([this](const std::string& id) { billing_.push_back("failed " + id); }, this);
    platform_ = &PlatformManager::Instance();
    platform_->Init();
  }
  // The handlers go first because they write into this fixture. Messages still waiting in the
  // bridge are then delivered to nobody here, instead of turning up in the next test.
  void TearDown() override {
    PlatformEvent::loginEvent.Remove(this);
    PlatformEvent::updateDataEvent.Remove(this);
    PlatformEvent::lunchFromGC.Remove(this);
    PlatformEvent::withdrawSuccessEvent.Remove(this);
    PlatformEvent::billingSuccessEvent.Remove(this);
    PlatformEvent::billingFailEvent.Remove(this);
    // The bridge holds a plain pointer to plugin_, which dies with the fixture, so it has to be
    // taken back here.
    engine::NativeBridge::Instance().SetPlugin(nullptr);
    while (engine::NativeBridge::Instance().PendingCount() > 0) engine::NativeBridge::Instance().DeliverPending();
    // The editor switch is static and would otherwise stay on for later tests after one that sets
    // it.
    PlatformManager::SetEditor(false);
    fwtest::FrameworkTest::TearDown();
  }

  // A message from the plugin, delivered by the next frame as on the device.
  void PluginSays(const std::string& method, const std::string& text) {
    // SendMessage queues the message under the name of the receiving scene object; the frame that
    // follows delivers it. After PluginSays returns, the events raised by the message have been
    // recorded.
    engine::NativeBridge::Instance().SendMessage("PlatformManager", method, text);
    engine::Engine::Instance().RunFrame();
  }

  // Records calls as text and supplies the answer to getData from its data member.
  MockPlugin plugin_;
  PlatformManager* platform_ = nullptr;
  std::vector<Login> logins_;
  int updates_ = 0;
  int launches_ = 0;
  std::vector<float> withdrawals_;
  std::vector<std::string> billing_;
};

// ---- adapter and forwarding -----------------------------------------------------------------

TEST_F(PlatformTest, InitRunsAtSixtyFramesWithTheScreenKeptAwake) {
  // SetUp has already run Init, so both settings are first moved away from the expected values.
  // Otherwise the checks would pass even if this second Init changed nothing.
  engine::Engine::Instance().SetTargetFrameRate(30);
  engine::Engine::Instance().SetKeepScreenAwake(false);
  platform_->Init();
  EXPECT_EQ(engine::Engine::Instance().TargetFrameRate(), 60);
  EXPECT_TRUE(engine::Engine::Instance().KeepScreenAwake());
  ASSERT_NE(platform_->GetHelper(), nullptr);
  EXPECT_EQ(platform_->GetHelper()->AndroidClass(), "com.nimbo.plugin.mgr.PlatformManager");
}

// Runs one operation per case and expects exactly one plugin call, on the one plugin class. The
// expected text is what RecordingPlugin builds: the method name, then the arguments in brackets,
// separated by commas, with texts in quotes.
TEST_F(PlatformTest, OperationsReachThePluginPlatformManagerClass) {
  struct Case {
    // Takes the manager as a parameter so that the table can be built from lambdas without
    // captures.
    std::function<void(PlatformManager&)> call;
    const char* expected;
  };
  // Some translations are not one to one: LoginType::WECHAT is sent as 1 and ALIPAY as 2, Logout
  // drops its type, GoGameComment calls goComment, and GetData sends no key because the plugin
  // returns the whole object. Quotes inside a text are not escaped by the recorder, hence the
  // doubled quotes around x.
  const Case cases[] = {
      {[](PlatformManager& p) { p.Login(LoginType::WECHAT); }, "login(1)"},
      {[](PlatformManager& p) { p.Login(LoginType::ALIPAY); }, "login(2)"},
      {[](PlatformManager& p) { p.Logout(LoginType::WECHAT); }, "logout()"},
      {[](PlatformManager& p) { p.DoBilling("gem_pack"); }, "doBilling(\"gem_pack\")"},
      {[](PlatformManager& p) { p.SetData("kNativePress", 1); }, "setData(\"kNativePress\",1)"},
      {[](PlatformManager& p) { p.SetData("kAdConfig", std::string("\"x\"")); }, "setData(\"kAdConfig\",\"\"x\"\")"},
      {[](PlatformManager& p) { p.ShowUserAgreement(); }, "showUserAgreement()"},
      {[](PlatformManager& p) { p.ShowPrivacyPolicy(); }, "showPrivacyPolicy()"},
      {[](PlatformManager& p) { p.GoGameCenter(); }, "goGameCenter()"},
      {[](PlatformManager& p) { p.GoGameComment(); }, "goComment()"},
      {[](PlatformManager& p) { p.OnBackPressed(); }, "onBackPressed()"},
      {[](PlatformManager& p) { p.HideLoadingView(); }, "hideLoadingView()"},
      {[](PlatformManager& p) { p.ShowToast("本局道具获取已达上限!"); }, "showToast(\"本局道具获取已达上限!\")"},
      {[](PlatformManager& p) { p.GetData("kChannel", true); }, "getData()"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // The comparisons below are against whole vectors, so calls left from the case before would
    // fail them.
    plugin_.calls.clear();
    plugin_.classes.clear();
    c.call(*platform_);
    // A vector of one element also rules out a second, unwanted call.
    EXPECT_EQ(plugin_.calls, std::vector<std::string>{c.expected});
    EXPECT_EQ(plugin_.classes, std::vector<std::string>{"com.nimbo.plugin.mgr.PlatformManager"});
  }
}

TEST_F(PlatformTest, WithoutAnAdapterNothingReachesThePlugin) {
  // Replaces the adapter from SetUp with none, while the plugin itself stays connected to the
  // bridge.
  platform_->Init(nullptr);
  // The plugin would answer OPPO if asked, so the default channel below shows that the question
  // did not get through.
  plugin_.data = R"({"kChannel":"OPPO"})";
  platform_->Login(LoginType::WECHAT);
  platform_->DoBilling("gem_pack");
  platform_->OnBackPressed();
  platform_->ShowToast("x");
  platform_->HideLoadingView();
  // Even with the argument that asks the plugin afresh, the read gives a JSON null instead of
  // failing.
  EXPECT_TRUE(platform_->GetData("kChannel", true).is_null());
  EXPECT_EQ(PlatformDataHelper::GetChannel(), "default");
  EXPECT_TRUE(plugin_.calls.empty());
}

TEST_F(PlatformTest, GoingToTheStorePageMeansNoSplashOnReturn) {
  // Set to true first, so that the false below must come from GoGameComment.
  AdManager::Instance().isHotSplashValid = true;
  platform_->GoGameComment();
  EXPECT_FALSE(AdManager::Instance().isHotSplashValid);
}

TEST_F(PlatformTest, WhereWeRun) {
  EXPECT_TRUE(PlatformManager::IsMobile());
  // IsMobile follows the presence of a plugin: true while the mock is connected, false as soon as
  // the bridge has none. The editor switch is separate from this and stays off until it is set.
  engine::NativeBridge::Instance().SetPlugin(nullptr);
  EXPECT_FALSE(PlatformManager::IsMobile());
  EXPECT_FALSE(PlatformManager::IsFbIg());
  EXPECT_FALSE(PlatformManager::IsEditor());
  PlatformManager::SetEditor(true);
  EXPECT_TRUE(PlatformManager::IsEditor());
  // Plugin messages are addressed to this object name, as PluginSays does, so renaming the object
  // would cut them off.
  EXPECT_EQ(platform_->Object()->Name(), "PlatformManager");
}

// ---- platform data --------------------------------------------------------------------------

struct DataExpectation {
  // The order of these members must match the braces in ReadAll and in the tables, since both fill
  // them by position.
  std::string channel, pid, nickname, avatar;
  bool red, debug, rooted;
  bool operator==(const DataExpectation&) const = default;
};

// Reads the seven keys through PlatformDataHelper. The elements of a braced list are evaluated
// from left to right, so the channel is read before the nickname and the avatar, which ask the
// plugin again.
DataExpectation ReadAll() {
  return {PlatformDataHelper::GetChannel(),  PlatformDataHelper::GetPid(),       PlatformDataHelper::GetNickname(),
          PlatformDataHelper::GetAvatarUrl(), PlatformDataHelper::IsRedVersion(), PlatformDataHelper::IsDebug(),
          PlatformDataHelper::IsDeviceRooted()};
}

// What a reader gets for an absent or unusable key. Note that the red version and debug switches
// default to on, and only the rooted switch to off.
const DataExpectation kDefaults{"default", "000", "", "", true, true, false};

TEST_F(PlatformTest, OffTheDeviceEveryKeyTakesItsDefault) {
  engine::NativeBridge::Instance().SetPlugin(nullptr);
  EXPECT_EQ(ReadAll(), kDefaults);
}

TEST_F(PlatformTest, BeforeThePlatformManagerExistsEveryKeyTakesItsDefault) {
  // SetUp has already made the manager, so the engine is shut down and the singletons are dropped
  // to get back to the state before it existed.
  engine::Engine::Instance().Shutdown();
  SingletonRegistry::ResetAllForTests();
  // Data is on offer, so defaults and an empty call list together show that the plugin was not
  // asked.
  plugin_.data = R"({"kChannel":"OPPO"})";
  EXPECT_EQ(ReadAll(), kDefaults);
  EXPECT_EQ(PlatformManager::Existing(), nullptr);  // reading made none
  EXPECT_TRUE(plugin_.calls.empty());
}

// Reads the seven keys from differing plugin answers. Null and unusable values give the default of
// their own key and leave the other keys alone; an answer that is no JSON object gives the
// defaults throughout.
TEST_F(PlatformTest, PlatformDataIsReadByKeyWithDefaults) {
  struct Case {
    const char* what;
    const char* data;
    DataExpectation expected;
  };
  // Values are converted where the meaning is plain: the number 7 becomes the text "7", 0 and
  // "false" switch off, "1" switches on. "maybe", an array or an object is no switch, so the
  // default stands.
  const Case cases[] = {
      {"every key",
       R"({"kChannel":"OPPO","kPid":"482913","kNickname":"小明","kAvatarUrl":"http://127.0.0.1/a.png",)"
       R"("kIsRedVersion":false,"kIsDebug":false,"kIsDeviceRooted":true})",
       {"OPPO", "482913", "小明", "http://127.0.0.1/a.png", false, false, true}},
      {"no keys", "{}", kDefaults},
      {"keys that are null", R"({"kChannel":null,"kIsRedVersion":null})", kDefaults},
      {"empty text", "", kDefaults},
      {"not JSON", "{\"kChannel\":", kDefaults},
      {"JSON that is not an object", R"(["kChannel","OPPO"])", kDefaults},
      {"numbers as texts", R"({"kChannel":7,"kPid":482913})", {"7", "482913", "", "", true, true, false}},
      {"switches as numbers and texts", R"({"kIsRedVersion":0,"kIsDebug":"false","kIsDeviceRooted":"1"})",
       {"default", "000", "", "", false, false, true}},
      {"switches that are no switches take their defaults",
       R"({"kIsRedVersion":"maybe","kIsDebug":[],"kIsDeviceRooted":{}})", kDefaults},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An unreadable answer keeps the object read before, so without a new manager the empty text
    // case, for one, could be answered from an earlier case's data.
    engine::Engine::Instance().Shutdown();
    SingletonRegistry::ResetAllForTests();
    PlatformManager::Instance().Init();
    // Setting the data after Init is early enough, because the plugin is asked at the first read
    // and not by Init.
    plugin_.data = c.data;
    EXPECT_EQ(ReadAll(), c.expected);
  }
}

TEST_F(PlatformTest, NicknameAndAvatarAreReadAfreshTheOthersOnlyWhileNothingIsCached) {
  plugin_.data = R"({"kChannel":"OPPO","kNickname":"小明"})";
  EXPECT_EQ(PlatformDataHelper::GetChannel(), "OPPO");
  EXPECT_EQ(PlatformDataHelper::GetChannel(), "OPPO");
  // The second read came from the cached object.
  EXPECT_EQ(plugin_.CountOf("getData()"), 1u);
  // The changed answer goes unnoticed until something asks the plugin again; the nickname read
  // below does so.
  plugin_.data = R"({"kChannel":"vivo","kNickname":"小红"})";
  EXPECT_EQ(PlatformDataHelper::GetNickname(), "小红");
  EXPECT_EQ(PlatformDataHelper::GetAvatarUrl(), "");
  // One call for the first channel read, one for the nickname and one for the avatar make three.
  EXPECT_EQ(plugin_.CountOf("getData()"), 3u);
  EXPECT_EQ(PlatformDataHelper::GetChannel(), "vivo");  // the re-read replaced the cache
  EXPECT_EQ(plugin_.CountOf("getData()"), 3u);
}

// Each nickname read asks the plugin again, so every bad answer is really received. The object
// cached before must then serve both this read and the channel.
TEST_F(PlatformTest, AnUnreadableReReadKeepsTheCachedObject) {
  plugin_.data = R"({"kChannel":"OPPO","kNickname":"小明"})";
  EXPECT_EQ(PlatformDataHelper::GetNickname(), "小明");
  // The last two are valid JSON but not objects, and are refused like the texts that do not parse.
  for (const char* bad : {"", "{oops", "42", "null"}) {
    SCOPED_TRACE(bad);
    plugin_.data = bad;
    // The fallback is the cached name and not the default, which would be an empty text.
    EXPECT_EQ(PlatformDataHelper::GetNickname(), "小明");
    EXPECT_EQ(PlatformDataHelper::GetChannel(), "OPPO");
  }
}

TEST_F(PlatformTest, UpdateDataReplacesTheWholeObject) {
  plugin_.data = R"({"kChannel":"OPPO","kPid":"123"})";
  EXPECT_EQ(PlatformDataHelper::GetPid(), "123");
  // The new object holds only the channel. Were it merged into the old one, kPid would still read
  // 123.
  PluginSays("OnUpdateData", R"({"kChannel":"vivo"})");
  EXPECT_EQ(updates_, 1);
  EXPECT_EQ(PlatformDataHelper::GetChannel(), "vivo");
  EXPECT_EQ(PlatformDataHelper::GetPid(), "000");  // gone from the new object
  // The single call belongs to the first GetPid. The update brought its object along, so the reads
  // after it needed no further question.
  EXPECT_EQ(plugin_.CountOf("getData()"), 1u);
}

TEST_F(PlatformTest, AnUnreadableUpdateIsRefusedAndRaisesNothing) {
  fwtest::LogCapture log;
  // A good update first, so that there is an object to keep and the count of updates stands at 1
  // before the bad ones arrive.
  PluginSays("OnUpdateData", R"({"kChannel":"vivo"})");
  for (const char* bad : {"", "{\"kChannel\":", "[1,2]", "\"text\"", "null"}) {
    SCOPED_TRACE(bad);
    PluginSays("OnUpdateData", bad);
    // Still the count from the good update: a refused one must not tell listeners that data
    // changed.
    EXPECT_EQ(updates_, 1);
    EXPECT_EQ(PlatformDataHelper::GetChannel(), "vivo");
  }
  // One line for each of the five refused texts; the good update adds none.
  EXPECT_EQ(log.CountContaining("the platform data read before is kept"), 5u);
}

// ---- the debug switch -----------------------------------------------------------------------

TEST_F(PlatformTest, TheDebugLogWritesWhileTheSwitchIsOnOrAbsent) {
  struct Case {
    const char* data;
    bool writes;
  };
  // Only an explicit false silences the log. A missing key, or an answer that cannot be read,
  // leaves it writing.
  const Case cases[] = {
      {R"({"kIsDebug":false})", false},
      {R"({"kIsDebug":true})", true},
      {R"({"kChannel":"OPPO"})", true},
      {"", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    PluginSays("OnUpdateData", "{}");  // a fresh object for each case
    plugin_.data = c.data;
    // With true as its second argument the call asks the plugin although an object has just been
    // stored, so the case's own switch is in force before the line is logged.
    platform_->GetData("kIsDebug", true);
    // Opened after the message and the read, so lines written by those steps are not captured.
    fwtest::LogCapture log;
    Debugger::Log("a line of the debug log");
    EXPECT_EQ(log.CountContaining("a line of the debug log"), c.writes ? 1u : 0u);
  }
}

// Debugger::Log consults the debug switch, and the switch is read from the platform data. A log
// line written while getData is still running could therefore start another getData, and so on
// without end; the counts below show that it does not.
TEST_F(PlatformTest, ALogLineWrittenWhileThePluginAnswersDoesNotAskAgain) {
  int nested = 0;
  // RecordingPlugin runs this inside CallText, before it returns the data, which puts the log call
  // in the middle of the outer read.
  plugin_.onGetData = [&] {
    ++nested;
    Debugger::Log("plugin: reading the platform data");
  };
  plugin_.data = R"({"kIsDebug":false})";
  fwtest::LogCapture log;
  // The outer read still gets the plugin's false, although the nested line was judged by the
  // default.
  EXPECT_FALSE(PlatformDataHelper::IsDebug());
  EXPECT_EQ(nested, 1);
  EXPECT_EQ(plugin_.CountOf("getData()"), 1u);
  EXPECT_EQ(log.CountContaining("plugin: reading"), 1u);  // nothing was cached yet: the switch read as on
}

// ---- login ----------------------------------------------------------------------------------

TEST_F(PlatformTest, LoginAnswersBecomeLoginEvents) {
  struct Case {
    const char* text;
    Login expected;
  };
  // An object without a type is reported as NONE with its id, and text that is no JSON object
  // becomes the id as it stands. A type counts when it is a whole number that is known: 1.0 passes
  // as 1, while "1" as text, 7 and 1.5 do not. A numeric id is turned into text, so 123 arrives as
  // "123".
  const Case cases[] = {
      {R"({"type":1,"id":"abc"})", {LoginType::WECHAT, "abc"}},
      {R"({"type":2,"id":"2088"})", {LoginType::ALIPAY, "2088"}},
      {R"({"type":1.0,"id":"abc"})", {LoginType::WECHAT, "abc"}},
      {R"({"type":1,"id":123})", {LoginType::WECHAT, "123"}},
      {R"({"id":"abc"})", {LoginType::NONE, "abc"}},
      {"{}", {LoginType::NONE, ""}},
      {"not json", {LoginType::NONE, "not json"}},
      {"[1,\"abc\"]", {LoginType::NONE, "[1,\"abc\"]"}},
      {"", {LoginType::NONE, ""}},
      // No account to bind: reported as no login, with the whole answer.
      {R"({"type":1,"id":""})", {LoginType::NONE, R"({"type":1,"id":""})"}},
      {R"({"type":1})", {LoginType::NONE, R"({"type":1})"}},
      {R"({"type":"1","id":"abc"})", {LoginType::NONE, R"({"type":"1","id":"abc"})"}},
      {R"({"type":7,"id":"abc"})", {LoginType::NONE, R"({"type":7,"id":"abc"})"}},
      {R"({"type":1.5,"id":"abc"})", {LoginType::NONE, R"({"type":1.5,"id":"abc"})"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Emptied so that the comparison below proves one event per answer, no more and no fewer.
    logins_.clear();
    PluginSays("OnLogin", c.text);
    EXPECT_EQ(logins_, std::vector<Login>{c.expected});
  }
}

TEST_F(PlatformTest, OffTheDeviceLoginAnswersAtOnceWithTheDeviceIdentifier) {
  // Points the data folder at this test's own directory, so the identifier compared below comes
  // from there.
  engine::DataDir::Resolve(dir_.Path().string());
  engine::NativeBridge::Instance().SetPlugin(nullptr);
  platform_->Login(LoginType::WECHAT);
  // No frame has run since Login, so the event was raised inside the call itself.
  ASSERT_EQ(logins_.size(), 1u);
  // WECHAT was asked for, but without a plugin there is no such account, and the answer says so by
  // its type.
  EXPECT_EQ(logins_[0].type, LoginType::NONE);
  EXPECT_EQ(logins_[0].id, engine::DeviceInfo::DeviceUniqueIdIn(dir_.Path().string()));
  EXPECT_EQ(logins_[0].id.size(), 32u);
}

// ---- purchases, withdrawals, game centre -----------------------------------------------------

TEST_F(PlatformTest, PurchasesSucceedAtOnceInTheEditorAndOtherwiseWaitForThePlugin) {
  PlatformManager::SetEditor(true);
  platform_->DoBilling("gem_pack");
  EXPECT_EQ(billing_, std::vector<std::string>{"ok gem_pack"});
  // The mock is still connected here, so the editor switch alone keeps the purchase away from it.
  EXPECT_TRUE(plugin_.calls.empty());

  PlatformManager::SetEditor(false);
  billing_.clear();
  platform_->DoBilling("coin_pack");
  // Sending the request raises nothing; the events come from the two messages below.
  EXPECT_TRUE(billing_.empty());
  EXPECT_EQ(plugin_.calls, std::vector<std::string>{"doBilling(\"coin_pack\")"});
  // Each message raises its own event with its text as the product. A failure does not block a
  // later success for the same product.
  PluginSays("OnBillingFailed", "coin_pack");
  PluginSays("OnBillingSuccess", "coin_pack");
  EXPECT_EQ(billing_, (std::vector<std::string>{"failed coin_pack", "ok coin_pack"}));
}

TEST_F(PlatformTest, WithdrawalReportsCarryADecimalAmount) {
  struct Case {
    const char* text;
    // Empty when the report must raise no event.
    std::vector<float> raised;
  };
  // Blanks around the number and a minus sign are accepted. Trailing text, nan and the exponent
  // form are refused, although common number parsers would take the last two.
  const Case cases[] = {
      {"12.5", {12.5f}}, {"0.3", {0.3f}}, {" 3 ", {3.0f}}, {"-1", {-1.0f}},
      {"", {}},          {"abc", {}},     {"1.5元", {}},   {"nan", {}},    {"1e3", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    withdrawals_.clear();
    PluginSays("OnWithdrawSuccess", c.text);
    // Floats are compared exactly, so "0.3" has to convert to the very value of 0.3f.
    EXPECT_EQ(withdrawals_, c.raised);
  }
}

TEST_F(PlatformTest, ALaunchFromTheGameCentreIgnoresItsText) {
  PluginSays("OnLaunchFromGameCenter", "anything at all");
  EXPECT_EQ(launches_, 1);
  // OnMessage returns false for a message that PlatformManager does not handle, such as this
  // advertising one.
  EXPECT_FALSE(platform_->OnMessage("OnAdShow", "Video"));
}

// ---- identity settings ----------------------------------------------------------------------

class IdentitySettingTest : public fwtest::FrameworkTest {
 protected:
  // An assets folder of the test's own, so that the authored asset is not found behind it.
  void UseOwnAssets() {
    // The folder is made before the asset paths are pointed at it, so a missing asset means a
    // missing file and not a missing directory.
    std::filesystem::create_directories(assets_.Path() / "settings");
    engine::Assets::SetRoot(assets_.Path().string());
    engine::Assets::SetSettingsDir((assets_.Path() / "settings").string());
  }
  void WriteAsset(const std::string& text) { assets_.Write("settings/IdentitySetting.json", text); }
  void TearDown() override {
    // The root is shared by the whole program and points into assets_, which goes away with this
    // fixture.
    engine::Assets::SetRoot("");
    fwtest::FrameworkTest::TearDown();
  }

  fwtest::TempDir assets_;
};

TEST_F(IdentitySettingTest, TheAuthoredAssetHoldsTheServiceAddresses) {
  // Reads the asset from the source tree, so the file that is really authored is checked and not a
  // copy made by the test.
  engine::Assets::SetSettingsDir(std::string(NIMBO_SOURCE_ASSETS) + "/settings");
  const IdentitySetting* setting = IdentitySetting::Instance();
  ASSERT_NE(setting, nullptr);
  EXPECT_TRUE(setting->checkUrl.starts_with("https://"));
  EXPECT_TRUE(setting->checkUrl.ends_with("/idcard/authentication/check"));
  EXPECT_TRUE(setting->queryUrl.ends_with("/idcard/authentication/query"));
  EXPECT_TRUE(setting->behaviourUrl.ends_with("/behavior/collection/loginout"));
  EXPECT_EQ(IdentitySetting::Instance(), setting);  // loaded once
}

TEST_F(IdentitySettingTest, AMissingAssetIsAskedForAgainUntilItIsThere) {
  UseOwnAssets();
  // A failed load gives null and is not remembered, which is what lets the next call find the file
  // written in between.
  EXPECT_EQ(IdentitySetting::Instance(), nullptr);
  // Leaves out the secret key and the addresses. Those members keep the values built into
  // IdentitySetting, as the last two checks show.
  WriteAsset(R"({"appId":"app-1","bizId":"biz-1"})");
  const IdentitySetting* setting = IdentitySetting::Instance();
  ASSERT_NE(setting, nullptr);
  EXPECT_EQ(setting->appId, "app-1");
  EXPECT_EQ(setting->secretKey, "");
  EXPECT_TRUE(setting->queryUrl.ends_with("/idcard/authentication/query"));  // the default
}

TEST_F(IdentitySettingTest, ARefusedAssetNeverQuotesTheSecretKey) {
  UseOwnAssets();
  // The key is given as a number where text is expected, so the whole asset is refused.
  WriteAsset(R"({"appId":"app-1","secretKey":987654321987})");
  fwtest::LogCapture log;
  EXPECT_EQ(IdentitySetting::Instance(), nullptr);
  // Stops here unless there is exactly one line, because the checks below index it.
  ASSERT_EQ(log.Lines().size(), 1u);
  // The message has to name the faulty member to be of use, but must not repeat its value, since
  // logs can be read by others.
  EXPECT_NE(log.Lines()[0].find("secretKey"), std::string::npos);
  EXPECT_EQ(log.Lines()[0].find("987654321987"), std::string::npos);
}

}  // namespace
