// The game's screens on the manual clock with the null device: number formats, the head-up
// display's numbers and score bar, score pops, prop marks and the colour selector's place, the
// popups' texts, count-ups and buttons, the login menu, the scene loader and the start-up order.
//
// Sections
//   1. formats and the score bar's value
//   2. fixture: engine, save store, a recording plugin, the play flow's calls as stand-ins
//   3. the head-up display in the game scene
//   4. popups
//   5. login menu
//   6. start-up, background and quit
//   7. the scene loader
//   8. the layout on a window of any shape, from its first frame
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "engine/app/Engine.h"
#include "engine/app/EngineServices.h"
#include "engine/audio/AudioDevice.h"
#include "engine/bridge/NativeBridge.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneGraph.h"
#include "engine/scene/SceneObject.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/util/Random.h"
#include "framework/audio/AudioManager.h"
#include "framework/core/SingletonRegistry.h"
#include "framework/data/DataBase.h"
#include "framework/platform/AdManager.h"
#include "framework/platform/PlatformEvent.h"
#include "framework/platform/PlatformManager.h"
#include "framework/popup/PopupManager.h"
#include "framework/res/PoolManager.h"
#include "framework/res/PoolObject.h"
#include "game/board/Block.h"
#include "game/board/GameField.h"
#include "game/data/GameConfigManager.h"
#include "game/data/GameDataManager.h"
#include "game/data/NumberFormat.h"
#include "game/data/UserDataManager.h"
#include "game/play/GameManager.h"
#include "game/play/LevelManager.h"
#include "game/play/TutorialManager.h"
#include "game/rewards/GameAdHelper.h"
#include "game/screens/AppInit.h"
#include "game/screens/BeginPopup.h"
#include "game/screens/GameHud.h"
#include "game/screens/GameOverPopup.h"
#include "game/screens/GameScene.h"
#include "game/screens/GameUIManager.h"
#include "game/screens/LevelCompletePopup.h"
#include "game/screens/LoadingManager.h"
#include "game/screens/LoginMenu.h"
#include "game/screens/LoginScene.h"
#include "game/screens/PopScore.h"
#include "game/screens/SettingPopup.h"
#include "game/screens/TopUserInfoUI.h"
#include "game/widgets/ScreenKit.h"

using namespace NimboBlocks;
using engine::SceneObject;
using NimboFramework::PopupManager;

namespace {

// ---- 1. formats and the score bar's value -----------------------------------------------------

TEST(ScreensFormat, ThousandsSeparatorsAndLevelText) {
  struct Case {
    long long value;
    const char* text;
  };
  // The rows sit where grouping changes: 999 has no comma, 1000 is the first with one, and 1234567
  // needs two. The minus sign is not a digit, so -1234 becomes -1,234.
  for (const Case& c : {Case{0, "0"}, Case{999, "999"}, Case{1000, "1,000"}, Case{13750, "13,750"},
                        Case{1234567, "1,234,567"}, Case{-1234, "-1,234"}, Case{100000, "100,000"}}) {
    EXPECT_EQ(NumberFormat::FormatN0(c.value), c.text) << c.value;
  }
  EXPECT_EQ(ScreenKit::LevelText(4), "第4关");
  // A score pop carries its sign in every case: a plus for gains and for 0, while a loss brings
  // its own minus.
  EXPECT_EQ(PopScore::ScoreText(25), "+25");
  EXPECT_EQ(PopScore::ScoreText(0), "+0");
  EXPECT_EQ(PopScore::ScoreText(-100), "-100");
  // The string holds rich-text tags around the number. What the player reads is the text without
  // them, which the begin popup's test checks through ShownText.
  EXPECT_EQ(BeginPopup::TargetText(8600), "目标 <size=48><color=#FFCC00>8,600</color></size> 分");
  EXPECT_EQ(PopScore::ScoreText(1280), "+1,280") << "one number format everywhere";
}

TEST(ScreensScoreBar, MeasuredFromThePreviousTargetAndFullWhenTheTargetIsItsBase) {
  struct Case {
    // The base is the previous level's target, where the bar begins; level 1 has base 0.
    int score, base, target;
    float bar;
  };
  // On level 3 the bar runs from 5300 to 8600, so 6000 points are 700 of 3300, about 0.21. Results
  // outside 0..1 are held at the ends: 9999 is full and 5000 is empty.
  for (const Case& c : {Case{6000, 5300, 8600, 700.f / 3300.f},  // level 3
                        Case{0, 0, 2000, 0.f},                     // level 1 at the start
                        Case{8600, 5300, 8600, 1.f}, Case{9999, 5300, 8600, 1.f},
                        Case{5000, 5300, 8600, 0.f},  // below the base (a restored score)
                        // no distance between base and target: full once reached, never NaN
                        Case{5300, 5300, 5300, 1.f}, Case{6000, 5300, 5300, 1.f}, Case{5200, 5300, 5300, 0.f},
                        // a target below the base (a configuration error) counts the same way
                        Case{5300, 5300, 4000, 1.f}, Case{3000, 5300, 4000, 0.f}}) {
    const float v = GameUIManager::ScoreBarValue(c.score, c.base, c.target);
    // With base and target equal a plain division would be 0 / 0, and a NaN would then reach the
    // slider.
    EXPECT_FALSE(std::isnan(v));
    EXPECT_NEAR(v, c.bar, 1e-4) << c.score << " " << c.base << " " << c.target;
  }
}

// ---- 2. fixture -------------------------------------------------------------------------------

constexpr double kFrame = 1.0 / 60;

// Answers the plugin's calls as a phone would: the platform data object, and a record of calls.
class RecordingPlugin : public engine::NativePlugin {
 public:
  // The platform data that getData returns. A test that wants a channel changes it and then calls
  // PlatformManager's Init, which takes it over.
  std::string data = "{}";
  std::vector<std::string> calls;
  // Writes the method and its arguments as one line, so a test can search it for an event name
  // such as app_end. The class name is not kept.
  void Call(const std::string& cls, const std::string& method, const engine::NativeArgs& args) override {
    std::string line = method;
    for (auto& a : args) line += " " + engine::ToString(a);
    calls.push_back(line);
    (void)cls;
  }
  // Says yes to every question, and notes the method without its arguments.
  bool CallBool(const std::string&, const std::string& method, const engine::NativeArgs&) override {
    calls.push_back(method);
    return true;
  }
  std::string CallText(const std::string&, const std::string& method, const engine::NativeArgs&) override {
    calls.push_back(method);
    return method == "getData" ? data : "";
  }
  // Counts the recorded lines that begin with `prefix`; the start position 0 in rfind keeps
  // matches further inside a line out.
  size_t Count(const std::string& prefix) const {
    size_t n = 0;
    for (auto& c : calls) n += c.rfind(prefix, 0) == 0;
    return n;
  }
};

class Screens : public gametest::GameEngineTest {
 protected:
  void SetUp() override {
    // window_ is read here. A derived fixture has to set it earlier, as ScreensAtWindow does in
    // its constructor.
    OpenEngine("nimbo-screens", kFrame, engine::DeviceKind::Null, window_);
    // OpenEngine's own assertion cannot leave this method, so a failed start must be caught here.
    if (HasFatalFailure()) return;
    engine::NativeBridge::Instance().SetPlugin(&plugin);
  }
  void TearDown() override {
    engine::NativeBridge::Instance().SetPlugin(nullptr);
    // InitApp does its work only once, so without this reset a later test in the same process
    // could not run the start-up again.
    AppInit::ResetForTests();
    // The level and game status live in statics and would otherwise leak into the next test.
    LevelManager::ResetStatics();
    GameManager::ResetStatics();
    CloseEngine();
  }

  static void Frame() { engine::Engine::Instance().RunFrame(); }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Rounded up to whole frames, so at least `s` seconds pass.
  static void Seconds(double s) { Frames(static_cast<int>(std::ceil(s / kFrame))); }
  // Asks before every frame, so a condition that already holds costs no time. The default limit is
  // 20 seconds at 60 frames a second. `done` is asked once more at the end, so it must give the
  // same answer when repeated.
  static bool RunUntil(const std::function<bool()>& done, int maxFrames = 1200) {
    for (int i = 0; i < maxFrames && !done(); ++i) Frame();
    return done();
  }
  // The game scene, built as the scene loader builds it, with the tutorial finished.
  void LoadGameScene() {
    // Otherwise the tutorial would begin on its own board and the tests would not see an ordinary
    // one.
    UserDataManager::Instance().data.isFinishTutorial = true;
    GameConfigManager::Instance().data.redConfig.startRedSwitch = false;  // no start reward popup here
    // The scene must be known before it is loaded by index.
    GameScene::Register();
    engine::SceneGraph::Instance().LoadSceneNow(GameScene::kBuildIndex);
  }
  static bool BoardReady() {
    // The field is missing until the scene is built, so the null test stands first. The status is
    // needed as well, because a settled board alone does not mean that play has begun.
    return GameField::TryInstance() != nullptr && GameField::TryInstance()->IsAllBlockReady() &&
           GameManager::gameStatus == GameStatus::PLAYING;
  }
  // Asks for the whole chain of parents: an active object under a hidden one does not count as
  // shown.
  static bool Shown(SceneObject* o) { return o != nullptr && o->ActiveInHierarchy(); }
  // Presses `button` through the pointer path, at its screen point.
  static void Press(engine::Button* button) {
    // Lets callers pass the result of FindVisible directly: a missing button fails here instead of
    // being dereferenced.
    ASSERT_NE(button, nullptr);
    auto p = engine::EventSystem::Instance().ScreenPointOf(button->Object());
    ASSERT_TRUE(p.has_value());
    // Down and up each get their own frame, so a press costs two frames of game time.
    engine::Input::Instance().PushPointer(engine::PointerPhase::Down, *p);
    Frame();
    engine::Input::Instance().PushPointer(engine::PointerPhase::Up, *p);
    Frame();
  }

  RecordingPlugin plugin;
  engine::Vec2i window_{720, 1280};
};

// ---- 3. the head-up display in the game scene -------------------------------------------------

TEST_F(Screens, HudShowsTheLevelScoreTargetAndTheBarFromTheSavedGame) {
  // Level 3 (base 5300, target 8600) with 6000 points saved.
  GameDataManager::Instance().data.curLevel = 3;
  // Written before the scene loads, because the level start takes its state from the saved data.
  GameDataManager::Instance().data.curScore = 6000;
  UserDataManager::Instance().data.bestScore = 1234567;
  LoadGameScene();
  ASSERT_TRUE(RunUntil(BoardReady));
  GameUIManager* ui = GameUIManager::TryInstance();
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->curLevelLabel->GetText(), "3");
  EXPECT_EQ(ui->curScoreLabel->GetText(), "6,000");
  EXPECT_EQ(ui->targetScoreLabel->GetText(), "8,600");
  // (6000 - 5300) / (8600 - 5300): the bar starts from the previous target, not from zero.
  EXPECT_NEAR(ui->scoreSlider->Value(), 700.f / 3300.f, 1e-4);
  // Interactable serves as the marker's lit state here; it is off until the target is reached.
  EXPECT_FALSE(ui->scoreReach->Interactable());
  EXPECT_EQ(ui->topUserInfoUI->bestScoreLabel->GetText(), "1,234,567");
  EXPECT_FALSE(ui->IsShowEffReach());

  // The target reached: the marker lights and its effect plays once in the level.
  LevelManager::TryInstance()->AddScore(2600);
  // 6000 + 2600 lands exactly on the target, which already counts as reached.
  EXPECT_EQ(ui->curScoreLabel->GetText(), "8,600");
  EXPECT_FLOAT_EQ(ui->scoreSlider->Value(), 1.f);
  EXPECT_TRUE(ui->scoreReach->Interactable());
  EXPECT_TRUE(ui->IsShowEffReach());
  EXPECT_TRUE(ui->effReach->IsEmitting());
  // Stopped by hand, so that a second start of the effect would show up as emission after the next
  // points.
  ui->effReach->Stop();
  LevelManager::TryInstance()->AddScore(10);
  EXPECT_FALSE(ui->effReach->IsEmitting()) << "the target effect plays once per level";
  // A new level start lets it play again.
  ui->Init();
  // Init clears the mark that the effect has played, which allows it once more in the new level.
  EXPECT_FALSE(ui->IsShowEffReach());
}

TEST_F(Screens, LevelOneStartsWithAnEmptyBarAndAnUnlitMarker) {
  LoadGameScene();
  ASSERT_TRUE(RunUntil(BoardReady));
  GameUIManager* ui = GameUIManager::TryInstance();
  EXPECT_EQ(ui->curLevelLabel->GetText(), "1");
  EXPECT_EQ(ui->targetScoreLabel->GetText(), "2,000");
  // Level 1 measures from 0, so 0 of 2000 points is an empty bar.
  EXPECT_FLOAT_EQ(ui->scoreSlider->Value(), 0.f);
  EXPECT_FALSE(ui->scoreReach->Interactable());
  EXPECT_EQ(PopupManager::Instance().OpenPopupNames().size(), 0u) << "the start popup has closed";
}

TEST_F(Screens, PropMarksRaiseOnlyTheSelectedBombOrBrush) {
  LoadGameScene();
  ASSERT_TRUE(RunUntil(BoardReady));
  GameUIManager* ui = GameUIManager::TryInstance();
  // Two marks only, index 0 for the bomb and 1 for the brush. A refresh acts without a selection
  // and has none.
  ASSERT_EQ(ui->propSelect.size(), 2u);
  // Pairs the mark's visibility with the height of its parent, the part that is lifted by 15 units
  // when selected.
  auto state = [&](int i) { return std::make_pair(ui->propSelect[i]->ActiveSelf(), ui->propSelect[i]->Parent()->LocalPosition().y); };
  ui->PropSelect(PropStatus::BOMB);
  EXPECT_EQ(state(0), std::make_pair(true, 15.f));
  EXPECT_EQ(state(1), std::make_pair(false, 0.f));
  ui->PropSelect(PropStatus::BRUSH);
  EXPECT_EQ(state(0), std::make_pair(false, 0.f));
  EXPECT_EQ(state(1), std::make_pair(true, 15.f));
  for (PropStatus ps : {PropStatus::REFRESH, PropStatus::NONE}) {
    // Selects the bomb first, so that there is a raised mark for the next call to clear.
    ui->PropSelect(PropStatus::BOMB);
    ui->PropSelect(ps);
    EXPECT_EQ(state(0), std::make_pair(false, 0.f)) << PropStatusName(ps);
    EXPECT_EQ(state(1), std::make_pair(false, 0.f)) << PropStatusName(ps);
  }
}

TEST_F(Screens, ANegativeScorePopDriftsUpFadesAndGoesBackToThePool) {
  LoadGameScene();
  ASSERT_TRUE(RunUntil(BoardReady));
  GameUIManager* ui = GameUIManager::TryInstance();
  Block* block = GameField::TryInstance()->BlockAt({3, 3});
  ASSERT_NE(block, nullptr);
  ui->PopScore(-100, block);
  PopScore* pop = nullptr;
  // The pops are pooled children of the HUD, so inactive ones from earlier use may hang here too.
  // Only an active one can be the pop just made.
  for (SceneObject* child : ui->Object()->Children())
    if (auto* p = child->GetComponent<PopScore>(); p != nullptr && child->ActiveSelf()) pop = p;
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(pop->label->GetText(), "-100");
  const float startY = pop->Object()->LocalPosition().y;
  // The block lives in world space and the pop in the HUD's own space. The position is converted
  // first, and the pop then starts 50 units above it.
  const engine::Vec3 expected = ui->WorldToDisplay(block->Object()->Position());
  EXPECT_NEAR(startY, expected.y + 50, 0.5f);
  Seconds(0.5);
  const float moved = pop->Object()->LocalPosition().y - startY;
  // Wide bounds at half time: the test asks for movement and a partial fade but leaves the easing
  // curve free.
  EXPECT_GT(moved, 5);
  EXPECT_LT(moved, 50);
  EXPECT_GT(pop->label->GetColor().a, 0.05f);
  EXPECT_LT(pop->label->GetColor().a, 0.95f);
  // 0.95 s in total, just before the end: almost the full 50 units up and nearly transparent.
  Seconds(0.45);
  EXPECT_NEAR(pop->Object()->LocalPosition().y - startY, 50, 4) << "50 units up in one second";
  EXPECT_LT(pop->label->GetColor().a, 0.1f);
  // Now 1.1 s in total, past the pop's life of one second.
  Seconds(0.15);
  EXPECT_FALSE(pop->Object()->ActiveSelf()) << "back in the pool after one second";
  EXPECT_TRUE(pop->Object()->GetComponent<NimboFramework::PoolObject>()->IsInPool());
}

TEST_F(Screens, TheColourSelectorStaysOnTheScreenAtTheBoardsEdges) {
  LoadGameScene();
  ASSERT_TRUE(RunUntil(BoardReady));
  GameUIManager* ui = GameUIManager::TryInstance();
  // The left edge, the right edge and a column near the middle. At the edges a panel centred on
  // its block would stick out.
  for (int x : {0, 7, 4}) {
    Block* block = GameField::TryInstance()->BlockAt({x, 4});
    ASSERT_NE(block, nullptr);
    ui->ShowColorSelector(block);
    EXPECT_TRUE(ui->IsColorSelectorShown());
    const float px = ui->colorSelectorPivot->LocalPosition().x;
    // The pivot's offset from the centre is limited; this is what keeps the panel away from the
    // sides.
    EXPECT_LE(std::fabs(px), GameUIManager::kSelectorHalfRange) << x;
    // The panel's whole width is on the screen.
    SceneObject* panel = ui->colorSelectorPivot->FindChild("Panel");
    ASSERT_NE(panel, nullptr);
    // Measured in pixels, after layout, so it can be compared with the screen's width. One pixel
    // on each side is left for rounding.
    const engine::Rect r = engine::RectTransform::Of(panel)->ScreenRect();
    EXPECT_GE(r.x, -1) << x;
    EXPECT_LE(r.x + r.w, engine::Screen::Width() + 1) << x;
    ui->HideColorSelector();
  }
}

// ---- 4. popups --------------------------------------------------------------------------------

class ScreensPopups : public Screens {
 protected:
  void SetUp() override {
    Screens::SetUp();
    if (HasFatalFailure()) return;
    // These tests load no scene. The popups work on a field made here, and a test that needs a
    // game manager adds it through StartGame.
    field = GameField::Create();
    ASSERT_NE(field, nullptr);
  }
  // The play flow behind the popups: a game manager whose level starts are counted (its own
  // first one, on the first frame, is not).
  void StartGame() {
    game = SceneObject::Create("GameManager")->AddComponent<GameManager>();
    // The manager starts its first level by itself. Waiting for PLAYING before subscribing keeps
    // that start out of gameInits.
    ASSERT_TRUE(RunUntil([] { return GameManager::gameStatus == GameStatus::PLAYING; }));
    // `this` is handed over as the subscriber along with the callback.
    game->onLevelInit.Add([this] { ++gameInits; }, this);
  }
  template <class T>
  T* Open() {
    T* p = PopupManager::Instance().Show<T>();
    EXPECT_NE(p, nullptr) << "the template is in the catalogue";
    return p;
  }
  // The overload without a type argument lists the names of the open popups; Open<T>() opens one.
  static std::vector<std::string> Open() { return PopupManager::Instance().OpenPopupNames(); }

  GameField* field = nullptr;
  GameManager* game = nullptr;
  int gameInits = 0;
};

TEST_F(ScreensPopups, BeginPopupShowsLevelAndTargetAndClosesItselfThenBuildsTheBoard) {
  SceneObject* canvas = SceneObject::Create("Canvas");
  canvas->AddComponent<engine::Canvas>();
  // The tutorial needs a canvas to live on, and without a scene the test has to make one.
  TutorialManager* tutorial = TutorialManager::Create(canvas);
  ASSERT_NE(tutorial, nullptr);
  for (bool tutorialDone : {true, false}) {
    UserDataManager::Instance().data.isFinishTutorial = tutorialDone;
    // Empties the board from the previous pass, so that a count of 0 below means that the popup
    // has not built it yet.
    field->Init();
    LevelManager::curLevel = 3;
    auto* popup = Open<BeginPopup>();
    ASSERT_NE(popup, nullptr);
    popup->Init();
    EXPECT_EQ(popup->levelLabel->GetText(), "第3关");
    EXPECT_EQ(popup->targetScoreLabel->GetText(), BeginPopup::TargetText(8600));
    // The text with its size and colour tags taken out, as it is drawn.
    EXPECT_EQ(popup->targetScoreLabel->ShownText(), "目标 8,600 分");
    // Open for its opening animation (0.3 s) and one second more; the board only after.
    Seconds(1.1);
    // 0.3 s of opening and 1 s of standing make 1.3 s, so at 1.1 s the popup must still be there.
    EXPECT_EQ(Open(), std::vector<std::string>{"BeginPopup"});
    EXPECT_EQ(field->ToBoard().BlockCount(), 0) << "no board while the popup is open";
    ASSERT_TRUE(RunUntil([&] { return Open().empty(); }, 60));
    // A full board of 8 by 8 cells. It appears through the popup's closing; nothing in this test
    // builds it directly.
    EXPECT_EQ(field->ToBoard().BlockCount(), 64) << "the close builds the board";
    EXPECT_EQ(tutorial->IsGuiding(), !tutorialDone) << "an unfinished tutorial starts on its own board";
  }
}

TEST_F(ScreensPopups, LevelCompleteNamesThePassedLevelCountsUpAndThenOffersContinue) {
  StartGame();
  // The popup shows the level before curLevel, so 5 becomes 第4关.
  LevelManager::curLevel = 5;  // level 4 was passed; the manager has moved on
  LevelManager::curScore = 13750;
  auto* popup = Open<LevelCompletePopup>();
  ASSERT_NE(popup, nullptr);
  popup->Init();
  EXPECT_EQ(popup->levelLabel->GetText(), "第4关");
  EXPECT_EQ(popup->scoreLabel->GetText(), "0");
  EXPECT_FALSE(popup->continueBtn->ActiveSelf());
  // Checks through the same lookup that Press uses, so the button cannot be pressed early either.
  EXPECT_EQ(engine::Button::FindVisible("OnClickContinueBtn"), nullptr);
  // The count-up: about a second, rising in steps, ending on the exact score.
  Seconds(0.3 + 0.5);
  // About 0.5 s after the opening, in the middle of the count. The exact number depends on the
  // step, so only the two ends are ruled out.
  const std::string mid = popup->scoreLabel->GetText();
  EXPECT_NE(mid, "0");
  EXPECT_NE(mid, "13,750");
  // Polls instead of waiting a fixed time, and fails after 120 frames if the exact score never
  // shows.
  ASSERT_TRUE(RunUntil([&] { return popup->scoreLabel->GetText() == "13,750"; }, 120));
  EXPECT_TRUE(Shown(popup->effect));
  EXPECT_FALSE(popup->continueBtn->ActiveSelf()) << "hidden during the closing flourish";
  // The button comes only after the flourish, so the test waits for it before pressing.
  ASSERT_TRUE(RunUntil([&] { return popup->continueBtn->ActiveSelf(); }, 90));
  // Continue: closes and starts the next level.
  Press(engine::Button::FindVisible("OnClickContinueBtn"));
  // The next level starts with the press itself; the popup is still closing at that moment.
  EXPECT_EQ(gameInits, 1);
  ASSERT_TRUE(RunUntil([&] { return Open().empty(); }, 60));
}

TEST_F(ScreensPopups, GameOverWithNoPointsShowsZeroAtOnceThenTheRestartButton) {
  StartGame();
  LevelManager::curLevel = 2;
  LevelManager::curScore = 0;
  LevelManager::newBest = false;
  UserDataManager::Instance().data.bestScore = 12345;
  auto* popup = Open<GameOverPopup>();
  ASSERT_NE(popup, nullptr);
  popup->Init();
  EXPECT_EQ(popup->curLevelLabel->GetText(), "第2关");
  EXPECT_EQ(popup->bestScoreLabel->GetText(), "12,345");
  // Level 2 asks for 5300 points, the same number from which level 3 measures its bar.
  EXPECT_EQ(popup->curTargetLabel->GetText(), "5,300");
  EXPECT_FALSE(popup->newBestTag->ActiveSelf());
  EXPECT_FALSE(popup->restartBtn->ActiveSelf());
  // Right after the opening animation the score stands at 0 and the flourish plays (1 s).
  Seconds(0.35);
  EXPECT_EQ(popup->curScoreLabel->GetText(), "0");
  EXPECT_FALSE(popup->restartBtn->ActiveSelf());
  // Past the one second of the flourish.
  Seconds(1.1);
  EXPECT_TRUE(popup->restartBtn->ActiveSelf());
  Press(engine::Button::FindVisible("OnRestartClick"));
  EXPECT_EQ(gameInits, 1);
}

TEST_F(ScreensPopups, GameOverShowsTheNewRecordTagOnlyForARecordGame) {
  LevelManager::curLevel = 3;
  LevelManager::curScore = 7000;
  LevelManager::newBest = true;
  // newBest alone is not enough for the tag: a first best score replaces nothing, and beatRecord
  // tells the two cases apart.
  LevelManager::beatRecord = false;  // a first best: nothing was beaten
  auto* popup = Open<GameOverPopup>();
  popup->Init();
  EXPECT_FALSE(popup->newBestTag->ActiveSelf());
  LevelManager::beatRecord = true;
  // Init on the open popup must decide about the tag afresh, not keep the earlier result.
  popup->Init();
  EXPECT_TRUE(popup->newBestTag->ActiveSelf());
  EXPECT_EQ(popup->curTargetLabel->GetText(), "8,600");
}

TEST_F(ScreensPopups, SettingsSwitchMusicAndSoundAndRestartOnlyOnASettledPlayingBoard) {
  StartGame();
  auto* popup = Open<SettingPopup>();
  ASSERT_NE(popup, nullptr);
  Seconds(0.4);
  auto* audio = &NimboFramework::AudioManager::Instance();
  // The starting state is read, not assumed, because the setting may be stored either way. Every
  // check is made against its opposite.
  const bool music = audio->IsMusicOn();
  EXPECT_EQ(popup->musicOn->ActiveSelf(), music);
  EXPECT_EQ(popup->musicOff->ActiveSelf(), !music);
  Press(engine::Button::FindVisible("OnMusicClick"));
  EXPECT_EQ(audio->IsMusicOn(), !music);
  EXPECT_EQ(popup->musicOn->ActiveSelf(), !music);
  EXPECT_EQ(popup->musicOff->ActiveSelf(), music);
  const bool sound = audio->IsSoundOn();
  Press(engine::Button::FindVisible("OnSoundClick"));
  EXPECT_EQ(audio->IsSoundOn(), !sound);
  EXPECT_EQ(popup->soundOff->ActiveSelf(), sound);
  EXPECT_FALSE(popup->goGameCenterBtn->ActiveSelf()) << "only on the OPPO channel";
  // Restart: refused while blocks move or the level is ending; the popup stays.
  struct Case {
    bool ready;
    GameStatus status;
    // The running total of level starts, not the number for this row. The one successful restart
    // comes last because it closes the popup.
    int restarts;
  };
  for (const Case& c : {Case{false, GameStatus::PLAYING, 0}, Case{true, GameStatus::LEVEL_END, 0},
                        Case{true, GameStatus::PLAYING, 1}}) {
    // The first row sets blocks falling, and they must have settled before the next row; otherwise
    // that row could be refused for the wrong reason.
    ASSERT_TRUE(RunUntil([&] { return field->IsAllBlockReady(); }));
    if (!c.ready) {  // a collapse starts: not ready until it has settled
      // Removing one block and asking for the move down sets its column in motion, so the board is
      // no longer ready.
      field->BlockAt({0, 7})->Destroy();
      field->CheckMoveDown();
    }
    // Set by force in every row, so only the board and this status decide whether the restart is
    // taken.
    GameManager::gameStatus = c.status;
    popup->OnRestartClick();
    EXPECT_EQ(gameInits, c.restarts) << "a restart starts the level again";
  }
  ASSERT_TRUE(RunUntil([&] { return Open().empty(); }, 60)) << "closed after the restart";
}

TEST_F(ScreensPopups, OnTheOppoChannelTheSettingsOfferTheGameCentre) {
  // The channel decides whether the button appears, and the pid is shown as text in the popup.
  plugin.data = R"({"kChannel":"OPPO","kPid":"4711"})";
  // Read again after the data changed; this must happen before the popup opens, which looks at the
  // channel then.
  NimboFramework::PlatformManager::Instance().Init();
  auto* popup = Open<SettingPopup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->goGameCenterBtn->ActiveSelf());
  EXPECT_EQ(popup->pidLabel->GetText(), "4711");
  EXPECT_EQ(popup->versionLabel->GetText(), NIMBO_VERSION);
}

// ---- 5. login menu ----------------------------------------------------------------------------

TEST_F(Screens, LoginMenuShowsTheVersionTheLoginButtonAndStartsTheGame) {
  // The configuration's version is joined to the program's own with an underscore, in the form
  // v<program>_2.3.4.
  GameConfigManager::Instance().data.version = "2.3.4";
  LoginScene::Register();
  // The start button at the end of this test loads the game scene, so it has to be registered as
  // well.
  GameScene::Register();
  engine::SceneGraph::Instance().LoadSceneNow(LoginScene::kBuildIndex);
  // Gives the new scene's components their first frames before the menu is read.
  Frames(2);
  auto* menu = SceneObject::Find("Canvas/SafeArea/LoginMenu")->GetComponent<LoginMenu>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->versionLabel->GetText(), std::string("v") + NIMBO_VERSION + "_2.3.4");
  EXPECT_TRUE(menu->loginBtn->ActiveSelf()) << "red-packet edition, no WeChat login, not OPPO";
  // A remote configuration that arrives while the menu shows: the next tick shows it.
  GameConfigManager::Instance().data.version = "2.3.5";
  // The label is refreshed once a second, so 1.1 s is sure to include one refresh.
  Seconds(1.1);
  EXPECT_EQ(menu->versionLabel->GetText(), std::string("v") + NIMBO_VERSION + "_2.3.5");
  // Another login type changes nothing; a WeChat login hides the button.
  NimboFramework::PlatformEvent::loginEvent.Raise(NimboFramework::LoginType::NONE, "dev");
  // The event alone must not hide the button; the login type it carries decides.
  EXPECT_TRUE(menu->loginBtn->ActiveSelf());
  NimboFramework::PlatformEvent::loginEvent.Raise(NimboFramework::LoginType::WECHAT, "wx-open-id");
  EXPECT_FALSE(menu->loginBtn->ActiveSelf());
  // Start: the game scene.
  Press(engine::Button::FindVisible("OnStartGameClick"));
  Frames(2);
  // The press only asks for the scene; the two frames before this line let the change take place.
  EXPECT_EQ(engine::SceneGraph::Instance().ActiveScene().buildIndex, GameScene::kBuildIndex);
}

TEST_F(Screens, EachSceneHasItsMusicAndButtonsAndPopupsMakeTheirSounds) {
  auto& audio = engine::AudioDevice::Instance();
  // The device counts sounds from its last reset, so the totals below belong to this test alone.
  audio.ResetCounts();
  LoginScene::Register();
  GameScene::Register();
  engine::SceneGraph::Instance().LoadSceneNow(LoginScene::kBuildIndex);
  Frames(2);
  EXPECT_EQ(audio.CurrentMusic(), "kBgmLogin");
  // The settings popup: a click and the opening; the music switch mutes the music at once.
  Press(engine::Button::FindVisible("OnSettingClick"));
  Frames(2);
  EXPECT_EQ(audio.PlayedCount("kButtonClick"), 1);
  EXPECT_EQ(audio.PlayedCount("kPopupOpen"), 1);
  Press(engine::Button::FindVisible("OnMusicClick"));
  // Muting works at once, and the second press on the same button undoes it.
  EXPECT_TRUE(audio.MusicMuted());
  Press(engine::Button::FindVisible("OnMusicClick"));
  EXPECT_FALSE(audio.MusicMuted());
  Press(engine::Button::FindVisible("OnContinueClick"));
  Seconds(1);  // the closing animation
  EXPECT_EQ(audio.PlayedCount("kPopupClose"), 1);
  // One click for opening the settings, two for the music switch and one for continue.
  EXPECT_EQ(audio.PlayedCount("kButtonClick"), 4);
  // The game scene switches to its own music; the background holds it.
  Press(engine::Button::FindVisible("OnStartGameClick"));
  Frames(2);
  EXPECT_EQ(audio.CurrentMusic(), "kBgmGame");
  engine::Engine::Instance().SetPaused(true);
  // The pause follows the engine's own state: no frame has to run between the two.
  EXPECT_TRUE(audio.Paused());
  engine::Engine::Instance().SetPaused(false);
  EXPECT_FALSE(audio.Paused());
}

TEST_F(Screens, OnTheOppoChannelTheLoginMenuHasNoLoginButton) {
  // A channel but no pid; the menu's decision needs only the channel. Init below must read it
  // before the scene builds the menu.
  plugin.data = R"({"kChannel":"OPPO"})";
  NimboFramework::PlatformManager::Instance().Init();
  LoginScene::Register();
  engine::SceneGraph::Instance().LoadSceneNow(LoginScene::kBuildIndex);
  Frames(2);
  EXPECT_EQ(engine::Button::FindVisible("OnLoginClick"), nullptr);
  // The menu itself must be there: without this check a menu that failed to appear would pass as
  // one without a login button.
  EXPECT_NE(engine::Button::FindVisible("OnStartGameClick"), nullptr);
}

// ---- 6. start-up, background and quit ----------------------------------------------------------

TEST_F(Screens, StartUpRunsOnceInItsOrderAndHidesTheLoadingViewAfterATenthOfASecond) {
  LoginScene::Register();
  engine::SceneGraph::Instance().LoadSceneNow(LoginScene::kBuildIndex);
  AppInit::InitApp();
  AppInit::InitApp();  // a second call does nothing
  // The exact order is the contract: the data come first, then the platform, and the ads, tracking
  // and requests follow. Comparing the whole log also shows that the second InitApp added nothing.
  const std::vector<std::string> order = {"GameConfigManager.Init", "UserDataManager.Init", "PlatformManager.Init",
                                          "AdManager.Init",         "TrackManager.Init",    "GameTrack.UpdateMaxLevel",
                                          "GwHttpRequest.Init",     "AppInit.Init"};
  EXPECT_EQ(AppInit::StartLog(), order);
  EXPECT_EQ(engine::Engine::Instance().TargetFrameRate(), 60);
  EXPECT_TRUE(engine::Engine::Instance().KeepScreenAwake());
  // The ad manager must hold the game's own helper and not a general one.
  EXPECT_NE(dynamic_cast<GameAdHelper*>(NimboFramework::AdManager::Instance().GetAdHelper()), nullptr);
  EXPECT_EQ(plugin.Count("userSet"), 1u) << "the best level as a user property";
  EXPECT_EQ(plugin.Count("hideLoadingView"), 0u);
  // The loading view is hidden 0.1 s after the start. At 0.05 s it has to be there still, and the
  // next wait brings the total to 0.15 s.
  Seconds(0.05);
  EXPECT_EQ(plugin.Count("hideLoadingView"), 0u);
  Seconds(0.1);
  EXPECT_EQ(plugin.Count("hideLoadingView"), 1u);
}

TEST_F(Screens, EachPauseReportsTheForegroundTimeSinceTheLastResume) {
  AppInit::InitApp();
  // Used only in the message of a failed count, to show how many track calls the test made.
  const size_t before = plugin.Count("track");
  // Searches the whole recorded line, because the event name is an argument of the track call and
  // not its beginning.
  auto appEnds = [&] {
    std::vector<std::string> out;
    for (auto& c : plugin.calls)
      if (c.find("app_end") != std::string::npos) out.push_back(c);
    return out;
  };
  Seconds(3.1);
  engine::Engine::Instance().SetPaused(true);
  engine::Engine::Instance().SetPaused(false);
  // Counted from the resume. If the first stretch were included, the second report would say 5 and
  // not 2.
  Seconds(2.1);
  engine::Engine::Instance().SetPaused(true);
  const auto ends = appEnds();
  ASSERT_EQ(ends.size(), 2u) << plugin.Count("track") - before;
  // The durations are expected in whole seconds: 3.1 s is reported as 3.
  EXPECT_NE(ends[0].find("\"duration\":3"), std::string::npos) << ends[0];
  EXPECT_NE(ends[1].find("\"duration\":2"), std::string::npos) << ends[1];
  // After a new best score every pause also reports it.
  LevelManager::newBest = true;
  // The engine is still paused from the last step, so it has to be resumed before it can be paused
  // again.
  engine::Engine::Instance().SetPaused(false);
  engine::Engine::Instance().SetPaused(true);
  bool maxScore = false;
  for (auto& c : plugin.calls) maxScore |= c.find("max_score") != std::string::npos;
  EXPECT_TRUE(maxScore);
}

TEST_F(Screens, TheBackKeyGoesToThePlugin) {
  AppInit::InitApp();
  // Runs one frame after the start-up before the key is sent.
  Frame();
  engine::Input::Instance().PushBackKey();
  Frame();
  EXPECT_EQ(plugin.Count("onBackPressed"), 1u);
  // Three more frames without a key: the press must have been used up and not reported again.
  Frames(3);
  EXPECT_EQ(plugin.Count("onBackPressed"), 1u) << "once per press";
}

// ---- 7. the scene loader ------------------------------------------------------------------------

TEST_F(Screens, LoaderCountsOnePercentAFrameAndRaisesTheEndOnlyForTheAskedScene) {
  int loaded = 0;
  // The builders only count their calls, so `loaded` tells how many scenes were really built.
  engine::SceneGraph::Instance().RegisterScene(0, "A", [&] { ++loaded; });
  engine::SceneGraph::Instance().RegisterScene(1, "B", [&] { ++loaded; });
  auto* loader = &NimboFramework::LoadingManager::Instance();
  Frame();  // its first frame subscribes it
  int ends = 0, starts = 0;
  std::vector<float> progress;
  // The events are static and outlive the test, while these callbacks hold references to its local
  // variables. They are registered under `this` so that they can be removed at the end.
  NimboFramework::LoadingManager::LoadEndEvent.Add([&] { ++ends; }, this);
  NimboFramework::LoadingManager::LoadStartEvent.Add([&] { ++starts; }, this);
  NimboFramework::LoadingManager::LoadProcessEvent.Add([&](float p) { progress.push_back(p); }, this);
  // A scene loaded by other means raises no end while no load was asked for.
  engine::SceneGraph::Instance().LoadSceneNow(0);
  // The loader sees every scene change but may report only the one it was asked for.
  EXPECT_EQ(ends, 0);
  // Only indices 0 and 1 are registered. Neither this nor an empty name may begin a load, which is
  // why no start event is expected.
  loader->LoadScene(7);  // outside the build: ignored
  loader->LoadScene("");
  EXPECT_EQ(starts, 0);
  loader->LoadScene(1);
  EXPECT_EQ(starts, 1);
  // 400 frames leave ample room for the 100 steps of one percent.
  ASSERT_TRUE(RunUntil([&] { return ends == 1; }, 400));
  // Never more than one percent a frame, from the first step up to 1.00, so at least 100 frames.
  ASSERT_GE(progress.size(), 100u);
  EXPECT_LE(progress.front(), 0.01f + 1e-5f);
  EXPECT_FLOAT_EQ(progress.back(), 1.f);
  for (size_t i = 1; i < progress.size(); ++i) {
    // The progress may stand still but never go back, and it may not jump more than one step
    // either.
    EXPECT_GE(progress[i], progress[i - 1]) << i;
    EXPECT_LE(progress[i] - progress[i - 1], 0.01f + 1e-5f) << i;
  }
  // Scene A from the direct load and scene B from the loader, each built once.
  EXPECT_EQ(loaded, 2);
  EXPECT_EQ(engine::SceneGraph::Instance().ActiveScene().buildIndex, 1);
  NimboFramework::LoadingManager::LoadEndEvent.Remove(this);
  NimboFramework::LoadingManager::LoadStartEvent.Remove(this);
  NimboFramework::LoadingManager::LoadProcessEvent.Remove(this);
}

// ---- 8. the layout on a window of any shape, from its first frame -----------------------------

// The game started on a portrait window of the parameter's size: the design column (the
// background's 7.2 units of width) holds the menu's buttons, and the board sits inside the head-up column, clear
// of the score bar and the props, with the same cells as on a 9:16 window.
class ScreensAtWindow : public Screens, public ::testing::WithParamInterface<engine::Vec2i> {
 protected:
  // The constructor runs before SetUp, so the engine opens with the parameter's size and no resize
  // takes place.
  ScreensAtWindow() { window_ = GetParam(); }

  // The sprite's place in pixels as the main camera shows it, comparable with the rectangles of
  // the UI. A missing object is reported and gives an empty rectangle, so the test can go on.
  static engine::Rect SpriteRect(const char* path) {
    SceneObject* o = SceneObject::Find(path);
    auto* sprite = o != nullptr ? o->GetComponent<engine::SpriteRenderer>() : nullptr;
    EXPECT_NE(sprite, nullptr) << path;
    return sprite != nullptr ? sprite->ScreenRect(*engine::Camera::Main()) : engine::Rect{};
  }
  static engine::Rect UiRect(SceneObject* o) { return engine::RectTransform::Of(o)->ScreenRect(); }
  // `inner` lies inside `outer`, give or take a pixel of rounding.
  static bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.x >= outer.x - 1 && inner.y >= outer.y - 1 && inner.x + inner.w <= outer.x + outer.w + 1 &&
           inner.y + inner.h <= outer.y + outer.h + 1;
  }
  static bool Overlap(const engine::Rect& a, const engine::Rect& b, float slack) {
    // True only if the two share more than `slack` on both axes. With a slack of 12.8, which is 1%
    // of a 1280 high window, a common strip of 10 pixels does not count.
    return a.x < b.x + b.w - slack && b.x < a.x + a.w - slack && a.y < b.y + b.h - slack && b.y < a.y + a.h - slack;
  }
};

TEST_P(ScreensAtWindow, MenuAndBoardStayInsideTheDesignColumn) {
  LoginScene::Register();
  engine::SceneGraph::Instance().LoadSceneNow(LoginScene::kBuildIndex);
  Frames(2);
  // Taken while the login scene is active, since the game scene has a Background of its own that
  // is looked up again later.
  const engine::Rect menuArt = SpriteRect("Background");
  for (const char* handler : {"OnSettingClick", "OnStartGameClick", "OnLoginClick"}) {
    engine::Button* b = engine::Button::FindVisible(handler);
    ASSERT_NE(b, nullptr) << handler;
    const engine::Rect r = UiRect(b->Object());
    // Only the horizontal extent is compared, as the column limits the width and not the height.
    EXPECT_TRUE(r.x >= menuArt.x - 1 && r.x + r.w <= menuArt.x + menuArt.w + 1) << handler << " outside the menu's art column";
  }

  LoadGameScene();
  ASSERT_TRUE(RunUntil(BoardReady));
  const engine::Rect art = SpriteRect("Background");
  const engine::Rect frame = SpriteRect("BoardFrame");
  GameUIManager* ui = GameUIManager::TryInstance();
  const engine::Rect topBar = UiRect(SceneObject::Find(std::string(GameHud::kCanvasName) + "/Hud/SafeArea/Top/TopBar"));
  // All four sides, unlike the menu's buttons above.
  EXPECT_TRUE(Inside(frame, art)) << "the board frame leaves the art column";
  // The frame's rim may touch the props' rings, as it does at 9:16, by a hair.
  const float slack = 0.01f * static_cast<float>(window_.y);
  EXPECT_LE(frame.w, topBar.w + 1) << "the board frame is wider than the head-up column";
  EXPECT_FALSE(Overlap(frame, UiRect(ui->scoreSlider->Object()), slack)) << "the board covers the score bar";
  for (PropType type : {PropType::REFRESH, PropType::BOMB, PropType::BRUSH})
    EXPECT_FALSE(Overlap(frame, UiRect(GameHud::PropButtonOf(type)->Object()), slack)) << "the board covers a prop";
  // The cell size is in world units, so it must not change with the window; only its size in
  // pixels may.
  EXPECT_NEAR(GameField::TryInstance()->gridSize.x, 0.85f, 1e-4f) << "the cells of a 9:16 window";
}

// 720x1280 and 540x960 have the same 9:16 shape at different sizes, 880x1200 is wider in
// proportion and 1080x2340 narrower.
INSTANTIATE_TEST_SUITE_P(Shapes, ScreensAtWindow,
                         ::testing::Values(engine::Vec2i{720, 1280}, engine::Vec2i{880, 1200},
                                           engine::Vec2i{540, 960}, engine::Vec2i{1080, 2340}),
                         [](const auto& info) {
                           // Joined with an x, since a test name may hold only letters, digits and
                           // underscores: the first one ends in 720x1280.
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
