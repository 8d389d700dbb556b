// The cash economy played against the real backend: a gwnet-server on a loopback port with its own
// SQLite file, the game scene on the manual clock (null device), the backend client pointed at
// the server. The tutorial ends and pays the new-user reward once; new games at level 1 offer the
// start reward within its wait; a listed level earns the level reward; a credit whose upload got
// no answer survives a quit and reaches the backend at the next start; a withdrawal is sent
// once, becomes an order, is paid by the operator's command on the same database, and the
// history then shows it paid; a withdrawal the server refuses changes nothing. Balances are checked on both sides.
//
// Sections
//   1. the server's side: its database and its operator command
//   2. fixture
//   3. rewards
//   4. withdrawal end to end
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "backend/GwDataManager.h"
#include "backend/GwHttpRequest.h"
#include "backend/GwHttpResponseEvent.h"
#include "backend/GwServerManager.h"
#include "engine/app/Engine.h"
#include "engine/bridge/NativeBridge.h"
#include "engine/input/Input.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/SceneGraph.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "framework/platform/AdManager.h"
#include "framework/platform/PlatformEvent.h"
#include "framework/platform/PlatformHelper.h"
#include "framework/platform/PlatformManager.h"
#include "framework/popup/PopupManager.h"
#include "framework/time/TimeManager.h"
#include "framework/ui/GameTips.h"
#include "game/board/GameField.h"
#include "game/data/GameConfigManager.h"
#include "game/data/GameDataManager.h"
#include "game/data/UserDataManager.h"
#include "game/play/GameManager.h"
#include "game/play/LevelManager.h"
#include "game/play/PlayHeadless.h"
#include "game/rewards/LevelRedPopup.h"
#include "game/rewards/NewUserRedPopup.h"
#include "game/rewards/RedRewardPopup.h"
#include "game/rewards/StartRedPopup.h"
#include "game/rewards/UIRedBalance.h"
#include "game/rewards/UIWithdrawItem.h"
#include "game/rewards/UIWithdrawRecordItem.h"
#include "game/rewards/WithdrawPopup.h"
#include "game/rewards/WithdrawRecordPopup.h"
#include "game/screens/GameHud.h"
#include "game/screens/GameScene.h"
#include "framework/core/SingletonRegistry.h"
#include "support/GwnetServerProcess.h"
#include "support/LoopbackPort.h"

using namespace NimboBlocks;
using NimboFramework::PopupManager;

namespace {

// ---- 1. the server's side -------------------------------------------------------------------------

// One integer read from the server's database (-1 when there is no such row).
int64_t ServerInt(const std::string& dbPath, const std::string& sql) {
  sqlite3* db = nullptr;
  int64_t value = -1;
  if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      value = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return value;
}

// Runs `gwnet-server ARGS... --db sqlite:PATH --settings FILE` and returns its exit code.
int OperatorCommand(const std::vector<std::string>& args, const std::string& dbPath) {
  std::vector<std::string> words = {GWNET_SERVER_BINARY};
  words.insert(words.end(), args.begin(), args.end());
  for (const std::string& w : {std::string("--db"), "sqlite:" + dbPath, std::string("--settings"), std::string(GWNET_SERVER_SETTINGS)})
    words.push_back(w);
  pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    freopen("/dev/null", "w", stdout);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// ---- 2. fixture ---------------------------------------------------------------------------------

class SilentPlugin : public engine::NativePlugin {
 public:
  void Call(const std::string&, const std::string&, const engine::NativeArgs&) override {}
  bool CallBool(const std::string&, const std::string&, const engine::NativeArgs&) override { return true; }
  std::string CallText(const std::string&, const std::string& method, const engine::NativeArgs&) override {
    return method == "getData" ? "{}" : "";
  }
};

class RewardBackend : public gametest::GameEngineTest {
 protected:
  void SetUp() override {
    OpenEngine("nimbo-reward-backend");
    if (HasFatalFailure()) return;
    server_ = std::make_unique<testsupport::GwnetServerProcess>(dir_);
    ASSERT_TRUE(server_->Running()) << "see " << dir_ << "/gwnet.log";
    engine::NativeBridge::Instance().SetPlugin(&plugin_);
    NimboFramework::PlatformManager::Instance().Init(std::make_unique<NimboFramework::PlatformHelper>());
    NimboFramework::TimeManager::Initialize();
    GameConfigManager::Instance();  // the records first, as at start-up
    UserDataManager::Instance();
    // The backend client on the server: the login and the remote configuration.
    Gwnet::GwServerManager::UseAddress(server_->Url(), false);
    Gwnet::GwHttpRequest::Init();
    ASSERT_TRUE(RunUntil([] { return Gw().playerId != 0 && Red().nuserRedAmount == 88; }))
        << "the login and the server's configuration (nuserRedAmount 88) arrive";
  }
  void TearDown() override {
    engine::HttpClient::Instance().CancelAll();
    engine::NativeBridge::Instance().SetPlugin(nullptr);
    LevelManager::ResetStatics();
    GameManager::ResetStatics();
    CloseEngine();
    server_.reset();
  }

  static void Frame() { engine::Engine::Instance().RunFrame(); }
  static void Seconds(double s) {
    for (int i = 0; i < static_cast<int>(std::ceil(s * 60)); ++i) Frame();
  }
  // Frames until `done`, giving the network time between them (at most `wallSeconds`).
  static bool RunUntil(const std::function<bool()>& done, double wallSeconds = 15) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!done() && std::chrono::steady_clock::now() < until) {
      Frame();
      engine::HttpClient::Instance().WaitForActivity(0.002);
    }
    return done();
  }
  static Gwnet::GwUserData& Gw() { return Gwnet::GwDataManager::Instance().data; }
  static RedConfig& Red() { return GameConfigManager::Instance().data.redConfig; }
  static std::vector<std::string> Popups() { return PopupManager::Instance().OpenPopupNames(); }
  static bool Open(const std::string& name) {
    auto open = Popups();
    return std::find(open.begin(), open.end(), name) != open.end();
  }
  static bool Settled() {
    return GameField::Instance() != nullptr && GameField::Instance()->IsAllBlockReady() &&
           GameManager::gameStatus == GameStatus::PLAYING;
  }
  static void Press(engine::Button* button) {
    ASSERT_NE(button, nullptr);
    auto p = engine::EventSystem::Instance().ScreenPointOf(button->Object());
    ASSERT_TRUE(p.has_value());
    engine::Input::Instance().PushPointer(engine::PointerPhase::Down, *p);
    Frame();
    engine::Input::Instance().PushPointer(engine::PointerPhase::Up, *p);
    Frame();
  }
  static void Press(const std::string& handler) { Press(engine::Button::FindVisible(handler)); }
  static void VideoEnd() { NimboFramework::AdManager::Instance().OnAdShowEnd("Video"); }
  int64_t ServerCash() const {
    return ServerInt(DbPath(), "SELECT totalcash FROM players WHERE id = " + std::to_string(Gw().playerId));
  }
  std::string DbPath() const { return dir_ + "/gwnet.db"; }
  // The client's balance has reached the server: the upload was answered.
  bool Uploaded() { return RunUntil([] { return !Gw().cashUnsent; }); }

  // The game scene; with the tutorial unfinished its board is the tutorial's.
  void LoadGameScene() {
    GameScene::Register();
    engine::SceneGraph::Instance().LoadSceneNow(GameScene::kBuildIndex);
  }
  // The shipped tutorial: a tap, the bomb and its tap, the brush, its tap and a colour.
  void PlayTutorial() {
    ASSERT_TRUE(RunUntil([] { return PlayHeadless::tutorial().guiding && Settled(); }));
    auto step = [](int n) { return RunUntil([n] { return PlayHeadless::tutorial().step == n && Settled(); }); };
    ASSERT_TRUE(GameField::Instance()->TapCell(3, 7));
    ASSERT_TRUE(step(2));
    Press(GameHud::PropButtonOf(PropType::BOMB));
    ASSERT_TRUE(step(3));
    ASSERT_TRUE(GameField::Instance()->TapCell(3, 6));
    ASSERT_TRUE(step(4));
    Press(GameHud::PropButtonOf(PropType::BRUSH));
    ASSERT_TRUE(step(5));
    ASSERT_TRUE(GameField::Instance()->TapCell(3, 6));
    ASSERT_TRUE(RunUntil([] { return PlayHeadless::colorSelectorShown(); }));
    Press(GameHud::ColorButtonOf(BlockColor::ORANGE));
    ASSERT_TRUE(RunUntil([] { return PlayHeadless::tutorial().finished; }));
  }
  // A new game at level 1, as the settings popup's restart starts it; true when its board has
  // entered.
  bool NewGame() {
    GameManager::Instance()->Restart();
    return RunUntil([] { return Settled() && !Open("BeginPopup"); });
  }

  SilentPlugin plugin_;
  std::unique_ptr<testsupport::GwnetServerProcess> server_;
};

// ---- 3. rewards ---------------------------------------------------------------------------------

TEST_F(RewardBackend, TheTutorialsNewUserRewardThenTheStartRewardWithinItsWaitThenALevelReward) {
  // 1. The tutorial ends; 0.5 s later the new-user reward offers both amounts.
  LoadGameScene();
  PlayTutorial();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(RunUntil([] { return Open("NewUserRedPopup"); }));
  Seconds(0.5);
  auto* popup = PopupManager::Instance().Show<NewUserRedPopup>();
  EXPECT_EQ(popup->amountLabel->GetText(), "0.88元");
  EXPECT_EQ(popup->normalLabel->GetText(), "只领0.18元");
  // 2. The double button's video, reported twice at its end: paid once.
  Press("OnClickDoubleGet");
  VideoEnd();
  VideoEnd();
  EXPECT_EQ(Gw().totalCash, 88);
  ASSERT_TRUE(Uploaded());
  EXPECT_EQ(ServerCash(), 88);
  // 3. The coins land: the balance label shows it.
  Seconds(3);
  EXPECT_EQ(UIRedBalance::Instance()->balanceLabel->GetText(), "0.88");
  EXPECT_TRUE(Popups().empty());

  // 4. A new game at level 1 offers the start reward; taken, its wait keeps the next one away.
  ASSERT_TRUE(NewGame());
  ASSERT_TRUE(RunUntil([] { return Open("StartRedPopup"); }));
  Seconds(0.5);
  Press("OnClickGetBtn");
  VideoEnd();
  const int32_t afterStart = Gw().totalCash;
  EXPECT_GE(afterStart, 88 + 1);
  EXPECT_LE(afterStart, 88 + 30) << "the start table pays 1 to 30 fen";
  ASSERT_TRUE(Uploaded());
  EXPECT_EQ(ServerCash(), afterStart);
  Seconds(3);
  ASSERT_TRUE(NewGame());
  Seconds(1);
  EXPECT_TRUE(Popups().empty()) << "within startRedCd (300 s) no start reward";

  // 5. Level 3 after the listed level 2: the level reward, the same amount without a video.
  GameDataManager::Instance().data.curLevel = 3;
  GameManager::Instance()->Init();
  ASSERT_TRUE(RunUntil([] { return Open("LevelRedPopup"); }));
  auto* level = PopupManager::Instance().Show<LevelRedPopup>();
  const int32_t drawn = level->Amount();
  EXPECT_GE(drawn, 3);
  Seconds(2.1);
  Press("OnClickNormalGet");
  EXPECT_EQ(Gw().totalCash, afterStart + drawn);
  ASSERT_TRUE(Uploaded());
  EXPECT_EQ(ServerCash(), afterStart + drawn);
}

TEST_F(RewardBackend, ACreditWhoseUploadGotNoAnswerSurvivesAQuitAndReachesTheBackendAtTheNextStart) {
  // The backend goes away; a reward is credited; the game quits before any answer.
  Gwnet::GwServerManager::UseAddress("http://127.0.0.1:" + std::to_string(testsupport::RefusingPort()) + "/", false);
  RedRewardPopup::Credit(88);
  EXPECT_EQ(Gw().totalCash, 88);
  EXPECT_TRUE(Gw().cashUnsent);
  engine::Engine::Instance().SetPaused(true);  // the quit's save
  NimboFramework::SingletonRegistry::ResetAllForTests();
  EXPECT_EQ(ServerCash(), 0);
  // The next start, with the backend back: the login answer sends the kept balance, and the
  // player data (still 0 on the server) does not replace it.
  GameConfigManager::Instance();
  UserDataManager::Instance();
  EXPECT_EQ(Gw().totalCash, 88) << "read back from the save store";
  Gwnet::GwServerManager::UseAddress(server_->Url(), false);
  Gwnet::GwHttpRequest::Init();
  ASSERT_TRUE(RunUntil([this] { return ServerCash() == 88 && !Gw().cashUnsent; }));
  EXPECT_EQ(Gw().totalCash, 88);
}

// ---- 4. withdrawal end to end -------------------------------------------------------------------

TEST_F(RewardBackend, AWithdrawalTappedTwiceIsOneOrderWhichTheOperatorPaysAndTheHistoryShowsPaid) {
  // The first tier (30 fen: 1 login day, 3 videos, best score 1000) within reach.
  UserDataManager::Instance().data.isFinishTutorial = true;
  LoadGameScene();
  ASSERT_TRUE(RunUntil([] { return Settled() && !Open("BeginPopup"); }));
  for (int i = 0; i < 3; ++i) Gwnet::GwHttpRequest::RequestUploadVideoEvent();
  ASSERT_TRUE(RunUntil([this] {
    return ServerInt(DbPath(), "SELECT videonum FROM players WHERE id = " + std::to_string(Gw().playerId)) == 3;
  }));
  Gwnet::GwHttpRequest::RequestPlayerData();
  ASSERT_TRUE(RunUntil([] { return Gw().videoNum == 3 && Gw().loginDay >= 1; }));
  ASSERT_FALSE(Gwnet::GwDataManager::Instance().withdrawConfigs.empty());
  // The best score the backend keeps came with the player data; this player has 1000 (the
  // withdrawal popup uploads it). The client believes in 88 fen the server does not have yet.
  UserDataManager::Instance().data.bestScore = 1000;
  Gw().totalCash = 88;
  for (const std::string& name : Popups()) PopupManager::Instance().CloseDialog(name);
  Seconds(0.6);

  // The withdrawal popup: the WeChat login binds the open id.
  Press("OnClickWithdrawBtn");
  Seconds(0.6);
  auto* withdraw = PopupManager::Instance().Show<WithdrawPopup>();
  ASSERT_FALSE(withdraw->Items().empty());
  EXPECT_EQ(withdraw->amountLabel->GetText(), " 0.88元");
  NimboFramework::PlatformEvent::loginEvent.Raise(NimboFramework::LoginType::WECHAT, "wx-e2e-open-id");
  ASSERT_TRUE(RunUntil([this] {
    return ServerInt(DbPath(), "SELECT COUNT(*) FROM players WHERE openid = 'wx-e2e-open-id'") == 1;
  })) << "the open id is bound on the server";
  UIWithdrawItem* first = withdraw->Items()[0];
  ASSERT_TRUE(first->withdrawBtn->ActiveSelf());
  engine::Button* get = first->withdrawBtn->GetComponent<engine::Button>();

  // The server refuses (its balance is 0): the refusal shows, nothing changes.
  NimboFramework::GameTips::RecentTexts();
  Press(get);
  std::vector<std::string> toasts;
  ASSERT_TRUE(RunUntil([&toasts] {
    for (std::string& t : NimboFramework::GameTips::RecentTexts()) toasts.push_back(t);
    return std::find(toasts.begin(), toasts.end(), "余额不足!") != toasts.end();
  }));
  EXPECT_EQ(Gw().totalCash, 88);
  EXPECT_EQ(ServerInt(DbPath(), "SELECT COUNT(*) FROM orders"), 0);
  EXPECT_FALSE(Open("WithdrawSuccessAnimPopup"));
  // The 88 fen reach the server.
  Gwnet::GwDataManager::Instance().UploadCash();
  ASSERT_TRUE(RunUntil([this] { return ServerCash() == 88; }));

  // Two quick taps on the first tier: one order.
  Press(get);
  Press(get);
  ASSERT_TRUE(RunUntil([] { return Open("WithdrawSuccessAnimPopup"); })) << ::testing::PrintToString(NimboFramework::GameTips::RecentTexts());
  EXPECT_EQ(Gw().totalCash, 58);
  EXPECT_EQ(ServerCash(), 58);
  EXPECT_EQ(ServerInt(DbPath(), "SELECT COUNT(*) FROM orders"), 1);
  const int64_t order = ServerInt(DbPath(), "SELECT id FROM orders");
  EXPECT_EQ(ServerInt(DbPath(), "SELECT status FROM orders"), 0);
  EXPECT_EQ(ServerInt(DbPath(), "SELECT cash FROM orders"), 30);
  Seconds(2.5);
  ASSERT_TRUE(RunUntil([first] { return first->completeTag->ActiveSelf(); })) << "the tier is used up";

  // The operator pays it on the same database.
  for (const char* move : {"approve", "paying", "paid"})
    ASSERT_EQ(OperatorCommand({"orders", move, std::to_string(order)}, DbPath()), 0) << move;
  EXPECT_EQ(ServerInt(DbPath(), "SELECT status FROM orders"), 4);

  // The history shows it paid.
  Press("OnClickRecord");
  auto* record = PopupManager::Instance().Show<WithdrawRecordPopup>();
  ASSERT_TRUE(RunUntil([record] { return record->Items().size() == 1; }));
  ASSERT_TRUE(RunUntil([record] { return record->Items()[0]->statusLabel->GetText() == "支付完成"; }));
  EXPECT_EQ(record->Items()[0]->amountLabel->GetText(), "0.3元");
  EXPECT_EQ(Gw().totalCash, 58);
  EXPECT_EQ(ServerCash(), 58);
}

}  // namespace
