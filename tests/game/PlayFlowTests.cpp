// The play flow in a scene, played on the manual clock with the null device: the crush and its
// score, the idle hint, taps the board is not ready for, the props and their limits, the level
// end's bonus, level pass and game over, and the shipped tutorial from its first step to its end.
//
// Sections
//   1. fixture: engine, save store, camera, the game scene's play objects, boards as rows
//   2. scores and targets
//   3. the crush
//   4. the idle hint
//   5. taps while the board is not ready
//   6. props
//   7. level end, pass and game over
//   8. the tutorial
#include <gtest/gtest.h>

#include <ostream>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "GameTestSupport.h"
#include "RecordingTrack.h"
#include "engine/app/Engine.h"
#include "engine/app/EngineServices.h"
#include "engine/core/Time.h"
#include "engine/json/Json.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/util/Random.h"
#include "framework/core/RecordText.h"
#include "framework/core/SingletonRegistry.h"
#include "framework/platform/AdManager.h"
#include "framework/platform/TrackManager.h"
#include "framework/res/PoolManager.h"
#include "framework/ui/GameTips.h"
#include "game/board/Block.h"
#include "game/board/GameField.h"
#include "game/data/GameConfigManager.h"
#include "game/data/GameDataManager.h"
#include "game/data/GameLimits.h"
#include "game/data/UserDataManager.h"
#include "game/play/ColorSelector.h"
#include "game/play/CrushScore.h"
#include "game/play/GameManager.h"
#include "game/play/LevelManager.h"
#include "game/play/LevelSettlementUI.h"
#include "game/play/PlayHeadless.h"
#include "game/play/PropButton.h"
#include "game/play/TutorialConfig.h"
#include "game/play/TutorialManager.h"

using namespace NimboBlocks;
using engine::SceneObject;

namespace {

// ---- 1. fixture ---------------------------------------------------------------------------------

class PlayFlow : public gametest::GameEngineTest {
 protected:
  void SetUp() override {
    OpenEngine("nimbo-play", kStep);
    if (HasFatalFailure()) return;
    NimboFramework::GameTips::RecentTexts();

    SceneObject::Create("Main Camera")->AddComponent<engine::Camera>();
    UserData& user = UserDataManager::Instance().data;
    user.isFinishTutorial = true;
    user.SetRefresh(3);
    user.SetBomb(3);
    user.SetBrush(3);
    user.bestScore = 0;
    user.bestLevel = 1;
    GameConfigManager::Instance().data.levelConfigs = {LevelConfig{1, 0, 3, 0.5f}, LevelConfig{2, 0, 3, 0.5f}};
    NimboFramework::TrackManager::Instance().Init(std::make_unique<gametest::RecordingTrack>(tracked));
  }

  void TearDown() override { CloseEngine(); }

  // The game scene's play objects; the first frame starts the level (GameManager::Init). The
  // saved board, level and score come from the saved game.
  void StartScene() {
    field = GameField::Create();
    ASSERT_NE(field, nullptr);
    SceneObject* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::RectTransform::Of(canvas)->SetSizeDelta({720, 1280});
    auto* level = SceneObject::Create("LevelManager")->AddComponent<LevelManager>();
    level->onLevelComplete.Add([this] { ++levelCompletePopups; }, this);
    level->onGameOver.Add([this] { ++gameOverPopups; }, this);
    LevelSettlementUI::Create(canvas);
    selector = ColorSelector::Create(canvas);
    tutorial = TutorialManager::Create(canvas);
    PropButton::Create(canvas, PropType::REFRESH, {-200, -560});
    PropButton::Create(canvas, PropType::BOMB, {0, -560});
    PropButton::Create(canvas, PropType::BRUSH, {200, -560});
    game = SceneObject::Create("GameManager")->AddComponent<GameManager>();
    Frame();
  }

  // A saved board written as its bottom rows ('.' empty, '0'..'4' a colour), at `level` with
  // `score`; the scene starts and the board enters.
  void StartWithBoard(const std::vector<std::string>& bottomRows, int level = 1, int score = 0) {
    GameData& saved = GameDataManager::Instance().data;
    saved.curLevel = level;
    saved.curScore = score;
    saved.blockSaves.clear();
    const int top = 8 - static_cast<int>(bottomRows.size());
    for (int r = 0; r < static_cast<int>(bottomRows.size()); ++r)
      for (int x = 0; x < static_cast<int>(bottomRows[size_t(r)].size()); ++x) {
        const char c = bottomRows[size_t(r)][size_t(x)];
        if (c != '.') saved.blockSaves.push_back({x + (top + r) * 8, static_cast<BlockColor>(c - '0')});
      }
    StartScene();
    ASSERT_TRUE(RunUntil([this] { return field->IsAllBlockReady(); }));
  }

  static void Frame() { engine::Engine::Instance().RunFrame(); }
  static void Seconds(double s) {
    for (int i = 0; i < static_cast<int>(std::lround(s / kStep)); ++i) Frame();
  }
  static bool RunUntil(const std::function<bool()>& done, double maxSeconds = 30) {
    for (int i = 0; i < static_cast<int>(maxSeconds / kStep) && !done(); ++i) Frame();
    return done();
  }
  bool RunUntilReady() {
    return RunUntil([this] { return field->IsAllBlockReady() && !game->IsMatching(); });
  }
  // A player's tap on cell (x, y), routed in the next frame.
  void Tap(int x, int y) {
    ASSERT_TRUE(field->TapCell(x, y)) << "no block at " << x << "," << y;
    Frame();
  }
  int ColorAt(int x, int y) const { return field->CellColors()[size_t(x + y * 8)]; }
  std::vector<std::string> Rows(int bottom) const { return gametest::BottomRows(field->DumpBoard(), bottom); }
  static std::map<int, int> ColorCounts(const std::vector<int>& cells) {
    std::map<int, int> counts;
    for (int c : cells)
      if (c != kEmpty) ++counts[c];
    return counts;
  }

  static constexpr double kStep = 0.01;
  GameField* field = nullptr;
  GameManager* game = nullptr;
  ColorSelector* selector = nullptr;
  TutorialManager* tutorial = nullptr;
  int levelCompletePopups = 0;
  int gameOverPopups = 0;
  std::vector<std::string> tracked;  // the analytics calls, in order
  // The analytics events that carry the level, in order.
  std::vector<std::string> LevelEvents() const {
    std::vector<std::string> out;
    for (const std::string& t : tracked)
      for (const char* name : {"level_start", "level_complete", "game_over", "prop_change"})
        if (t.rfind(std::string("track [\"") + name + "\"", 0) == 0) out.push_back(t);
    return out;
  }
};

// ---- 2. scores and targets ----------------------------------------------------------------------

TEST(PlayScores, TargetsCrushScoresAndPraises) {
  struct {
    int level, target;
  } targets[] = {{0, 0}, {1, 2000}, {2, 5300}, {3, 8600}, {10, 31700}};
  for (auto t : targets) EXPECT_EQ(LevelManager::GetLevelTarget(t.level), t.target) << "level " << t.level;
  EXPECT_EQ(LevelManager::GetCrushScore(2), 20);
  EXPECT_EQ(LevelManager::GetCrushScore(10), 500);
}

TEST_F(PlayFlow, LevelConfigKeepsAConfiguredTargetAndRepeatsTheLastLevel) {
  GameConfigManager::Instance().data.levelConfigs = {LevelConfig{1, 0, 3, 0.1f}, LevelConfig{2, 4000, 4, 0.3f}};
  auto* level = SceneObject::Create("LevelManager")->AddComponent<LevelManager>();
  struct {
    int level, target, maxColor;
  } cases[] = {{1, 2000, 3}, {2, 4000, 4}, {7, 4000, 4}};
  for (auto c : cases) {
    LevelManager::curLevel = c.level;
    level->InitLevelConfig();
    EXPECT_EQ(level->levelConfig().targetScore, c.target) << "level " << c.level;
    EXPECT_EQ(level->levelConfig().maxColor, c.maxColor) << "level " << c.level;
    EXPECT_EQ(level->levelConfig().levelId, c.level);
  }
}

TEST_F(PlayFlow, AddScoreShowsTheNewRecordOncePerGameAndKeepsTheBestScore) {
  UserDataManager::Instance().data.bestScore = 100;
  auto* level = SceneObject::Create("LevelManager")->AddComponent<LevelManager>();
  int anims = 0;
  std::vector<bool> labels;
  level->onNewRecord.Add([&] { ++anims; });
  level->onScoreChanged.Add([&](bool isNewRecord) { labels.push_back(isNewRecord); });
  LevelManager::curScore = 0;
  level->AddScore(80);   // 80: below the record
  level->AddScore(40);   // 120: a new record
  level->AddScore(30);   // 150: still a record, no second animation
  EXPECT_EQ(anims, 1);
  EXPECT_EQ(labels, (std::vector<bool>{false, true, true}));
  EXPECT_TRUE(LevelManager::newBest);
  EXPECT_EQ(UserDataManager::Instance().data.bestScore, 150);
}

struct CrushScoreCase {
  int blocks;
  std::string text;
  int praise;  // commentSG entry shown, -1 for none
  float x;     // local x after the clamp, from 400
};
// The case as ctest and the failure messages name it.
void PrintTo(const CrushScoreCase& c, std::ostream* os) { *os << c.blocks << " blocks " << c.text; }

class CrushScoreShow : public PlayFlow, public ::testing::WithParamInterface<CrushScoreCase> {};

TEST_P(CrushScoreShow, TheLabelThePraiseAndTheClamp) {
  const CrushScoreCase& c = GetParam();
  auto* crush = NimboFramework::PoolManager::Instance().CreateObject<CrushScore>(std::string("CrushScore"));
  ASSERT_NE(crush, nullptr) << "the template CrushScore is in the catalogue";
  crush->Object()->SetLocalPosition({400, 0, 0});
  crush->Show(c.blocks, BlockColor::RED);
  EXPECT_EQ(crush->scoreLabel->GetText(), c.text);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(crush->commentSG[size_t(i)]->ActiveSelf(), i == c.praise) << "praise " << i;
  EXPECT_FLOAT_EQ(crush->Object()->LocalPosition().x, c.x);
  // Pop, hold and fade: back in the pool after about 1.5 s.
  Seconds(1.4);
  EXPECT_TRUE(crush->Object()->ActiveSelf());
  Seconds(0.3);
  EXPECT_FALSE(crush->Object()->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Play, CrushScoreShow,
                         ::testing::Values(CrushScoreCase{5, "+125", -1, 400}, CrushScoreCase{6, "+180", 0, 280},
                                           CrushScoreCase{8, "+320", 1, 230}, CrushScoreCase{12, "+720", 2, 180},
                                           CrushScoreCase{15, "+1,125", 3, 180}));

// ---- 3. the crush -------------------------------------------------------------------------------

TEST_F(PlayFlow, ACrushScoresFiveTimesNSquaredBlockByBlockNearestFirstAFiftiethOfASecondApart) {
  // Group of 5: (2,5) (2,6) (2,7) (3,7) (4,7); the tap on (3,7).
  StartWithBoard({"..1.....", "..1.0...", "..111.00"});
  const int crushes = LevelManager::curScore;
  std::vector<int> before = field->CellColors();
  struct Gone {
    int cell;
    double time;
    int score;
  };
  std::vector<Gone> gone;
  std::vector<std::pair<int, BlockColor>> crushScores;
  game->onCrushScore.Add([&](int n, BlockColor c, engine::Vec3) { crushScores.push_back({n, c}); });
  Tap(3, 7);
  for (int i = 0; i < 100 && gone.size() < 5; ++i) {
    std::vector<int> now = field->CellColors();
    for (size_t c = 0; c < now.size(); ++c)
      if (before[c] != kEmpty && now[c] == kEmpty) gone.push_back({int(c), engine::Time::time(), LevelManager::curScore});
    before = now;
    if (gone.size() < 5) Frame();
  }
  ASSERT_EQ(gone.size(), 5u);
  // Nearest first: the tapped block, then distance 1, then sqrt 2, then sqrt 5.
  EXPECT_EQ(gone[0].cell, 3 + 7 * 8);
  std::vector<int> atOne{gone[1].cell, gone[2].cell};
  std::sort(atOne.begin(), atOne.end());
  EXPECT_EQ(atOne, (std::vector<int>{2 + 7 * 8, 4 + 7 * 8}));
  EXPECT_EQ(gone[3].cell, 2 + 6 * 8);
  EXPECT_EQ(gone[4].cell, 2 + 5 * 8);
  for (size_t i = 0; i < gone.size(); ++i) {
    EXPECT_EQ(gone[i].score, crushes + int(i + 1) * 25) << "5 x 5 per block";
    if (i == 0) continue;
    const double gap = gone[i].time - gone[i - 1].time;
    EXPECT_GE(gap, 0.05 - 1e-6);
    EXPECT_LE(gap, 0.05 + kStep + 1e-6);
  }
  ASSERT_TRUE(RunUntilReady());
  EXPECT_EQ(LevelManager::curScore, 125);
  EXPECT_EQ(crushScores, (std::vector<std::pair<int, BlockColor>>{{5, BlockColor::GREEN}}));
  EXPECT_EQ(Rows(3), (std::vector<std::string>{"........", "........", "000....."}));
}

TEST_F(PlayFlow, ATapOnALoneBlockFlashesGreyAndScoresNothing) {
  StartWithBoard({"1.....00"});
  Tap(0, 7);
  EXPECT_TRUE(field->BlockAt({0, 7})->IsGray());
  ASSERT_TRUE(RunUntilReady());
  EXPECT_EQ(LevelManager::curScore, 0);
  EXPECT_FALSE(game->IsMatching());
  EXPECT_EQ(Rows(1), (std::vector<std::string>{"1.....00"}));
}

// ---- 4. the idle hint ---------------------------------------------------------------------------

TEST_F(PlayFlow, TheHintShowsTheLargestGroupAfterThreeSecondsAndATapRestartsTheCount) {
  StartWithBoard({"011..222"});
  Seconds(2.9);
  EXPECT_TRUE(field->HintCells().empty());
  Seconds(0.2);
  EXPECT_TRUE(game->IsMatchGuiding());
  EXPECT_EQ(field->HintCells(), (std::vector<int>{7 * 8 + 5, 7 * 8 + 6, 7 * 8 + 7}));
  EXPECT_FALSE(game->WantsUpdate()) << "with the hint shown nothing counts: the loop may sleep";
  // A tap on a lone block hides it and starts the three seconds again.
  Tap(0, 7);
  EXPECT_TRUE(field->HintCells().empty());
  EXPECT_FALSE(game->IsMatchGuiding());
  EXPECT_TRUE(game->WantsUpdate());
  Seconds(2.5);
  EXPECT_TRUE(field->HintCells().empty());
  Seconds(0.6);
  EXPECT_FALSE(field->HintCells().empty());
}

TEST_F(PlayFlow, NoHintWhileTheTutorialGuidesOrAfterTheLevelHasEnded) {
  StartWithBoard({"01"});  // no group: the level ends at once
  Seconds(4);
  EXPECT_NE(GameManager::gameStatus, GameStatus::PLAYING);
  EXPECT_FALSE(game->IsMatchGuiding());
}

// ---- 5. taps while the board is not ready -------------------------------------------------------

TEST_F(PlayFlow, TapsWhileTheBoardCollapsesAreIgnoredAndATapOnABombedBlockDoesNothing) {
  // Column 1 holds a pair (1,4)-(1,5) above the bomb's square around (1,7).
  StartWithBoard({".2......", ".2......", "000.....", "000...11"});
  Block* bombed = field->BlockAt({0, 6});
  Block* pairTop = field->BlockAt({1, 4});
  PlayHeadless::tapProp(PropType::BOMB);
  ASSERT_EQ(GameManager::propStatus, PropStatus::BOMB);
  Tap(1, 7);
  ASSERT_FALSE(field->IsAllBlockReady());
  EXPECT_EQ(PlayHeadless::useCounts().bomb, 1);
  EXPECT_EQ(PlayHeadless::stock().bomb, 2);
  // While the pair falls: a tap on a falling block of the old group, and a tap queued on a
  // removed block, do nothing.
  Frame();
  game->ActivateBlock(pairTop);
  game->ActivateBlock(bombed);
  EXPECT_FALSE(game->IsMatching());
  ASSERT_TRUE(RunUntilReady());
  EXPECT_EQ(LevelManager::curScore, 0);
  EXPECT_EQ(Rows(2), (std::vector<std::string>{"2.......", "211....."}));
  // Once settled, the pair crushes as usual.
  Tap(0, 7);
  ASSERT_TRUE(RunUntilReady());
  EXPECT_EQ(LevelManager::curScore, 20);
}

// ---- 6. props -----------------------------------------------------------------------------------

TEST_F(PlayFlow, ABombClearsTheThreeByThreeSquareAndScoresNothing) {
  StartWithBoard({"01201", "12012", "20120", "01201", "11111"});
  PlayHeadless::tapProp(PropType::BOMB);
  Tap(2, 5);  // the centre of rows 4..6, columns 1..3
  ASSERT_TRUE(RunUntilReady());
  EXPECT_EQ(LevelManager::curScore, 0);
  EXPECT_EQ(GameManager::propStatus, PropStatus::NONE);
  EXPECT_EQ(PlayHeadless::stock().bomb, 2);
  EXPECT_EQ(PlayHeadless::useCounts().bomb, 1);
  EXPECT_EQ(Rows(5), (std::vector<std::string>{"0...1...", "1...2...", "2...0...", "01201...", "11111..."}));
  // Nine blocks went: 25 - 9 = 16 left.
  int left = 0;
  for (int c : field->CellColors()) left += c != kEmpty;
  EXPECT_EQ(left, 16);
}

TEST_F(PlayFlow, PressingAPropTwiceDeselectsItAndAnotherPropReplacesIt) {
  StartWithBoard({"11"});
  PlayHeadless::tapProp(PropType::BOMB);
  EXPECT_EQ(GameManager::propStatus, PropStatus::BOMB);
  PlayHeadless::tapProp(PropType::BRUSH);
  EXPECT_EQ(GameManager::propStatus, PropStatus::BRUSH);
  PlayHeadless::tapProp(PropType::BRUSH);
  EXPECT_EQ(GameManager::propStatus, PropStatus::NONE);
  EXPECT_EQ(PlayHeadless::stock().bomb, 3);
  EXPECT_EQ(PlayHeadless::stock().brush, 3);
}

TEST_F(PlayFlow, TheBrushRecoloursOneBlockAfterTheColourPickAndTheCloseControlTakesNothing) {
  StartWithBoard({"0.......", "1201..22"});
  // Closing the selector keeps the stock.
  PlayHeadless::tapProp(PropType::BRUSH);
  Tap(1, 7);
  ASSERT_TRUE(PlayHeadless::colorSelectorShown());
  EXPECT_TRUE(PlayHeadless::closeColorSelector());
  EXPECT_EQ(GameManager::propStatus, PropStatus::NONE);
  EXPECT_EQ(PlayHeadless::stock().brush, 3);
  EXPECT_FALSE(field->BlockAt({1, 7})->IsMatchSelectShown());
  // Another prop chosen while the selector is open closes it.
  PlayHeadless::tapProp(PropType::BRUSH);
  Tap(1, 7);
  ASSERT_TRUE(field->BlockAt({1, 7})->IsMatchSelectShown());
  PlayHeadless::tapProp(PropType::BOMB);
  EXPECT_FALSE(PlayHeadless::colorSelectorShown());
  EXPECT_FALSE(field->BlockAt({1, 7})->IsMatchSelectShown());
  PlayHeadless::tapProp(PropType::BOMB);
  ASSERT_EQ(GameManager::propStatus, PropStatus::NONE);
  // The pick: only the level's colours but the block's own are offered.
  PlayHeadless::tapProp(PropType::BRUSH);
  Tap(1, 7);
  ASSERT_EQ(PlayHeadless::colorSelectorCell(), 1 + 7 * 8);
  EXPECT_TRUE(selector->IsColorOffered(0));
  EXPECT_FALSE(selector->IsColorOffered(2)) << "its own colour";
  EXPECT_TRUE(selector->IsColorOffered(1));
  EXPECT_FALSE(selector->IsColorOffered(3)) << "at or above the level's maxColor";
  EXPECT_TRUE(PlayHeadless::pickColor(1));
  EXPECT_EQ(ColorAt(1, 7), 1);
  EXPECT_FALSE(PlayHeadless::colorSelectorShown());
  EXPECT_EQ(GameManager::propStatus, PropStatus::NONE);
  EXPECT_EQ(PlayHeadless::stock().brush, 2);
  EXPECT_EQ(PlayHeadless::useCounts().brush, 1);
  // The new search sees the new group (0,7)-(1,7).
  ASSERT_TRUE(RunUntilReady());
  Tap(1, 7);
  ASSERT_TRUE(RunUntilReady());
  EXPECT_EQ(LevelManager::curScore, 20);
}

TEST_F(PlayFlow, ARefreshIsLockedForSixTenthsOfASecond) {
  StartWithBoard({"01201201", "12012012", "20120120", "00120110"});
  const auto counts = ColorCounts(field->CellColors());
  PlayHeadless::tapProp(PropType::REFRESH);
  EXPECT_EQ(PlayHeadless::stock().refresh, 2);
  EXPECT_EQ(PlayHeadless::useCounts().refresh, 1);
  EXPECT_EQ(GameManager::propStatus, PropStatus::NONE);
  EXPECT_EQ(ColorCounts(field->CellColors()), counts) << "each colour's count is kept";
  NimboFramework::GameTips::RecentTexts();
  // Within 0.6 s: refused, nothing taken, REFRESH stays selected.
  Seconds(0.5);
  PlayHeadless::tapProp(PropType::REFRESH);
  EXPECT_EQ(NimboFramework::GameTips::RecentTexts(), std::vector<std::string>{"道具使用中..."});
  EXPECT_EQ(PlayHeadless::stock().refresh, 2);
  EXPECT_EQ(GameManager::propStatus, PropStatus::REFRESH);
  // After the lock: the press deselects the refused refresh, the next one applies.
  Seconds(0.2);
  PlayHeadless::tapProp(PropType::REFRESH);
  EXPECT_EQ(GameManager::propStatus, PropStatus::NONE);
  EXPECT_EQ(PlayHeadless::stock().refresh, 2);
  PlayHeadless::tapProp(PropType::REFRESH);
  EXPECT_EQ(PlayHeadless::stock().refresh, 1);
  EXPECT_EQ(PlayHeadless::useCounts().refresh, 2);
}

TEST_F(PlayFlow, ASavedRefreshSelectionStartsTheLevelWithNoneAndTakesNothing) {
  GameDataManager::Instance().data.propStatus = PropStatus::REFRESH;
  StartWithBoard({"0011"});
  EXPECT_EQ(GameManager::propStatus, PropStatus::NONE);
  EXPECT_EQ(PlayHeadless::stock().refresh, 3);
  EXPECT_EQ(PlayHeadless::useCounts().refresh, 0);
  EXPECT_EQ(Rows(1), (std::vector<std::string>{"0011...."}));
}

TEST_F(PlayFlow, ASavedBombSelectionIsSelectedAgainAfterALaunch) {
  GameDataManager::Instance().data.propStatus = PropStatus::BOMB;
  StartWithBoard({"0011"});
  EXPECT_EQ(GameManager::propStatus, PropStatus::BOMB);
}

struct LimitCase {
  const char* name;
  int stock;
  int useRefresh, useBomb, useBrush, videos;
  PropConfig limits;
  std::string tip;          // "" when the press goes through
  bool selected;            // the bomb is selected
  int stockAfter;
};
// The case as ctest and the failure messages name it.
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class PropLimits : public PlayFlow, public ::testing::WithParamInterface<LimitCase> {};

PropConfig Limits(int bombUseMax, int propUseMax, int videoPropMax) {
  PropConfig c;
  c.refreshUseMax = 3;
  c.bombUseMax = bombUseMax;
  c.brushUseMax = 3;
  c.propUseMax = propUseMax;
  c.videoRefreshNum = 1;
  c.videoBombNum = 2;
  c.videoBrushNum = 1;
  c.videoPropMax = videoPropMax;
  return c;
}

TEST_P(PropLimits, TheBombButton) {
  const LimitCase& c = GetParam();
  GameConfigManager::Instance().data.propConfig = c.limits;
  GameData& saved = GameDataManager::Instance().data;
  saved.useRefreshCnt = c.useRefresh;
  saved.useBombCnt = c.useBomb;
  saved.useBrushCnt = c.useBrush;
  saved.videoPropNum = c.videos;
  UserDataManager::Instance().data.SetBomb(c.stock);
  StartWithBoard({"0011"});
  NimboFramework::GameTips::RecentTexts();
  PropButton::Find(PropType::BOMB)->OnClick();
  auto* ads = &NimboFramework::AdManager::Instance();
  if (ads->HasVideoPending()) ads->OnAdShowEnd("Video");  // the plugin reports the video watched
  const std::vector<std::string> tips = NimboFramework::GameTips::RecentTexts();
  EXPECT_EQ(tips, c.tip.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.tip});
  EXPECT_EQ(GameManager::propStatus == PropStatus::BOMB, c.selected);
  EXPECT_EQ(PlayHeadless::stock().bomb, c.stockAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Play, PropLimits,
    ::testing::Values(
        LimitCase{"SelectedWithinTheLimits", 1, 1, 1, 1, 0, Limits(3, 6, 5), "", true, 1},
        LimitCase{"NoStockAVideoGrantsTheConfiguredNumber", 0, 0, 0, 0, 4, Limits(3, 6, 5), "", false, 2},
        LimitCase{"NoStockAndTheVideoGrantsUsedUp", 0, 0, 0, 0, 5, Limits(3, 6, 5), "本局道具获取已达上限!", false, 0},
        LimitCase{"AVideoLimitOfZeroForbidsVideos", 0, 0, 0, 0, 0, Limits(3, 6, 0), "本局道具获取已达上限!", false, 0},
        LimitCase{"AllPropsUsedUp", 2, 2, 2, 2, 0, Limits(3, 6, 5), "本局道具使用已达上限!", false, 2},
        LimitCase{"AZeroLimitForbidsAllProps", 2, 0, 0, 0, 0, Limits(3, 0, 5), "本局道具使用已达上限!", false, 2},
        LimitCase{"ThisPropUsedUp", 2, 0, 3, 0, 0, Limits(3, 6, 5), "该道具本局已达使用上限", false, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayFlow, AVideoGrantCountsForThisGameAndTheStockBadgeFollows) {
  UserDataManager::Instance().data.SetBrush(0);
  StartWithBoard({"0011"});
  PropButton* brush = PropButton::Find(PropType::BRUSH);
  EXPECT_TRUE(brush->videoTag->ActiveSelf());
  PropButton::GrantVideo(PropType::BRUSH);
  EXPECT_EQ(PlayHeadless::videoPropNum(), 1);
  EXPECT_FALSE(brush->videoTag->ActiveSelf());
  EXPECT_EQ(brush->numLabel->GetText(), std::to_string(GameConfigManager::Instance().data.propConfig.videoBrushNum));
}

// ---- 7. level end, pass and game over -----------------------------------------------------------

struct LevelEndCase {
  const char* name;
  std::vector<std::string> rows;  // a board with no group ("" rows: cleared by a crush of "11")
  int startScore;
  int bonus;
  std::vector<std::pair<int, int>> shown;  // the panel's (blocks left, bonus) in order
  GameStatus end;
};
// The case as ctest and the failure messages name it.
void PrintTo(const LevelEndCase& c, std::ostream* os) { *os << c.name; }

class LevelEndBonus : public PlayFlow, public ::testing::WithParamInterface<LevelEndCase> {};

TEST_P(LevelEndBonus, BlocksLeftAreCountedDownAgainstTheBonus) {
  const LevelEndCase& c = GetParam();
  const bool clear = c.rows.empty();
  GameData& saved = GameDataManager::Instance().data;
  saved.curLevel = 1;
  saved.curScore = c.startScore;
  std::vector<std::pair<int, int>> shown;
  auto record = [&] {
    LevelSettlementUI* ui = LevelSettlementUI::TryInstance();
    if (ui == nullptr || !ui->remaining->ActiveSelf()) return;
    std::string bonus = ui->scoreRewardLabel->GetText();  // "1,000": thousands separated
    std::erase(bonus, ',');
    std::pair<int, int> now{-1, std::stoi(bonus)};
    const std::string remain = ui->remainBlockLabel->GetText();  // "剩余{0}个"
    now.first = std::stoi(remain.substr(std::string("剩余").size()));
    if (shown.empty() || shown.back() != now) shown.push_back(now);
  };
  if (clear) {
    StartWithBoard({"11"}, 1, c.startScore);
    Tap(0, 7);
  } else {
    StartWithBoard(c.rows, 1, c.startScore);
  }
  const int beforeBonus = clear ? c.startScore + 20 : c.startScore;
  ASSERT_TRUE(RunUntil([&] {
    record();
    return GameManager::gameStatus == GameStatus::LEVEL_PASS || GameManager::gameStatus == GameStatus::GAME_OVER;
  }));
  EXPECT_EQ(shown, c.shown);
  EXPECT_EQ(GameManager::gameStatus, c.end);
  if (c.end == GameStatus::LEVEL_PASS) EXPECT_EQ(LevelManager::curScore, beforeBonus + c.bonus);
  else EXPECT_EQ(LevelManager::curScore, beforeBonus + c.bonus) << "the game-over score stays until the next game";
  for (int cell : field->CellColors()) EXPECT_EQ(cell, kEmpty) << "every block has gone";
}

std::vector<std::pair<int, int>> Countdown(int from, int to) {
  std::vector<std::pair<int, int>> v;
  for (int k = from, reward = 1000; k >= to && reward >= 0; --k, reward -= 100) v.push_back({k, reward});
  return v;
}

INSTANTIATE_TEST_SUITE_P(
    Play, LevelEndBonus,
    ::testing::Values(
        LevelEndCase{"ThreeLeftAdd700", {"010"}, 1500, 700, Countdown(3, 0), GameStatus::LEVEL_PASS},
        LevelEndCase{"TwelveLeftAddNothing", {"0101", "1010", "0101"}, 1500, 0, Countdown(12, 2), GameStatus::GAME_OVER},
        LevelEndCase{"ClearedAdds2000", {}, 0, 2000, {}, GameStatus::LEVEL_PASS}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayFlow, APassedLevelIsSavedAtOnceAndContinueStartsTheNextLevel) {
  StartWithBoard({"010"}, 1, 1500);
  ASSERT_TRUE(RunUntil([] { return GameManager::gameStatus == GameStatus::LEVEL_PASS; }));
  EXPECT_EQ(LevelManager::curLevel, 2);
  EXPECT_EQ(UserDataManager::Instance().data.bestLevel, 2);
  // The saved game in the store: the next level, the score, an empty board.
  std::optional<std::string> stored = engine::SaveStore::Default().Load("GameData");
  ASSERT_TRUE(stored.has_value());
  GameData fromStore;
  ASSERT_TRUE(NimboFramework::RecordText::Read(*stored, fromStore));
  EXPECT_EQ(fromStore.curLevel, 2);
  EXPECT_EQ(fromStore.curScore, 2200);
  EXPECT_TRUE(fromStore.blockSaves.empty());
  Frame();
  EXPECT_EQ(levelCompletePopups, 1);
  // Continue: level 2, target 5300, a fresh board.
  game->Init();
  ASSERT_TRUE(RunUntilReady());
  EXPECT_EQ(GameManager::gameStatus, GameStatus::PLAYING);
  EXPECT_EQ(PlayHeadless::level(), 2);
  EXPECT_EQ(PlayHeadless::score(), 2200);
  EXPECT_EQ(PlayHeadless::target(), 5300);
  int blocks = 0;
  for (int cell : field->CellColors()) blocks += cell != kEmpty;
  EXPECT_EQ(blocks, 64);
}

TEST_F(PlayFlow, AFailedLevelEndsTheGameAndTheNextGameStartsAtLevelOne) {
  GameDataManager::Instance().data.useBombCnt = 2;
  StartWithBoard({"0101", "1010", "0101"}, 2, 4000);
  ASSERT_TRUE(RunUntil([] { return GameManager::gameStatus == GameStatus::GAME_OVER; }));
  EXPECT_EQ(gameOverPopups, 1);
  const GameData& reset = GameDataManager::Instance().data;
  EXPECT_EQ(reset.curLevel, 1) << "the saved game is reset";
  EXPECT_EQ(reset.curScore, 0);
  EXPECT_EQ(reset.useBombCnt, 0);
  EXPECT_TRUE(reset.blockSaves.empty());
  // Restart from the game-over popup.
  game->Init();
  ASSERT_TRUE(RunUntilReady());
  EXPECT_EQ(GameManager::gameStatus, GameStatus::PLAYING);
  EXPECT_EQ(PlayHeadless::level(), 1);
  EXPECT_EQ(PlayHeadless::score(), 0);
  EXPECT_EQ(PlayHeadless::target(), 2000);
  EXPECT_EQ(PlayHeadless::useCounts().bomb, 0);
}

// The analytics of a level's start and end and of a prop used carry the level being played then
// and the game's score.
TEST_F(PlayFlow, TheLevelInTheAnalyticsOfALevelPassIsTheLevelJustPassed) {
  // A level passed: the level just passed, then the next level's start.
  StartWithBoard({"010"}, 1, 1500);
  ASSERT_TRUE(RunUntil([] { return GameManager::gameStatus == GameStatus::LEVEL_PASS; }));
  game->Init();
  EXPECT_EQ(LevelEvents(), (std::vector<std::string>{R"(track ["level_start",{"level":1}])",
                                                R"(track ["level_complete",{"level":1}])",
                                                R"(track ["level_start",{"level":2}])"}));
}

TEST_F(PlayFlow, TheLevelAndScoreInTheAnalyticsOfAPropAndAGameOverAreThoseOfThen) {
  StartWithBoard({"0011"}, 2, 0);
  tracked.clear();
  // A bomb clears the board during level 2; the bonus does not reach the target: game over.
  PlayHeadless::tapProp(PropType::BOMB);
  Tap(1, 7);
  ASSERT_TRUE(RunUntil([] { return GameManager::gameStatus == GameStatus::GAME_OVER; }));
  const std::vector<std::string> events = LevelEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], R"(track ["prop_change",{"prop_type":"BOMB","add_or_consume":"consume","level":2,"count":1}])");
  const engine::Json over = engine::Json::parse(events[1].substr(std::string("track ").size()));
  EXPECT_EQ(over[0], "game_over");
  EXPECT_EQ(over[1]["level"], 2);
  EXPECT_EQ(over[1]["score"], 900) << "the bonus for the one block left counts";
  EXPECT_EQ(over[1]["use_bomb_num"], 1);
}

TEST_F(PlayFlow, APauseSavesTheLevelTheScoreTheSelectedPropAndEveryBlock) {
  StartWithBoard({"0011"}, 2, 300);
  PlayHeadless::tapProp(PropType::BOMB);
  engine::Engine::Instance().SetPaused(true);
  std::optional<std::string> stored = engine::SaveStore::Default().Load("GameData");
  ASSERT_TRUE(stored.has_value());
  GameData fromStore;
  ASSERT_TRUE(NimboFramework::RecordText::Read(*stored, fromStore));
  EXPECT_EQ(fromStore.curLevel, 2);
  EXPECT_EQ(fromStore.curScore, 300);
  EXPECT_EQ(fromStore.propStatus, PropStatus::BOMB);
  EXPECT_EQ(fromStore.blockSaves, (std::vector<BlockSave>{{56, BlockColor::BLUE}, {57, BlockColor::BLUE},
                                                          {58, BlockColor::GREEN}, {59, BlockColor::GREEN}}));
  engine::Engine::Instance().SetPaused(false);
}

TEST_F(PlayFlow, ARestartBeginsAtLevelOneWithScoreZeroAndClearedPropCounters) {
  GameData& saved = GameDataManager::Instance().data;
  saved.useRefreshCnt = 2;
  saved.videoPropNum = 1;
  UserDataManager::Instance().data.SetBomb(1);
  StartWithBoard({"0011"}, 3, 7000);
  ASSERT_EQ(PlayHeadless::target(), 8600);
  game->Restart();
  ASSERT_TRUE(RunUntilReady());
  EXPECT_EQ(PlayHeadless::level(), 1);
  EXPECT_EQ(PlayHeadless::score(), 0);
  EXPECT_EQ(PlayHeadless::useCounts().refresh, 0);
  EXPECT_EQ(PlayHeadless::videoPropNum(), 0);
  EXPECT_EQ(PlayHeadless::stock().bomb, 1) << "the stock carries over";
}

TEST_F(PlayFlow, TheDurationCounterRunsInEveryStatus) {
  StartWithBoard({"01"});  // the level ends at once
  const float at = PlayHeadless::gameDuration();
  Seconds(1.0);
  EXPECT_EQ(GameManager::gameStatus, GameStatus::LEVEL_END);
  EXPECT_FALSE(game->WantsUpdate());
  EXPECT_NEAR(PlayHeadless::gameDuration() - at, 1.0f, 0.02f);
}

// ---- 8. the tutorial ----------------------------------------------------------------------------

TEST_F(PlayFlow, TheShippedTutorialRunsFromItsFirstStepToItsEnd) {
  const TutorialConfig& script = TutorialConfig::Instance();
  ASSERT_EQ(script.stepConfig.size(), 6u);
  for (int id = 1; id <= 6; ++id) ASSERT_NE(script.FindStep(id), nullptr) << "steps numbered from 1 without gaps";
  ASSERT_EQ(TutorialManager::ParseGrid(script.gridInit).size(), 64u);

  UserData& user = UserDataManager::Instance().data;
  user.isFinishTutorial = false;
  user.guideStep = 1;
  StartScene();
  auto step = [] { return PlayHeadless::tutorial().step; };
  // The step is under way: the script has moved to it, the board is ready, and the frame after
  // that has begun it.
  auto waitingOn = [&](int s) {
    const bool reached =
        RunUntil([&] { return step() == s && field->IsAllBlockReady() && !game->IsMatching() && tutorial->IsGuiding(); });
    Frame();
    return reached;
  };
  // 1. A tap on the large group at the bottom; a block outside it does not react.
  ASSERT_TRUE(waitingOn(1));
  EXPECT_EQ(tutorial->guideType, GuideType::CLICK_BLOCK);
  EXPECT_TRUE(tutorial->IsMaskShown());
  Seconds(0.4);
  ASSERT_TRUE(tutorial->finger->ActiveSelf());
  engine::Vec2 fingerOnScreen{};
  ASSERT_TRUE(engine::RectTransform::Of(tutorial->mask)->LocalToScreen(tutorial->finger->LocalPosition().XY(), fingerOnScreen));
  const engine::Vec3 blockOnScreen = engine::Camera::Main()->WorldToScreenPoint(field->BlockAt({3, 7})->Object()->Position());
  EXPECT_NEAR(fingerOnScreen.x, blockOnScreen.x, 0.5f) << "the finger points at the block to tap";
  EXPECT_NEAR(fingerOnScreen.y, blockOnScreen.y, 0.5f);
  Tap(0, 0);
  Frame();
  EXPECT_EQ(LevelManager::curScore, 0) << "an untouchable block";
  Seconds(3.5);
  EXPECT_FALSE(game->IsMatchGuiding()) << "no hint while the tutorial guides";
  Tap(3, 7);
  ASSERT_TRUE(waitingOn(2));
  EXPECT_EQ(LevelManager::curScore, 16 * 16 * 5);
  // 2. The bomb button; another prop is refused.
  NimboFramework::GameTips::RecentTexts();
  EXPECT_EQ(tutorial->guideType, GuideType::CLICK_PROP);
  EXPECT_TRUE(PropButton::Find(PropType::BOMB)->IsHighlighted());
  Seconds(0.31);  // the tap hid the mask: the finger follows 0.3 s after it
  EXPECT_TRUE(tutorial->finger->ActiveSelf());
  EXPECT_NEAR(tutorial->finger->Position().x, PropButton::Find(PropType::BOMB)->Object()->Position().x, 1e-3);
  PlayHeadless::tapProp(PropType::BOMB);
  ASSERT_EQ(GameManager::propStatus, PropStatus::BOMB);
  // 3. The bomb on cell 51; it takes no bomb.
  ASSERT_TRUE(waitingOn(3));
  Tap(3, 6);
  ASSERT_TRUE(waitingOn(4));
  EXPECT_EQ(PlayHeadless::stock().bomb, 3);
  EXPECT_EQ(LevelManager::curScore, 16 * 16 * 5) << "a bomb scores nothing";
  // 4. The brush button. A prop pressed at a block step is refused.
  PlayHeadless::tapProp(PropType::BRUSH);
  ASSERT_TRUE(waitingOn(5));
  EXPECT_EQ(GameManager::propStatus, PropStatus::BRUSH);
  PlayHeadless::tapProp(PropType::REFRESH);
  EXPECT_EQ(NimboFramework::GameTips::RecentTexts(), std::vector<std::string>{"请先完成引导"});
  // 5. The block to recolour opens the selector.
  Tap(3, 6);
  ASSERT_TRUE(waitingOn(6));
  EXPECT_EQ(PlayHeadless::colorSelectorCell(), 51);
  EXPECT_EQ(tutorial->guideType, GuideType::BLOCK_BRUSH);
  EXPECT_TRUE(selector->IsHighlighted());
  // 6. A wrong colour is ignored; the target colour recolours and, 0.5 s later, ends the script.
  PlayHeadless::pickColor(0);
  EXPECT_EQ(ColorAt(3, 6), 1);
  EXPECT_TRUE(PlayHeadless::colorSelectorShown());
  PlayHeadless::pickColor(2);
  EXPECT_EQ(ColorAt(3, 6), 2);
  EXPECT_EQ(step(), 6);
  ASSERT_TRUE(RunUntil([] { return PlayHeadless::tutorial().finished; }, 2));
  EXPECT_EQ(step(), 7);
  EXPECT_FALSE(tutorial->IsGuiding());
  EXPECT_FALSE(tutorial->IsMaskShown());
  EXPECT_EQ(PlayHeadless::stock().brush, 3) << "the tutorial's brush takes nothing";
  EXPECT_EQ(PlayHeadless::useCounts().brush, 0);
  for (Block* b : GameField::blocks)
    if (b != nullptr) {
      EXPECT_TRUE(b->TouchEnable());
      EXPECT_EQ(b->DrawOrder(), 0);
    }
  EXPECT_EQ(GameManager::gameStatus, GameStatus::PLAYING) << "the board still has groups";
  // The recoloured block joined a group: it crushes.
  ASSERT_TRUE(RunUntilReady());
  Tap(3, 6);
  ASSERT_TRUE(RunUntilReady());
  EXPECT_GT(LevelManager::curScore, 16 * 16 * 5);
}

TEST_F(PlayFlow, AScriptWithoutTheCurrentStepFinishesAsSoonAsTheBoardHasEntered) {
  UserData& user = UserDataManager::Instance().data;
  user.isFinishTutorial = false;
  user.guideStep = 99;
  StartScene();
  ASSERT_TRUE(RunUntil([] { return PlayHeadless::tutorial().finished; }));
  EXPECT_FALSE(tutorial->IsGuiding());
}

// A script of one block step on a checkerboard with one pair at the top left.
void UseOneStepScript(int blockIndex) {
  TutorialConfig& script = TutorialConfig::Instance();
  script.gridInit.clear();
  for (int i = 0; i < 64; ++i) script.gridInit += (i ? "," : "") + std::to_string(i < 2 ? 2 : (i % 8 + i / 8) % 2);
  script.stepConfig = {GuideStepConfig{1, GuideType::CLICK_BLOCK, blockIndex, PropType::REFRESH, BlockColor::BLUE}};
}

TEST_F(PlayFlow, ABlockStepOnABlockInNoGroupIsNotCompletedByItsTap) {
  UseOneStepScript(2 + 1 * 8);
  UserData& user = UserDataManager::Instance().data;
  user.isFinishTutorial = false;
  user.guideStep = 1;
  StartScene();
  ASSERT_TRUE(RunUntil([this] { return field->IsAllBlockReady() && tutorial->IsMaskShown(); }));
  Tap(2, 1);
  EXPECT_TRUE(field->BlockAt({2, 1})->IsGray()) << "the grey flash";
  Seconds(1);
  EXPECT_EQ(user.guideStep, 1);
  EXPECT_TRUE(tutorial->IsGuiding());
  EXPECT_EQ(LevelManager::curScore, 0);
}

TEST_F(PlayFlow, ABlockStepOnACellBeyondTheBoardFinishesTheTutorial) {
  UseOneStepScript(64);
  UserData& user = UserDataManager::Instance().data;
  user.isFinishTutorial = false;
  user.guideStep = 1;
  StartScene();
  ASSERT_TRUE(RunUntil([] { return PlayHeadless::tutorial().finished; }));
  EXPECT_FALSE(tutorial->IsGuiding());
  EXPECT_TRUE(field->BlockAt({5, 5})->TouchEnable());
}

TEST(PlayTutorialGrid, GridTextReadsColoursAndBlueForWhatIsNoColour) {
  EXPECT_EQ(TutorialManager::ParseGrid("0,1, 4,2"),
            (std::vector<BlockColor>{BlockColor::BLUE, BlockColor::GREEN, BlockColor::PURPLE, BlockColor::ORANGE}));
  EXPECT_EQ(TutorialManager::ParseGrid("3,x,7,"),
            (std::vector<BlockColor>{BlockColor::RED, BlockColor::BLUE, BlockColor::BLUE, BlockColor::BLUE}));
  EXPECT_TRUE(TutorialManager::ParseGrid("").empty());
}

}  // namespace

// ---- 9. a save at any moment ---------------------------------------------------------------------
// A pause (and so a save) can come in the middle of a crush or a level end; what is stored must be
// a state the rules allow, and a kill right after it must bring back what was decided.

namespace {

template <class R>
R StoredRecord(const std::string& key) {
  R record;
  std::optional<std::string> text = engine::SaveStore::Default().Load(key);
  EXPECT_TRUE(text.has_value()) << key << " is not stored";
  if (text) {
    EXPECT_TRUE(NimboFramework::RecordText::Read(*text, record)) << *text;
  }
  return record;
}

void PauseAndResume() {
  engine::Engine::Instance().SetPaused(true);
  engine::Engine::Instance().SetPaused(false);
}

}  // namespace

class PauseDuringACrush : public PlayFlow, public ::testing::WithParamInterface<double> {};

TEST_P(PauseDuringACrush, SavesTheCrushDoneAndCollapsed) {
  // The tapped group of four blue blocks goes; the green block above it falls, the red pair
  // closes the two emptied columns.
  StartWithBoard({"2...", "0..3", "0003"}, 1, 100);
  Tap(1, 7);
  Seconds(GetParam());
  ASSERT_EQ(GameManager::gameStatus, GameStatus::PLAYING);
  PauseAndResume();
  const GameData saved = StoredRecord<GameData>("GameData");
  EXPECT_EQ(saved.blockSaves,
            (std::vector<BlockSave>{{49, BlockColor::RED}, {56, BlockColor::ORANGE}, {57, BlockColor::RED}}));
  EXPECT_EQ(saved.curScore, 100 + 4 * 4 * 5);
  EXPECT_GE(StoredRecord<UserData>("UserData").bestScore, saved.curScore);
  // The crush goes on as it would have.
  ASSERT_TRUE(RunUntilReady());
  EXPECT_EQ(Rows(2), (std::vector<std::string>{".3......", "23......"}));
  EXPECT_EQ(LevelManager::curScore, 180);
}

// Seconds after the tap: before the first block goes, between blocks, after the last, during the
// fall, while the columns close.
INSTANTIATE_TEST_SUITE_P(Play, PauseDuringACrush, ::testing::Values(0.0, 0.03, 0.08, 0.13, 0.18, 0.3, 0.45, 0.75),
                         [](const auto& info) { return "At" + std::to_string(int(info.param * 100)) + "cs"; });

struct PauseAtLevelEndCase {
  const char* name;
  std::vector<std::string> rows;
  int level, startScore;
  double after;  // seconds after the board has entered
  bool passes;
  int scoreAfter;
};
void PrintTo(const PauseAtLevelEndCase& c, std::ostream* os) { *os << c.name; }

class PauseDuringTheLevelEnd : public PlayFlow, public ::testing::WithParamInterface<PauseAtLevelEndCase> {};

TEST_P(PauseDuringTheLevelEnd, SavesWhatTheLevelEndDecided) {
  const PauseAtLevelEndCase& c = GetParam();
  GameDataManager::Instance().data.useBombCnt = 2;
  StartWithBoard(c.rows, c.level, c.startScore);
  Seconds(c.after);
  ASSERT_EQ(GameManager::gameStatus, GameStatus::LEVEL_END);
  PauseAndResume();
  const GameData saved = StoredRecord<GameData>("GameData");
  const UserData user = StoredRecord<UserData>("UserData");
  if (c.passes) {
    // The next level on a fresh board, with the bonus; the player's records with it.
    EXPECT_EQ(saved.curLevel, c.level + 1);
    EXPECT_EQ(saved.curScore, c.scoreAfter);
    EXPECT_TRUE(saved.blockSaves.empty());
    EXPECT_EQ(user.bestLevel, c.level + 1);
    EXPECT_EQ(user.bestScore, c.scoreAfter);
  } else {
    EXPECT_EQ(saved, GameData{}) << "a lost game is stored as a new one";
    EXPECT_EQ(GameDataManager::Instance().data.useBombCnt, 2) << "the live game keeps its counters for its report";
  }
  // The level end goes on as it would have.
  ASSERT_TRUE(RunUntil([] { return GameManager::gameStatus != GameStatus::LEVEL_END; }));
  EXPECT_EQ(GameManager::gameStatus, c.passes ? GameStatus::LEVEL_PASS : GameStatus::GAME_OVER);
  EXPECT_EQ(LevelManager::curScore, c.scoreAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Play, PauseDuringTheLevelEnd,
    ::testing::Values(PauseAtLevelEndCase{"PassPanelShown", {"010"}, 1, 1500, 0.5, true, 2200},
                      PauseAtLevelEndCase{"PassCountingDown", {"010"}, 1, 1500, 1.3, true, 2200},
                      PauseAtLevelEndCase{"PassBonusFlying", {"010"}, 1, 1500, 2.9, true, 2200},
                      PauseAtLevelEndCase{"LostPanelShown", {"0101", "1010", "0101"}, 2, 4000, 0.5, false, 4000},
                      PauseAtLevelEndCase{"LostCountingDown", {"0101", "1010", "0101"}, 2, 4000, 2.0, false, 4000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayFlow, APassedLevelStoresWhatThePlayerEarnedWithItInOneSave) {
  StartWithBoard({"010"}, 1, 1500);
  UserDataManager::Instance().data.SetBomb(5);  // a stock changed during the level
  ASSERT_TRUE(RunUntil([] { return GameManager::gameStatus == GameStatus::LEVEL_PASS; }));
  // No pause: what a kill right now would leave.
  const UserData user = StoredRecord<UserData>("UserData");
  EXPECT_EQ(user.bestScore, 2200);
  EXPECT_EQ(user.bestLevel, 2);
  EXPECT_EQ(user.bomb, 5);
  EXPECT_EQ(StoredRecord<GameData>("GameData").curScore, 2200);
}

TEST_F(PlayFlow, AScoreNearItsHighestStopsThereAndTheHighestLevelHasATarget) {
  StartWithBoard({"0011"}, 650776, INT32_MAX - 10);
  EXPECT_GT(PlayHeadless::target(), 0);
  Tap(0, 7);
  ASSERT_TRUE(RunUntilReady());
  EXPECT_EQ(LevelManager::curScore, kMaxScore);
}
