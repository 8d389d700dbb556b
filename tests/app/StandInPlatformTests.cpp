// The stand-in's platform side: the WeChat login card, toasts, the store page of goComment, the
// agreement pages, the back key's quit question, billing, and the platform data object.
#include "tests/app/StandInTestSupport.h"

#include <fstream>
#include <sstream>

#include "app/standin/PlatformDataStore.h"
#include "engine/util/DeviceInfo.h"
#include "engine/util/Log.h"

namespace standin_test {
namespace {

using engine::Json;
using Strings = std::vector<std::string>;

// Reads the platform data back by two roads: through the bridge, as the game does, and as the raw
// text of a file on disk. Tests that care about saving compare the two.
class StandInPlatformTest : public StandInTest {
 protected:
  // Text that does not parse comes back as a JSON string starting with "unparsed: ", so a check on
  // the object fails with the text in view rather than on an empty optional.
  static Json GetData() {
    auto text = engine::NativeBridge::Instance().CallStaticText(standin::DesktopPlugin::kPlatformClass, "getData");
    auto j = engine::ParseJson(text);
    return j ? *j : Json("unparsed: " + text);
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

// ---- login ----------------------------------------------------------------------------------

TEST_F(StandInPlatformTest, AllowingTheWeChatLoginAnswersOnLoginWithTheOpenId) {
  auto& plugin = Install();
  Platform("login", {int64_t{1}});
  Frames(1);
  EXPECT_EQ(Overlays(), Json::array({"login"}));
  EXPECT_TRUE(messages.empty());
  Tap("OnStandInLoginAllow");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "PlatformManager.OnLogin:{\"type\":1,\"id\":\"" + plugin.OpenId() + "\"}");
  EXPECT_EQ(plugin.OpenId().size(), 28u);
  EXPECT_EQ(plugin.OpenId()[0], 'o');
  EXPECT_EQ(Overlays(), Json::array());
}

TEST_F(StandInPlatformTest, TheOpenIdIsStablePerDataFolder) {
  std::string first = Install().OpenId();
  EXPECT_EQ(Install().OpenId(), first);  // a later run on the same folder
  // The id follows from the device id of the data folder: the same folder gives the same player,
  // and another device id gives another open id.
  EXPECT_EQ(first, standin::DesktopPlugin::OpenIdFor(engine::DeviceInfo::DeviceUniqueIdIn(dir)));
  EXPECT_NE(standin::DesktopPlugin::OpenIdFor("another-device"), first);
}

TEST_F(StandInPlatformTest, RefusingTheLoginAnswersNothingAndTheLoginCanBeAskedAgain) {
  Install();
  Platform("login", {int64_t{1}});
  Frames(1);
  Json r = Command(R"({"cmd":"refuseLogin"})");
  EXPECT_EQ(r["ok"], true) << r;
  Frames(2);
  EXPECT_TRUE(messages.empty());
  // Taken once and kept in s: this reading empties the list of notices, so a second call for them
  // would find nothing.
  Json s = Section();
  EXPECT_EQ(s["overlays"], Json::array());
  EXPECT_EQ(s["notices"], Json::array({"已拒绝微信登录"}));

  Platform("login", {int64_t{1}});
  EXPECT_EQ(Command(R"({"cmd":"confirmLogin"})")["ok"], true);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("PlatformManager.OnLogin:{\"type\":1,", 0), 0u) << messages[0];
}

TEST_F(StandInPlatformTest, OtherLoginTypesAreNotOfferedAndAnswerNothing) {
  Install();
  // The numbers on either side of 1, the type that is offered. Each pass expects exactly one
  // notice, which holds in the second pass only because the reading in the first took its own.
  for (int64_t type : {0, 2}) {
    Platform("login", {type});
    Frames(2);
    Json s = Section();  // a reading takes the notices shown since the last one
    EXPECT_EQ(s["overlays"], Json::array()) << type;
    EXPECT_TRUE(messages.empty()) << type;
    EXPECT_EQ(s["notices"], Json::array({"暂不支持该登录方式"})) << type;
  }
}

TEST_F(StandInPlatformTest, ASecondLoginWhileTheCardShowsOpensNoSecondCard) {
  Install();
  Platform("login", {int64_t{1}});
  Platform("login", {int64_t{1}});
  Frames(1);
  EXPECT_EQ(Overlays(), Json::array({"login"}));
}

// ---- toasts and pages -----------------------------------------------------------------------

TEST_F(StandInPlatformTest, AToastIsOnScreenForItsTimeAndListedOnceInTheDump) {
  auto& plugin = Install();
  Platform("showToast", {std::string("今日次数已用完")});
  Frames(1);
  Json s = Section();
  EXPECT_EQ(s["toasts"], Json::array({"今日次数已用完"}));
  EXPECT_EQ(s["toastOnScreen"], "今日次数已用完");
  // The second reading separates a list from a state: the list of toasts was emptied by the first
  // reading, while the toast on screen is still reported.
  s = Section();
  EXPECT_EQ(s["toasts"], Json::array());  // listed since the last dump only
  EXPECT_EQ(s["toastOnScreen"], "今日次数已用完");
  // A press goes through a toast to the game.
  EXPECT_EQ(engine::EventSystem::Instance().RaycastUI({360, 240}), nullptr);
  RealSeconds(plugin.Setting().toastSeconds + 0.05);
  EXPECT_TRUE(Section()["toastOnScreen"].is_null());
}

TEST_F(StandInPlatformTest, ANewToastReplacesTheOneOnScreenAndRestartsItsTime) {
  auto& plugin = Install();
  Platform("showToast", {std::string("第一条")});
  RealSeconds(plugin.Setting().toastSeconds * 0.75);
  Platform("showToast", {std::string("第二条")});
  // With a toast of 2 seconds, the first starts at 0 and the second at 1.5. This stops at 3.0:
  // past 2.0, where the first would have ended, and before 3.5, where the second does. A timer
  // that did not restart would show as an empty screen here.
  RealSeconds(plugin.Setting().toastSeconds * 0.75);
  Json s = Section();
  EXPECT_EQ(s["toasts"], Json::array({"第一条", "第二条"}));
  EXPECT_EQ(s["toastOnScreen"], "第二条");
  s = Section();  // the counts are not taken by a reading
  EXPECT_EQ(s["toastCount"], 2);
  EXPECT_EQ(s["lastToast"], "第二条");
}

TEST_F(StandInPlatformTest, GoCommentLeavesTheGameAndComesBackAfterTheAwaySeconds) {
  auto& plugin = Install();
  Platform("goComment");
  Frames(1);
  EXPECT_TRUE(engine::Engine::Instance().Paused());
  Json s = Section();
  EXPECT_EQ(s["overlays"], Json::array({"store"}));
  EXPECT_EQ(s["away"], true);
  EXPECT_EQ(Command(R"({"cmd":"closeOverlay"})")["ok"], false);  // the store page goes by itself
  // With 3 seconds away, this stops at about 2.7, still paused, and the next wait goes on to about
  // 3.05. The waits count unscaled time, which has to keep running while the engine is paused, or
  // RealSeconds would not return.
  RealSeconds(plugin.Setting().awaySeconds * 0.9);
  EXPECT_TRUE(engine::Engine::Instance().Paused());
  RealSeconds(plugin.Setting().awaySeconds * 0.1 + 0.05);
  Frames(1);
  EXPECT_FALSE(engine::Engine::Instance().Paused());
  EXPECT_EQ(Section()["overlays"], Json::array());
  // One pause and one resume, each heard by two receivers, make two lines of each kind; four would
  // mean the game was paused twice.
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "pause:1"), 2);  // both receivers were told
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "pause:0"), 2);
}

struct PageCase {
  const char* method;
  const char* overlay;
};
// The case as ctest and the failure messages name it.
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.method; }

// WithParamInterface adds just the parameter; TestWithParam would bring in a second
// ::testing::Test beside the one the fixture already has.
class StandInPageTest : public StandInPlatformTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(StandInPageTest, OpensAPageThatClosesAndSendsNothing) {
  Install();
  Platform(GetParam().method);
  Frames(1);
  EXPECT_EQ(Overlays(), Json::array({GetParam().overlay}));
  EXPECT_EQ(Command(R"({"cmd":"closeOverlay"})")["ok"], true);
  EXPECT_EQ(Overlays(), Json::array());
  EXPECT_TRUE(messages.empty());
}

// The last argument names each case by its method. Such a name may hold only letters, digits and
// underscores and must be unique in the suite, which a case added here has to respect.
INSTANTIATE_TEST_SUITE_P(Pages, StandInPageTest,
                         ::testing::Values(PageCase{"showUserAgreement", "agreement"},
                                           PageCase{"showPrivacyPolicy", "privacy"},
                                           PageCase{"goGameCenter", "gameCenter"}),
                         [](const auto& info) { return std::string(info.param.method); });

TEST_F(StandInPlatformTest, SmallCallsLeaveANoticeAndBillingSucceeds) {
  Install();
  Platform("hideLoadingView");
  Platform("logout");
  Platform("doBilling", {std::string("coin_pack_1")});
  Frames(1);
  // Of the three calls only billing is answered, and the answer carries the text that was passed
  // in.
  EXPECT_EQ(messages, Strings{"PlatformManager.OnBillingSuccess:coin_pack_1"});
  EXPECT_EQ(Section()["notices"], Json::array({"启动画面已关闭", "已退出登录", "模拟支付成功：coin_pack_1"}));
}

// ---- the back key ---------------------------------------------------------------------------

TEST_F(StandInPlatformTest, TheBackKeyAsksAndQuitEndsTheProgram) {
  Install();
  Platform("onBackPressed");
  Frames(1);
  EXPECT_EQ(Overlays(), Json::array({"quit"}));
  EXPECT_FALSE(engine::Engine::Instance().QuitRequested());
  Tap("OnStandInQuitConfirm");
  EXPECT_TRUE(engine::Engine::Instance().QuitRequested());
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "pause:1"), 2);  // the game saved on its way out
}

TEST_F(StandInPlatformTest, CancellingTheQuitQuestionKeepsPlaying) {
  Install();
  Platform("onBackPressed");
  Json r = Command(R"({"cmd":"cancelQuit"})");
  EXPECT_EQ(r["ok"], true) << r;
  EXPECT_EQ(Overlays(), Json::array());
  EXPECT_FALSE(engine::Engine::Instance().QuitRequested());
  // A second back press withdraws the question, as on a phone.
  Platform("onBackPressed");
  Platform("onBackPressed");
  Frames(1);
  EXPECT_EQ(Overlays(), Json::array());
  // After a cancel and a withdrawal the question can still be asked, and a confirm that succeeds
  // proves it was up.
  Platform("onBackPressed");
  EXPECT_EQ(Command(R"({"cmd":"confirmQuit"})")["ok"], true);
  EXPECT_TRUE(engine::Engine::Instance().QuitRequested());
}

TEST_F(StandInPlatformTest, TheBackKeyOverAScreenAnswersThatScreen) {
  Install();
  // The banner stays up for the whole test and is not listed among the overlays; it must neither
  // take the back key nor stop the quit question at the end.
  Ad("showBanner", {int64_t{0}});
  Ad("showVideo", {std::string("LevelRed")});
  Platform("onBackPressed");  // a video takes no back key
  Frames(1);
  EXPECT_EQ(Overlays(), Json::array({"video"}));
  Command(R"({"cmd":"watchVideo"})");
  // Drops the messages of the video, so that the empty check below speaks for the login alone.
  messages.clear();

  Platform("login", {int64_t{1}});
  Platform("onBackPressed");  // over the login card: refused
  Frames(2);
  EXPECT_EQ(Overlays(), Json::array());
  EXPECT_TRUE(messages.empty());

  Ad("showInterstitial", {std::string("UI_Withdraw")});
  Platform("onBackPressed");  // over an ad: closed, as its close control would
  Frames(2);
  EXPECT_EQ(Overlays(), Json::array());
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(messages, (Strings{"AdManager.OnAdShow:Interstitial", "AdManager.OnAdClose:Interstitial"}));

  Platform("onBackPressed");  // only the banner left: the quit question
  Frames(1);
  EXPECT_EQ(Overlays(), Json::array({"quit"}));
}

// ---- platform data --------------------------------------------------------------------------

TEST_F(StandInPlatformTest, WithoutAFileGetDataGivesTheDefaults) {
  Install();
  Json d = GetData();
  ASSERT_TRUE(d.is_object()) << d;
  EXPECT_EQ(d["kChannel"], "default");
  EXPECT_EQ(d["kIsRedVersion"], true);
  EXPECT_EQ(d["kIsDebug"], true);
  EXPECT_EQ(d["kIsDeviceRooted"], false);
  // Checked before get<std::string>(), which throws on another type. The test fixes only the form
  // of the id and the nickname, not their value.
  ASSERT_TRUE(d["kPid"].is_string());
  EXPECT_EQ(d["kPid"].get<std::string>().size(), 8u);
  ASSERT_TRUE(d["kNickname"].is_string());
  EXPECT_FALSE(d["kNickname"].get<std::string>().empty());
  // d came from the first plugin and this object from a second one, so equality means the id and
  // the nickname do not change from run to run.
  EXPECT_EQ(Install().PlatformData().Object(), d);  // the same for the same data folder
}

TEST_F(StandInPlatformTest, SetDataIsReadBackAndWrittenToTheFile) {
  std::string file = dir + "/platform.json";
  Install(file);
  Platform("setData", {std::string("kNativePress"), int64_t{3}});
  Platform("setData", {std::string("kAdConfig"), std::string(R"({"unit":"a1"})")});
  Platform("setData", {std::string("kNativePress"), int64_t{4}});
  Json d = GetData();
  EXPECT_EQ(d["kNativePress"], 4);
  EXPECT_EQ(d["kAdConfig"], R"({"unit":"a1"})");  // a text value stays a text
  EXPECT_EQ(d["kChannel"], "default");
  // setData stays silent, while the updatePlatformData command sends OnUpdateData; the frame gives
  // a late message the chance to show up.
  Frames(1);
  EXPECT_TRUE(messages.empty());  // the game waits for no echo

  auto onDisk = engine::ParseJson(ReadFile(file));
  ASSERT_TRUE(onDisk.has_value());
  // The file holds the whole object, defaults included, and not only the keys that were set. It
  // has to, since a file that is read is not filled up with defaults: a saved file with two keys
  // would lose kChannel at the next run.
  EXPECT_EQ(*onDisk, d);
  for (auto& e : std::filesystem::directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
  // A later run reads the file back.
  EXPECT_EQ(Install(file).PlatformData().Object(), d);
}

TEST_F(StandInPlatformTest, AFileIsTheWholeObject) {
  std::string file = dir + "/platform.json";
  // The unnamed stream closes at the end of the statement, so the text is on disk before Install
  // reads it.
  std::ofstream(file) << R"({"kChannel":"OPPO","kIsRedVersion":false})";
  Install(file);
  EXPECT_EQ(GetData(), Json::parse(R"({"kChannel":"OPPO","kIsRedVersion":false})"));
}

TEST_F(StandInPlatformTest, ABadFileGivesTheDefaultsWithOneLogLineAndIsReplacedAtTheFirstChange) {
  std::vector<std::string> lines;
  auto old = engine::SetLogSink([&](engine::LogLevel level, std::string_view line) {
    if (level != engine::LogLevel::Info) lines.emplace_back(line);
  });
  // Nested 100,000 deep: refused, not a crash when the data is copied.
  const std::string deep = "{\"kChannel\":" + std::string(100'000, '[') + std::string(100'000, ']') + "}";
  // A text cut short, JSON that is not an object, an empty file and one nested too deeply. The
  // deep one has to stay last, because the check after the loop looks at the lines of the final
  // pass.
  for (const std::string& text : {std::string("{\"kChannel\": "), std::string("[1, 2]"), std::string(""), deep}) {
    lines.clear();
    std::string file = dir + "/bad.json";
    std::ofstream(file) << text;
    Install(file);
    EXPECT_EQ(lines.size(), 1u) << text.substr(0, 40);
    if (!lines.empty()) {
      EXPECT_NE(lines[0].find(file), std::string::npos) << lines[0];
    }
    EXPECT_EQ(GetData()["kChannel"], "default") << text.substr(0, 40);
    // A plain true or false check, because EXPECT_EQ would print both texts on a failure, and the
    // deep one is over 200,000 characters long.
    EXPECT_TRUE(ReadFile(file) == text);  // left alone until a change
    Platform("setData", {std::string("kRealName"), int64_t{1}});
    // No frame is run between setData and this read, so the file must be written within the call.
    auto onDisk = engine::ParseJson(ReadFile(file));
    ASSERT_TRUE(onDisk && onDisk->is_object()) << text.substr(0, 40);
    EXPECT_EQ((*onDisk)["kRealName"], 1);
  }
  EXPECT_TRUE(!lines.empty() && lines[0].find("nested deeper than") != std::string::npos) << "the deep file's line";
  engine::SetLogSink(old);
}

TEST_F(StandInPlatformTest, UpdatePlatformDataChangesTheDataAndSendsOnUpdateData) {
  Install(dir + "/platform.json");
  Json r = Command(R"({"cmd":"updatePlatformData","data":{"kNickname":"小明"}})");
  EXPECT_EQ(r["ok"], true) << r;
  ASSERT_EQ(messages.size(), 1u);
  // The message carries the whole object after the change, not just the members that were sent.
  EXPECT_EQ(messages[0], "PlatformManager.OnUpdateData:" + engine::DumpJson(GetData()));
  EXPECT_EQ(GetData()["kNickname"], "小明");
  EXPECT_EQ(Section()["platformData"]["kNickname"], "小明");
  EXPECT_EQ(Command(R"({"cmd":"updatePlatformData","data":[1]})")["ok"], false);
  EXPECT_EQ(Command(R"({"cmd":"updatePlatformData"})")["ok"], false);
}

TEST_F(StandInPlatformTest, SetDataWithoutAValueStoresNothing) {
  Install();
  Json before = GetData();
  Platform("setData", {std::string("kRealName")});
  // A key without a value is dropped altogether; were it stored as null, the two objects would
  // differ.
  EXPECT_EQ(GetData(), before);
}

}  // namespace
}  // namespace standin_test
