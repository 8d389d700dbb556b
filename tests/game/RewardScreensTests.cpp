// The reward screens in the game scene on the manual clock with the null device: the money
// labels, the four reward popups and their exactly-once credit, the online button's checks,
// the won-amount count-up and coin flight to the balance, the review prompt, and the withdrawal
// popups' bars, checks and status texts. The backend client is not started here (nothing is
// sent); the real backend is crossed in the reward scenario.
//
// Sections
//   1. formats and pure helpers
//   2. fixture
//   3. reward popups
//   4. online button, balance and the won-amount animation
//   5. review prompt
//   6. withdrawal screens
//   7. screenshots
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "RecordingTrack.h"
#include "backend/GwDataManager.h"
#include "engine/app/Engine.h"
#include "engine/bridge/NativeBridge.h"
#include "engine/render/Screenshot.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneGraph.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/platform/AdManager.h"
#include "framework/platform/PlatformEvent.h"
#include "framework/platform/PlatformHelper.h"
#include "framework/platform/PlatformManager.h"
#include "framework/platform/TrackManager.h"
#include "framework/popup/PopupManager.h"
#include "framework/time/DateTime.h"
#include "framework/time/TimeManager.h"
#include "framework/ui/GameTips.h"
#include "game/data/GameConfigManager.h"
#include "game/data/UserDataManager.h"
#include "game/board/GameField.h"
#include "game/play/GameManager.h"
#include "game/play/LevelManager.h"
#include "game/rewards/CommentPopup.h"
#include "game/rewards/CommentRewardPopup.h"
#include "game/rewards/LevelRedPopup.h"
#include "game/rewards/NewUserRedPopup.h"
#include "game/rewards/OnlineRedPopup.h"
#include "game/rewards/RedFormat.h"
#include "game/rewards/RedManager.h"
#include "game/rewards/StartRedPopup.h"
#include "game/rewards/UIGetRedAnim.h"
#include "game/rewards/UIOnlineRedButton.h"
#include "game/rewards/UIRedBalance.h"
#include "game/rewards/UIWithdrawItem.h"
#include "game/rewards/UIWithdrawRecordItem.h"
#include "game/rewards/WithdrawPopup.h"
#include "game/rewards/WithdrawRecordPopup.h"
#include "game/rewards/WithdrawRulePopup.h"
#include "game/rewards/WithdrawSuccessAnimPopup.h"
#include "game/screens/GameScene.h"

using namespace NimboBlocks;
using engine::SceneObject;
using NimboFramework::PopupManager;

namespace {

// ---- 1. formats and pure helpers ----------------------------------------------------------------

TEST(RewardFormats, MoneyIsShownInYuanWithAtMostTwoDecimalsAndNoTrailingZeros) {
  // Amounts are kept in fen, a hundredth of a yuan, so 150 reads 1.5 and 5 reads 0.05. The rows
  // include zero, a negative amount and 2147483647, the largest 32-bit value: it must come out as
  // 21474836.47, which a detour through float would round.
  struct Case {
    int64_t fen;
    const char* bare;
    const char* withSign;
  };
  for (const Case& c : {Case{150, "1.5", "1.5元"}, Case{100, "1", "1元"}, Case{5, "0.05", "0.05元"}, Case{0, "0", "0元"},
                        Case{30, "0.3", "0.3元"}, Case{188, "1.88", "1.88元"}, Case{888, "8.88", "8.88元"},
                        Case{123456789, "1234567.89", "1234567.89元"}, Case{-230, "-2.3", "-2.3元"},
                        Case{2147483647, "21474836.47", "21474836.47元"}}) {
    EXPECT_EQ(RedFormat::Yuan(c.fen), c.bare) << c.fen;
    EXPECT_EQ(RedFormat::YuanText(c.fen), c.withSign) << c.fen;
  }
  // The spaced form puts one blank before the number. The withdrawal popup's balance label is
  // expected to show exactly this string for 150 fen.
  EXPECT_EQ(RedFormat::YuanSpaced(150), " 1.5元");
}

TEST(RewardFormats, TheCountUpGoesOneFenAStepUpTo12AndIn12EqualStepsAbove) {
  // Above 12 the step is the amount divided by 12 in whole numbers, and the last step takes up the
  // remainder. 600 gives steps of 50; 13 gives a step of 1, so eleven steps reach 11 and the
  // twelfth jumps to 13.
  struct Case {
    int32_t amount;
    // The numbers the label passes through, in order. An amount of 0 has no step at all, so the
    // list is empty and has no last element to read.
    std::vector<int32_t> steps;
  };
  for (const Case& c : {Case{8, {1, 2, 3, 4, 5, 6, 7, 8}}, Case{12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
                        Case{600, {50, 100, 150, 200, 250, 300, 350, 400, 450, 500, 550, 600}},
                        Case{13, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13}}, Case{0, {}}}) {
    EXPECT_EQ(UIGetRedAnim::CountSteps(c.amount), c.steps) << c.amount;
  }
  // Whatever the amount, the last step shows it exactly.
  for (int32_t amount : {17, 99, 101, 777, 5000, 2147483647}) EXPECT_EQ(UIGetRedAnim::CountSteps(amount).back(), amount);
}

TEST(RewardFormats, ATiersBarCountsTheVideosSinceThePreviousTier) {
  // The fraction is (videoNum - previous) / (limit - previous), held between 0 and 1. With 5
  // videos the tier 3..8 gives 2 / 5 = 0.4, the tier 0..3 would pass 1 and stays full, and the
  // tier 8..20 would be negative and stays empty. When two tiers share a limit the span is 0; the
  // bar then counts as full, even for 2 videos of 4, and nothing is divided by zero.
  struct Case {
    int videoNum, previous, limit;
    float fraction;
  };
  // Tiers 3, 8, 20 with 5 videos: full, 40%, 0%.
  for (const Case& c : {Case{5, 0, 3, 1.f}, Case{5, 3, 8, 0.4f}, Case{5, 8, 20, 0.f}, Case{0, 0, 3, 0.f},
                        Case{8, 3, 8, 1.f}, Case{4, 4, 4, 1.f}, Case{2, 4, 4, 1.f}}) {
    // Compared with a tolerance because 0.4 has no exact float value.
    EXPECT_NEAR(UIWithdrawItem::Fraction(c.videoNum, c.previous, c.limit), c.fraction, 1e-5)
        << c.videoNum << " of " << c.previous << ".." << c.limit;
  }
  // The tier's amount is in fen too and follows the same rule of no trailing zeros: 1000 fen is
  // 10元, not 10.00元.
  EXPECT_EQ(UIWithdrawItem::AmountText(30), "0.3元");
  EXPECT_EQ(UIWithdrawItem::AmountText(1000), "10元");
}

TEST(RewardFormats, EveryOrderStatusHasItsTextAndOthersAreEmpty) {
  // The position in this list is the status code, so the order of the texts matters as much as
  // their wording.
  const std::vector<std::string> texts = {"审核中", "人工审核通过", "人工审核失败", "支付中", "支付完成", "支付失败", "未实名"};
  for (int code = 0; code < 7; ++code) EXPECT_EQ(UIWithdrawRecordItem::GetStatus(code), texts[size_t(code)]);
  // A code outside 0..6 gives an empty string, without a fallback text or a read past the table.
  // The history test below relies on this for its order with status 7.
  for (int code : {7, -1, 100}) EXPECT_EQ(UIWithdrawRecordItem::GetStatus(code), "") << code;
}

// ---- 2. fixture ---------------------------------------------------------------------------------

constexpr double kFrame = 1.0 / 60;

// The plugin: the platform data object, every call recorded.
class RewardPlugin : public engine::NativePlugin {
 public:
  // The answer to getData. An empty JSON object leaves every platform field unset, so no channel
  // is named.
  std::string data = "{}";
  std::vector<std::string> calls;
  // Joins the method and its arguments with blanks into one line. The class name is dropped, so
  // equal method names of different classes count together.
  void Call(const std::string&, const std::string& method, const engine::NativeArgs& args) override {
    std::string line = method;
    for (auto& a : args) line += " " + engine::ToString(a);
    calls.push_back(line);
  }
  // Records the method without its arguments and answers yes to whatever is asked, so callers take
  // their success branch.
  bool CallBool(const std::string&, const std::string& method, const engine::NativeArgs&) override {
    calls.push_back(method);
    return true;
  }
  // Only getData gets a real answer; any other text query receives an empty string.
  std::string CallText(const std::string&, const std::string& method, const engine::NativeArgs&) override {
    calls.push_back(method);
    return method == "getData" ? data : "";
  }
  // rfind with start position 0 can match only at the very beginning, which makes this a
  // starts-with test. A longer method name beginning with the same letters is counted as well, so
  // the prefix must be chosen with care.
  int Count(const std::string& prefix) const {
    int n = 0;
    for (auto& c : calls) n += c.rfind(prefix, 0) == 0;
    return n;
  }
};

// The game scene with the tutorial finished and the reward configuration below.
class RewardScreens : public gametest::GameEngineTest {
 protected:
  void SetUp() override {
    // device_ is read here, so a derived fixture that wants another device has to set it before it
    // calls this method.
    OpenEngine("nimbo-rewards", kFrame, device_);
    // A fatal assertion inside OpenEngine returns only from OpenEngine. Without this check the
    // set-up would go on with an engine that did not open.
    if (HasFatalFailure()) return;
    // Attached before the platform manager is initialised, so that whatever it asks during Init is
    // answered and recorded here. The bridge gets the address of a fixture member, which is why
    // TearDown detaches it.
    engine::NativeBridge::Instance().SetPlugin(&plugin);
    // The recorder puts the events into `tracked`, where Tracked searches them as text.
    NimboFramework::TrackManager::Instance().Init(std::make_unique<gametest::RecordingTrack>(tracked));
    NimboFramework::PlatformManager::Instance().Init(std::make_unique<NimboFramework::PlatformHelper>());
    NimboFramework::TimeManager::Initialize();
    // A reference into the configuration singleton: the assignments below change what the game
    // itself reads.
    RedConfig& red = Red();
    red.nuserRedSwitch = true;
    // In fen like all amounts here, so the popup shows 188 as 1.88元 and 30 as 0.3元.
    red.nuserRedAmount = 188;
    red.nuserTinyAmount = 30;
    red.startRedSwitch = true;
    // Seconds to wait after a start reward was taken; the start reward test expects about this
    // much left right after the credit.
    red.startRedCd = 600;
    // The first two numbers bound the amount and the third weighs the row. The row with weight 0
    // is never expected to be drawn, so the reward is 40 fen, yet its upper bound of 70 still sets
    // the "at most" label to 0.7元.
    red.startRedAmountConfigs = {{40, 40, 1}, {50, 70, 0}};
    red.onlineRedCd = 600;
    // One reward a day, so a single taken one is enough to reach the cap in the button test.
    red.onlineRedMax = 1;
    red.onlineRedAmountConfigs = {{25, 25, 1}};
    red.levelRedSwitch = true;
    red.levelRedPopupLevels = {3, 4};
    // Built like the start table: 12 fen is what gets paid, while 99 from the row of weight 0 is
    // the most that the label announces.
    red.levelRedAmountConfigs = {{12, 12, 1}, {5, 99, 0}};
    UserDataManager::Instance().data.isFinishTutorial = true;
    GameScene::Register();
    // The level's start: the start popup has closed and the board has entered; with the start
    // reward off, nothing is offered.
    red.startRedSwitch = false;
    // Loading goes by build index, so the scene must have been registered first.
    engine::SceneGraph::Instance().LoadSceneNow(GameScene::kBuildIndex);
    // Waits for three things at once: the play status, no open popup and a settled board. The
    // limit of 900 frames is 15 seconds of the manual clock and keeps a start that never finishes
    // from hanging the test run.
    for (int i = 0; i < 900 && !(GameManager::gameStatus == GameStatus::PLAYING && Popups().empty() && Settled()); ++i) Frame();
    ASSERT_TRUE(Popups().empty());
    // Back on only after the level start has passed, so that no popup came up by itself but the
    // start reward test finds its reward valid.
    red.startRedSwitch = true;
  }
  // The null test comes first because the field does not exist until the scene has built it.
  static bool Settled() { return GameField::TryInstance() != nullptr && GameField::TryInstance()->IsAllBlockReady(); }
  // The plugin is detached before the fixture that owns it goes away. The managers keep their
  // state in statics, which would carry a level or a PLAYING status into the next test if they
  // were not reset.
  void TearDown() override {
    engine::NativeBridge::Instance().SetPlugin(nullptr);
    LevelManager::ResetStatics();
    GameManager::ResetStatics();
    CloseEngine();
  }

  static void Frame() { engine::Engine::Instance().RunFrame(); }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Rounds up, so the clock never stops short of the asked time: 0.51 s is 30.6 frames and runs
  // 31.
  static void Seconds(double s) { Frames(static_cast<int>(std::ceil(s / kFrame))); }
  static RedConfig& Red() { return GameConfigManager::Instance().data.redConfig; }
  // Reads the stored balance in fen, not the label, so a credit is seen before any animation has
  // shown it.
  static int32_t Cash() { return Gwnet::GwDataManager::Instance().data.totalCash; }
  static std::vector<std::string> Popups() { return PopupManager::Instance().OpenPopupNames(); }
  // Presses the visible button with this press handler through the pointer path.
  static void Press(const std::string& handler) {
    // The lookup gives null when no such button is visible. The assertion then ends only this
    // helper; the calling test goes on with its next line.
    engine::Button* button = engine::Button::FindVisible(handler);
    ASSERT_NE(button, nullptr) << handler;
    auto p = engine::EventSystem::Instance().ScreenPointOf(button->Object());
    ASSERT_TRUE(p.has_value()) << handler;
    // Press and release go into separate frames, so that each is handled by a frame of its own.
    // One Press therefore moves the clock on by two frames, about 0.03 s.
    engine::Input::Instance().PushPointer(engine::PointerPhase::Down, *p);
    Frame();
    engine::Input::Instance().PushPointer(engine::PointerPhase::Up, *p);
    Frame();
  }
  // Stands for the ad's report that the video was watched to its end, the report that earns the
  // reward. VideoClose below is the report of a closed video and earns nothing by itself.
  static void VideoEnd() { NimboFramework::AdManager::Instance().OnAdShowEnd("Video"); }
  static void VideoClose() { NimboFramework::AdManager::Instance().OnAdClose("Video"); }
  // Counts the events that contain `part`, each at most once. Since the events are JSON text, the
  // callers pass pieces of it as raw strings, and quotes and commas must match exactly.
  int Tracked(const std::string& part) const {
    int n = 0;
    for (auto& t : tracked) n += t.find(part) != std::string::npos;
    return n;
  }
  // The tests also call RecentTexts on its own to forget earlier toasts, so ask once after a tap
  // and keep the answer. Without any toast the result is an empty string.
  static std::string LastToast() {
    auto texts = NimboFramework::GameTips::RecentTexts();
    return texts.empty() ? "" : texts.back();
  }

  RewardPlugin plugin;
  std::vector<std::string> tracked;
  // A member rather than a constant so that the screenshot fixture can choose a device that draws.
  engine::DeviceKind device_ = engine::DeviceKind::Null;
};

// ---- 3. reward popups ---------------------------------------------------------------------------

TEST_F(RewardScreens, TheNewUserRewardShowsBothAmountsAndItsPlainButtonPaysTheSmallOne) {
  auto* popup = PopupManager::Instance().Show<NewUserRedPopup>();
  ASSERT_NE(popup, nullptr);
  // Show only opens the popup; Init fills in the amounts, so labels are read after it.
  popup->Init();
  // Lets the opening animation pass before the buttons are pressed.
  Seconds(0.5);
  EXPECT_EQ(popup->amountLabel->GetText(), "1.88元");
  EXPECT_EQ(popup->normalLabel->GetText(), "只领0.3元");
  EXPECT_EQ(Tracked(R"(["rp_trigger",{"rp_type":"NewUserRed"}])"), 1);
  // The first press credits at once and begins the closing animation, so the second one lands on a
  // popup that is already on its way out. A second payment would make the balance 60.
  Press("OnClickNormalGet");
  Press("OnClickNormalGet");  // during the closing animation: nothing more
  EXPECT_EQ(Cash(), 30);
  EXPECT_EQ(Tracked(R"("rp_reward",{"rp_type":"NewUserRed","is_video":false})"), 1);
  EXPECT_EQ(Tracked(R"({"red_balance":30})"), 1);
  Seconds(0.6);
  EXPECT_TRUE(Popups().empty());
  EXPECT_TRUE(Gwnet::GwDataManager::Instance().data.cashUnsent) << "kept for the upload at the next start";
}

TEST_F(RewardScreens, AVideoRewardIsPaidOnceWhateverTheTapsAndTheEndReports) {
  struct Case {
    const char* name;
    // The lambdas need no capture, because Press, VideoEnd and VideoClose are static.
    std::function<void()> play;  // what happens after the popup opened
    int32_t paid;
  };
  // 188 is the video reward, 30 the plain one and 0 means that nothing was taken. In the last row
  // the plain button pays first and ends the popup's offer; if the late video end paid too, the
  // balance would be 218.
  const std::vector<Case> cases = {
      {"watched to the end", [] { Press("OnClickDoubleGet"); VideoEnd(); }, 188},
      {"closed early", [] { Press("OnClickDoubleGet"); VideoClose(); }, 0},
      {"closed early, then watched", [] { Press("OnClickDoubleGet"); VideoClose(); Press("OnClickDoubleGet"); VideoEnd(); }, 188},
      {"a second tap while the video runs", [] { Press("OnClickDoubleGet"); Press("OnClickDoubleGet"); VideoEnd(); VideoEnd(); }, 188},
      {"a duplicate end report", [] { Press("OnClickDoubleGet"); VideoEnd(); VideoEnd(); }, 188},
      {"the plain button while the video runs", [] { Press("OnClickDoubleGet"); Press("OnClickNormalGet"); VideoEnd(); }, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one scene and one balance, so each starts again from zero.
    Gwnet::GwDataManager::Instance().data.totalCash = 0;
    auto* popup = PopupManager::Instance().Show<NewUserRedPopup>();
    ASSERT_NE(popup, nullptr);
    popup->Init();
    Seconds(0.5);
    c.play();
    EXPECT_EQ(Cash(), c.paid);
    Seconds(0.6);
    // A paid popup closes itself within the 0.6 s above. After a closed video it has to stay, so
    // that the player can try again, as the third row does.
    EXPECT_EQ(Popups().empty(), c.paid != 0) << "a reward not taken leaves the popup open";
    // The popup that stayed is closed by hand, otherwise the next case would start with it still
    // open.
    if (!Popups().empty()) popup->Close();
    Seconds(0.6);
    // A video end that arrives after the popup closed pays nothing.
    VideoEnd();
    EXPECT_EQ(Cash(), c.paid);
  }
}

TEST_F(RewardScreens, TheLevelRewardPaysTheAmountDrawnAtOpeningOnEitherPathAndShowsTheTablesMost) {
  for (bool video : {true, false}) {
    SCOPED_TRACE(video ? "video" : "plain");
    // Cleared for each pass, because the event count below is meant for one pass alone.
    tracked.clear();
    Gwnet::GwDataManager::Instance().data.totalCash = 0;
    auto* popup = PopupManager::Instance().Show<LevelRedPopup>();
    ASSERT_NE(popup, nullptr);
    popup->Init();
    // The label and the payment come from different rows: the label takes the 99 of the row that
    // is not drawn, while Amount already holds the drawn 12.
    EXPECT_EQ(popup->amountLabel->GetText(), "0.99元") << "the most the table can pay";
    EXPECT_EQ(popup->Amount(), 12);
    EXPECT_FALSE(popup->normalBtn->ActiveSelf()) << "the plain link comes after 2 s";
    // Just past the 2 s after which the plain link appears; Press can find it only then.
    Seconds(2.1);
    EXPECT_TRUE(popup->normalBtn->ActiveSelf());
    if (video) {
      Press("OnClickDoubleGet");
      VideoEnd();
    } else {
      Press("OnClickNormalGet");
    }
    EXPECT_EQ(Cash(), 12);
    // For this popup only the video path reports a reward event. The new-user popup differs: its
    // plain button reports one with is_video false.
    EXPECT_EQ(Tracked(R"("rp_reward",{"rp_type":"LevelRed")"), video ? 1 : 0);
    // The closing animation must be over before the second pass opens the same popup.
    Seconds(0.6);
  }
}

TEST_F(RewardScreens, TheStartRewardStartsItsWaitOnlyWhenTakenAndItsCloseLinkComesLate) {
  auto* popup = PopupManager::Instance().Show<StartRedPopup>();
  ASSERT_NE(popup, nullptr);
  popup->Init();
  // The label shows the 70 fen of the second row, though the amount paid below is 40.
  EXPECT_EQ(popup->amountMaxLabel->GetText(), "0.7元");
  EXPECT_FALSE(popup->closeLabel->ActiveSelf());
  Seconds(2.1);
  ASSERT_TRUE(popup->closeLabel->ActiveSelf());
  Press("OnClickClose");
  Seconds(0.6);
  EXPECT_EQ(Cash(), 0);
  EXPECT_TRUE(RedManager::Instance().IsStartRedValid()) << "closing starts no wait";
  // Opening it again proves that the refusal cost nothing: the same reward can still be taken.
  popup = PopupManager::Instance().Show<StartRedPopup>();
  popup->Init();
  Seconds(0.5);
  Press("OnClickGetBtn");
  VideoEnd();
  EXPECT_EQ(Cash(), 40);
  EXPECT_FALSE(RedManager::Instance().IsStartRedValid());
  // The tolerance covers the frames that run while the remaining time already counts down.
  EXPECT_NEAR(RedManager::Instance().StartRedCd(), 600, 2);
}

// ---- 4. online button, balance and the won-amount animation -----------------------------------

TEST_F(RewardScreens, TheOnlineButtonChecksTheTutorialTheWaitAndTheDailyCapInThatOrder) {
  UserDataManager* user = &UserDataManager::Instance();
  UserData& data = user->data;
  struct Case {
    const char* name;
    bool tutorialDone;
    // Seconds from now until the reward is ready; a negative value puts the end of the wait in the
    // past.
    double waitLeft;
    int takenToday;
    const char* toast;  // empty: the popup opens
  };
  // The third row breaks two rules at once and expects the toast about waiting, which fixes the
  // wait as the check before the cap. The last row comes last on purpose: it leaves a popup open,
  // and the lines after the loop go on with it.
  const std::vector<Case> cases = {
      {"tutorial unfinished, reward ready", false, -5, 0, "请先完成引导！"},
      {"waiting", true, 120, 0, "红包准备中，稍等一会！"},
      {"waiting with the cap reached", true, 120, 1, "红包准备中，稍等一会！"},
      {"cap reached", true, -5, 1, "今日已达领取上限！"},
      {"ready", true, -5, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data.isFinishTutorial = c.tutorialDone;
    // Taken from the current time in each case, since every press moves the clock.
    data.onlineRedCdEnd = NimboFramework::TimeManager::Now().AddSeconds(c.waitLeft);
    user->SetOnlineRedCount(c.takenToday);
    NimboFramework::GameTips::RecentTexts();  // forget earlier toasts
    Press("OnClickOnlineRed");
    // Looks at the first character: an empty text stands for the case without a toast.
    if (*c.toast != 0) {
      EXPECT_EQ(LastToast(), c.toast);
      EXPECT_TRUE(Popups().empty());
    } else {
      EXPECT_EQ(Popups(), std::vector<std::string>{"OnlineRedPopup"});
    }
  }
  // The ready case took the popup: its reward counts the day, starts the wait and pays.
  Seconds(0.5);
  Press("OnClickGetBtn");
  VideoEnd();
  // The table's single row runs from 25 to 25, so the amount is certain.
  EXPECT_EQ(Cash(), 25);
  // The last row had set the count to 0, so 1 means that this reward was counted exactly once.
  EXPECT_EQ(user->OnlineRedCount(), 1);
  EXPECT_NEAR(RedManager::Instance().OnlineRedCd(), 600, 2);
  // Leaves the button time to change over to its waiting look before it is read.
  Seconds(1.2);
  // The pressable button is a child of the object that carries UIOnlineRedButton, hence the step
  // to the parent.
  auto* button = engine::Button::FindVisible("OnClickOnlineRed")->Object()->Parent()->GetComponent<UIOnlineRedButton>();
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->effect->ActiveSelf()) << "no glow while waiting";
  EXPECT_TRUE(button->btnImage->Grey());
  ASSERT_TRUE(button->cdLabel->Object()->ActiveSelf());
  // The label is a bare number of seconds. From 600 a little over one second has passed, so any
  // value from 595 to 601 is accepted.
  EXPECT_NEAR(std::stoi(button->cdLabel->GetText()), 598, 3);
}

TEST_F(RewardScreens, TheCoinsFlyToTheBalanceWhichThenFlashesTheAmountAndShowsTheNewBalance) {
  UIRedBalance* balance = UIRedBalance::TryInstance();
  UIGetRedAnim* anim = UIGetRedAnim::TryInstance();
  ASSERT_NE(balance, nullptr);
  ASSERT_NE(anim, nullptr);
  // Written straight into the data, without an event. The label has to pick it up by itself within
  // the next second or so.
  Gwnet::GwDataManager::Instance().data.totalCash = 250;
  Seconds(1.1);
  EXPECT_EQ(balance->balanceLabel->GetText(), "2.5");
  RedRewardPopup::Credit(600);
  EXPECT_EQ(Cash(), 850) << "credited before any animation";
  EXPECT_TRUE(anim->getRedAnim->ActiveSelf());
  Seconds(UIGetRedAnim::kMaxDuration + 0.1);
  EXPECT_EQ(anim->moneyLabel->GetText(), "￥6");
  // Together with the wait above this makes kShowSeconds + 0.05: just after the panel is hidden
  // and the coins have started.
  Seconds(UIGetRedAnim::kShowSeconds - UIGetRedAnim::kMaxDuration - 0.1 + 0.05);
  EXPECT_FALSE(anim->getRedAnim->ActiveSelf());
  EXPECT_TRUE(anim->IsFlying());
  // One interval for each coin, and 0.2 s more for the last one to arrive.
  Seconds(UIGetRedAnim::kCoins * UIGetRedAnim::kCoinInterval + 0.2);
  EXPECT_FALSE(anim->IsFlying());
  EXPECT_EQ(balance->addLabel->GetText(), "+6");
  // 250 + 600 = 850 fen, shown without the trailing zero.
  EXPECT_EQ(balance->balanceLabel->GetText(), "8.5");
  // A pause in the middle of a flight changes no balance.
  RedRewardPopup::Credit(5);
  Seconds(0.3);
  engine::Engine::Instance().SetPaused(true);
  engine::Engine::Instance().SetPaused(false);
  Seconds(3);
  // 850 + 5: the interruption neither loses the credit nor pays it a second time.
  EXPECT_EQ(Cash(), 855);
  EXPECT_EQ(balance->balanceLabel->GetText(), "8.55");
}

// ---- 5. review prompt ---------------------------------------------------------------------------

TEST_F(RewardScreens, ComingBackFromTheStoreGrantsTheCommentRewardOnceAndReleasesTheLevelManager) {
  // In the order refresh, bomb, brush, as the labels and the counts below show.
  GameConfigManager::Instance().data.commentReward = {2, 1, 3};
  UserData& user = UserDataManager::Instance().data;
  // The counts before the reward. The test compares differences, so it does not depend on how many
  // props a new player has.
  const int refresh = user.Refresh(), bomb = user.Bomb(), brush = user.Brush();
  // Set by hand as if a level were waiting for this popup; the flag must come back to false only
  // at the confirm.
  LevelManager::isPopComment = true;
  auto* popup = PopupManager::Instance().Show<CommentPopup>();
  ASSERT_NE(popup, nullptr);
  Seconds(0.5);
  EXPECT_EQ(popup->refreshLabel->GetText(), "x2");
  EXPECT_EQ(popup->brushLabel->GetText(), "x3");
  EXPECT_FALSE(UserDataManager::Instance().IsPopCommentEnable()) << "shown today";
  // A pause and return before the review button grants nothing.
  engine::Engine::Instance().SetPaused(true);
  engine::Engine::Instance().SetPaused(false);
  EXPECT_EQ(Popups(), std::vector<std::string>{"CommentPopup"});
  Press("OnClickComment");
  EXPECT_TRUE(user.isComment);
  EXPECT_EQ(Tracked(R"(["comment"])"), 1);
  EXPECT_EQ(Tracked(R"({"is_commented":true})"), 1);
  // Two returns from the store. A grant on each would add 4 refreshes where 2 are expected.
  for (int i = 0; i < 2; ++i) {
    engine::Engine::Instance().SetPaused(true);
    engine::Engine::Instance().SetPaused(false);
    Seconds(0.6);
  }
  EXPECT_EQ(Popups(), std::vector<std::string>{"CommentRewardPopup"});
  EXPECT_EQ(user.Refresh(), refresh + 2);
  EXPECT_EQ(user.Bomb(), bomb + 1);
  EXPECT_EQ(user.Brush(), brush + 3);
  EXPECT_TRUE(LevelManager::isPopComment) << "the level manager waits for the confirm";
  Press("OnClickConfirm");
  EXPECT_FALSE(LevelManager::isPopComment);
  Seconds(0.6);
  EXPECT_TRUE(Popups().empty());
}

// ---- 6. withdrawal screens ----------------------------------------------------------------------

// Three tiers (limits 3, 8 and 20 videos) and a player with 5 videos.
class WithdrawScreens : public RewardScreens {
 protected:
  void SetUp() override {
    // The base comes first: it opens the engine and builds the scene, and only then are the tiers
    // and the player's data replaced.
    RewardScreens::SetUp();
    Gwnet::GwDataManager* gw = &Gwnet::GwDataManager::Instance();
    // Each tier holds its id, the amount in fen, then the login days, the videos and the best
    // score it asks for. Tier "1" pays 30 fen for 2 days, 3 videos and 1000 points.
    gw->withdrawConfigs = {{"1", 30, 2, 3, 1000}, {"2", 100, 1, 8, 0}, {"3", 500, 1, 20, 0}};
    gw->data.videoNum = 5;
    gw->data.loginDay = 1;
    gw->data.totalCash = 150;
    gw->data.nickname = "小明";
  }
  // The HUD button opens the popup, as a player would. The Show that follows is there for the
  // pointer; the first test expects a single cash_trigger event despite it.
  WithdrawPopup* OpenWithdraw() {
    Press("OnClickWithdrawBtn");
    Seconds(0.5);
    auto* popup = PopupManager::Instance().Show<WithdrawPopup>();
    EXPECT_NE(popup, nullptr);
    return popup;
  }
};

TEST_F(WithdrawScreens, ThePopupShowsTheBalanceAndOneBarPerTierKeptAcrossOpenings) {
  WithdrawPopup* popup = OpenWithdraw();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->amountLabel->GetText(), " 1.5元");
  EXPECT_TRUE(popup->loginBtn->ActiveSelf()) << "no WeChat login yet";
  EXPECT_FALSE(popup->userInfoRoot->ActiveSelf());
  ASSERT_EQ(popup->Items().size(), 3u);
  // From the 5 videos of the fixture: past the limit of 3, 2 of the 5 steps from 3 to 8, and not
  // yet at 8.
  const std::vector<std::string> percents = {"100%", "40%", "0%"};
  for (size_t i = 0; i < 3; ++i) {
    UIWithdrawItem* item = popup->Items()[i];
    EXPECT_EQ(item->progressLabel->GetText(), percents[i]);
    // The bar alone decides between the coloured and the grey button. The first tier has the
    // coloured one although the player lacks its second login day; that is checked at the tap.
    EXPECT_EQ(item->withdrawBtn->ActiveSelf(), i == 0);
    EXPECT_EQ(item->withdrawGrayBtn->ActiveSelf(), i != 0);
  }
  EXPECT_EQ(popup->Items()[1]->amountLabel->GetText(), "1元");
  EXPECT_EQ(Tracked(R"(["cash_trigger"])"), 1);
  // A copy of the pointers, so that the comparison after reopening shows whether the items were
  // kept or built anew.
  const std::vector<UIWithdrawItem*> first = popup->Items();
  popup->Close();
  Seconds(0.6);
  popup = OpenWithdraw();
  EXPECT_EQ(popup->Items(), first) << "the same tiers keep the same items";
}

TEST_F(WithdrawScreens, ATapChecksVideosThenLoginDaysThenTheBestScoreThenTheWeChatLogin) {
  WithdrawPopup* popup = OpenWithdraw();
  ASSERT_NE(popup, nullptr);
  Gwnet::GwDataManager* gw = &Gwnet::GwDataManager::Instance();
  UserData& user = UserDataManager::Instance().data;
  struct Case {
    const char* name;
    // Index into the popup's items, not the tier's id: 0 is the tier with the limit of 3 videos.
    size_t tier;
    int loginDay, bestScore;
    const char* toast;  // empty: no toast
    int logins;         // WeChat logins asked for by the tap
  };
  // Each row passes the checks before the one it names. The last row meets tier 0 exactly, 2 days
  // of 2 and 1000 points of 1000, so reaching a limit is enough.
  const std::vector<Case> cases = {
      {"not enough videos", 2, 5, 5000, "观看红包视频次数不够", 0},
      {"login days", 0, 1, 5000, "登录天数不足2天", 0},
      {"best score", 0, 2, 999, "最高分未达到1000分", 0},
      {"all met, no WeChat login", 0, 2, 1000, "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gw->data.loginDay = c.loginDay;
    user.bestScore = c.bestScore;
    NimboFramework::GameTips::RecentTexts();
    // The plugin's record keeps growing through the cases, so only the difference belongs to this
    // tap.
    const int logins = plugin.Count("login");
    // Called directly, because the third tier shows its grey button and the tap should be tested
    // whichever button is visible.
    popup->Items()[c.tier]->OnClickGet();
    EXPECT_EQ(LastToast(), c.toast);
    EXPECT_EQ(plugin.Count("login") - logins, c.logins);
  }
  EXPECT_EQ(gw->data.totalCash, 150) << "nothing is withdrawn on the client";
  // The login answers: the open id is kept, the identity replaces the login button.
  NimboFramework::PlatformEvent::loginEvent.Raise(NimboFramework::LoginType::WECHAT, "wx-open-id");
  EXPECT_EQ(gw->data.openId, "wx-open-id");
  EXPECT_FALSE(popup->loginBtn->ActiveSelf());
  EXPECT_TRUE(popup->userInfoRoot->ActiveSelf());
  EXPECT_EQ(popup->nameLabel->GetText(), "小明");
}

TEST_F(WithdrawScreens, TheHistoryShowsEachOrdersAmountTimeAndStatusAndFollowsAStatusChange) {
  Gwnet::GwDataManager* gw = &Gwnet::GwDataManager::Instance();
  // The second number is the status, the fourth the amount in fen. The second order has status 7,
  // which has no text, so its label must be empty and not keep a placeholder.
  gw->withdrawRecords = {{7, 0, "", 30, 0, "2026-12-24 10:00:00"}, {8, 7, "", 100, 0, "2026-12-23 09:30:00"}};
  auto* popup = PopupManager::Instance().Show<WithdrawRecordPopup>();
  ASSERT_NE(popup, nullptr);
  Seconds(0.5);
  ASSERT_EQ(popup->Items().size(), 2u);
  EXPECT_EQ(popup->Items()[0]->amountLabel->GetText(), "0.3元");
  EXPECT_EQ(popup->Items()[0]->timeLabel->GetText(), "2026-12-24 10:00:00");
  EXPECT_EQ(popup->Items()[0]->statusLabel->GetText(), "审核中");
  EXPECT_EQ(popup->Items()[1]->statusLabel->GetText(), "");
  // The order is paid meanwhile: the fresh list of the same length shows it.
  gw->withdrawRecords[0].status = 4;
  Gwnet::GwDataManager::onWithdrawRecords.Raise();
  EXPECT_EQ(popup->Items()[0]->statusLabel->GetText(), "支付完成");
}

// ---- 7. screenshots ------------------------------------------------------------------------------

// Every reward screen drawn for real (off-screen device). The PNG files go to the test's folder,
// or to $NIMBO_REWARD_SHOTS when that is set (to look at them).
class RewardShots : public WithdrawScreens {
 protected:
  void SetUp() override {
    // Has to come before the base SetUp, which opens the engine with this value.
    device_ = engine::DeviceKind::Offscreen;
    WithdrawScreens::SetUp();
    const char* shots = std::getenv("NIMBO_REWARD_SHOTS");
    // An unset and an empty variable are treated alike; both lead to the test's own folder.
    shotDir_ = shots != nullptr && *shots != 0 ? shots : dir_;
  }
  // Draws a frame and saves it as `name`.png; fails on a blank picture.
  void Shot(const std::string& name) {
    // Draws first, so that the picture shows changes made since the last frame.
    Frame();
    std::string error;
    const std::string path = shotDir_ + "/" + name + ".png";
    // A failure ends only this call. The remaining screens are still drawn, and one run reports
    // all the bad ones.
    ASSERT_TRUE(engine::SaveScreenshot(*engine::Engine::Instance().Device(), path, error)) << error;
  }
  template <class T>
  T* OpenAndWait() {
    T* popup = PopupManager::Instance().Show<T>();
    EXPECT_NE(popup, nullptr);
    Seconds(0.6);
    return popup;
  }
  void CloseAll() {
    // Popups returns its own list of names, so closing a dialog cannot disturb the loop.
    for (const std::string& name : Popups()) PopupManager::Instance().CloseDialog(name);
    Seconds(0.6);
  }
  std::string shotDir_;
};

TEST_F(RewardShots, EveryRewardScreenIsDrawn) {
  Gwnet::GwDataManager* gw = &Gwnet::GwDataManager::Instance();
  gw->withdrawRecords = {{7, 0, "", 30, 0, "2026-12-24 10:00:00"}, {8, 4, "", 100, 0, "2026-12-23 09:30:00"},
                         {9, 2, "", 500, 0, "2026-12-22 18:05:41"}};
  // Six more orders, ids 10 to 15 with statuses 0 to 5, dated from 2026-12-01 to 2026-12-06. With
  // the three above the list has nine entries.
  for (int i = 0; i < 6; ++i) gw->withdrawRecords.push_back({10 + i, i % 7, "", 30, 0, "2026-12-0" + std::to_string(i + 1) + " 08:00:00"});
  UserDataManager::Instance().data.onlineRedCdEnd = NimboFramework::TimeManager::Now().AddSeconds(95);
  Seconds(1.1);
  Shot("hud_balance_online_waiting");
  // A default date lies in the past, which ends the wait and makes the reward ready.
  UserDataManager::Instance().data.onlineRedCdEnd = NimboFramework::DateTime();
  Seconds(1.1);
  Shot("hud_balance_online_ready");
  OpenAndWait<NewUserRedPopup>()->Init();
  Seconds(0.1);
  Shot("new_user_red");
  CloseAll();
  OpenAndWait<LevelRedPopup>()->Init();
  // Past the 2 s after which the late link appears, so that it is in the picture.
  Seconds(2.1);
  Shot("level_red");
  CloseAll();
  OpenAndWait<OnlineRedPopup>()->Init();
  Shot("online_red");
  CloseAll();
  OpenAndWait<StartRedPopup>()->Init();
  Seconds(2.1);
  Shot("start_red");
  // Taking the reward starts the won-amount animation, and the next three pictures follow it:
  // about 0.5 s in for the count-up, 1.8 s for the coins and 2.4 s for the flash on the balance.
  // These waits depend on the animation's timing.
  Press("OnClickGetBtn");
  VideoEnd();
  Seconds(0.5);
  Shot("get_red_anim");
  Seconds(1.3);
  Shot("get_red_coins");
  Seconds(0.6);
  Shot("hud_balance_flash");
  OpenAndWait<CommentPopup>();
  Shot("comment");
  CloseAll();
  OpenAndWait<CommentRewardPopup>();
  Shot("comment_reward");
  CloseAll();
  OpenAndWait<WithdrawPopup>();
  Shot("withdraw_login");
  // Swaps the login button for the player's identity, so the second picture of this popup differs
  // from the first.
  NimboFramework::PlatformEvent::loginEvent.Raise(NimboFramework::LoginType::WECHAT, "wx-open-id");
  gw->data.withdrawRecord = {0, 1};
  Seconds(1.1);
  Shot("withdraw");
  OpenAndWait<WithdrawRulePopup>();
  Shot("withdraw_rule");
  CloseAll();
  OpenAndWait<WithdrawRecordPopup>();
  Shot("withdraw_record");
  CloseAll();
  PopupManager::Instance().Show<WithdrawSuccessAnimPopup>();
  Seconds(0.5);
  Shot("withdraw_success");
}

}  // namespace
