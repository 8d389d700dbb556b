// The game's configuration and save records over the real save store: first-run defaults, save
// and reload, the level lookup, the remote configuration, the per-day values across midnight, the
// prop stock, the capture of the game in progress, and damaged stored records.
//
// Sections
//   1. fixture
//   2. first run and round trips
//   3. level lookup
//   4. remote configuration
//   5. user data: per-day values, prop stock, backend player data
//   6. saved game: capture before saving
//   7. damaged stored records
//   8. saved values out of range
//   9. the best-scores table
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RecordingTrack.h"
#include "backend/GwDataManager.h"
#include "backend/GwHttpResponseEvent.h"
#include "engine/json/Json.h"
#include "framework/FrameworkTestSupport.h"
#include "framework/core/RecordText.h"
#include "framework/platform/TrackManager.h"
#include "framework/time/TimeManager.h"
#include "game/data/BestScoresManager.h"
#include "game/data/GameConfigDefault.h"
#include "game/data/GameConfigManager.h"
#include "game/data/GameDataManager.h"
#include "game/data/GameLimits.h"
#include "game/data/UserDataDefault.h"
#include "game/data/UserDataManager.h"
#include "game/data/GameTrack.h"

using namespace NimboBlocks;
using NimboFramework::DataBase;
using NimboFramework::DateTime;
using NimboFramework::RecordText;
using NimboFramework::SingletonRegistry;
using NimboFramework::TimeManager;
using engine::Engine;
using engine::Json;

namespace {

// ---- 1. fixture ---------------------------------------------------------------------------------

// The framework's fixture (engine on the null device and the manual clock, the real save store in
// a fresh temp folder, every global put back afterwards), with the shipped settings assets and a
// time service that reads the device clock (no time server).
class DataTest : public fwtest::FrameworkTest {
 protected:
  // The base fixture has to come first, because it brings up the engine, the temp folder and the
  // save store that the lines below build on. No data manager is created here. A test can
  // therefore still write to Store() before its first Instance() call, and the manager then loads
  // what the test put there.
  void SetUp() override {
    FrameworkTest::SetUp();
    settings_.Write("TimeSetting.json", R"({"url": "", "timeoutSeconds": 1})");
    engine::Assets::SetSettingsDir(settings_.Path().string());  // the rest from assets/settings
    // Keeps the record's address, not a copy, so a test can compare it with &manager->data. The
    // second argument is the key under which a listener can be removed again.
    DataBase::DataChangedEvent.Add([this](DataBase* record) { changed_.push_back(record); }, this);
    // The recorder appends to tracked_ itself, so a test that calls tracked_.clear() sees just the
    // calls made after that point.
    NimboFramework::TrackManager::Instance().Init(std::make_unique<gametest::RecordingTrack>(tracked_));
    // A prop change answered as the level being played answers it, here during level 6.
    UserData::PropChangeEvent.Add(
        [](PropType type, int32_t diff) { GameTrack::ChangeProp(static_cast<int>(type), diff, 6); }, this);
  }
  // The listener is taken off PropChangeEvent by the key that SetUp gave it, while the rest of the
  // fixture is still up. The base class then undoes what its own SetUp did.
  void TearDown() override {
    UserData::PropChangeEvent.Remove(this);
    FrameworkTest::TearDown();  // the analytics manager goes with the other singletons
  }

  // As if the application ended and started again on the same store.
  void Relaunch() {
    // The engine is shut down before the singletons it may still call are dropped. The managers
    // are rebuilt from the store by the next Instance() call, so a pointer or reference to a
    // manager or its record taken before Relaunch() must not be used afterwards. The recording
    // track is not installed again, so check tracked_ before relaunching.
    Engine::Instance().Shutdown();
    SingletonRegistry::ResetAllForTests();
    DataBase::DataChangedEvent.Clear();
    // Clear() took this fixture's listener away too, so it is put back. Without it changed_ would
    // stay empty for the rest of the test.
    DataBase::DataChangedEvent.Add([this](DataBase* record) { changed_.push_back(record); }, this);
  }
  // Entering the pause makes the managers store their records. Resuming at once lets the test go
  // on with a running engine.
  void Pause() {
    Engine::Instance().SetPaused(true);
    Engine::Instance().SetPaused(false);
  }

  fwtest::TempDir settings_;
  std::vector<DataBase*> changed_;     // records that raised DataChanged, in order
  std::vector<std::string> tracked_;  // analytics calls, in order
};

// A GameConfig with a value other than the construction one in every field.
GameConfig FullConfig() {
  // The values must lie within the ranges the manager checks, since this record is also sent as a
  // remote configuration and read back from the store, and a value out of range would have the
  // whole record refused there. Where the numbers differ from one another, a lost or exchanged
  // member shows up in the comparison.
  GameConfig c;
  c.version = "2.3.4";
  c.openComment = true;
  c.adCtrl = {true, false, true, true};
  // Eleven different numbers, so that two members swapped on the way through JSON compare unequal.
  c.propConfig = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  c.commentReward = {3, 2, 1};
  c.redConfig.nuserRedSwitch = true;
  c.redConfig.nuserRedAmount = 888;
  c.redConfig.nuserTinyAmount = 88;
  c.redConfig.startRedSwitch = true;
  c.redConfig.startRedCd = 600;
  c.redConfig.startRedMax = 2;
  c.redConfig.startRedAmountConfigs = {{30, 60, 7}, {61, 90, 3}};
  c.redConfig.onlineRedCd = 300;
  c.redConfig.onlineRedMax = 8;
  c.redConfig.onlineRedAmountConfigs = {{10, 20, 1}};
  c.redConfig.levelRedSwitch = true;
  c.redConfig.levelRedDoubleSwitch = true;
  c.redConfig.levelRedPopupLevels = {3, 4, 9};
  // The second band sits on two edges: min equals max, and the weight is 0. Both have to be
  // accepted, while a band with max below min is refused.
  c.redConfig.levelRedAmountConfigs = {{5, 9, 2}, {10, 10, 0}};
  c.levelSettlementConfig = {1500, 50, 2500};
  // The order is level, target score, colours, difficulty: the second entry is level 2 with a
  // target of 7000, 4 colours and difficulty 0.35. A target of 0 is allowed.
  c.levelConfigs = {{1, 0, 3, 0.1f}, {2, 7000, 4, 0.35f}, {3, 0, 5, 0.9f}};
  // Text outside ASCII, so the round trips also cover how the JSON and the store treat multi-byte
  // characters.
  c.withdrawRule = "提现规则：满足条件即可提现。";
  return c;
}

// ---- 2. first run and round trips ---------------------------------------------------------------

TEST_F(DataTest, FirstRunStartsFromTheDefaultsAssetsAndThePauseStoresEveryRecord) {
  // The first Instance() call creates the manager and loads its record. The store is empty at this
  // point, so what the managers hold comes from the defaults.
  GameConfigManager* config = &GameConfigManager::Instance();
  UserDataManager* user = &UserDataManager::Instance();
  GameDataManager* game = &GameDataManager::Instance();
  EXPECT_EQ(GameConfigManager::DataName(), "GameConfig");
  EXPECT_EQ(UserDataManager::DataName(), "UserData");
  EXPECT_EQ(GameDataManager::DataName(), "GameData");

  // The configuration and the user data are the shipped assets' records; the game is a new one.
  ASSERT_TRUE(GameConfigDefault::Instance().data.has_value());
  // An assertion rather than an expectation, because the optional is dereferenced two lines
  // further down.
  ASSERT_TRUE(UserDataDefault::Instance().data.has_value());
  EXPECT_EQ(config->data, *GameConfigDefault::Instance().data);
  EXPECT_EQ(user->data, *UserDataDefault::Instance().data);
  EXPECT_EQ(game->data, GameData{});
  EXPECT_EQ(game->data.curLevel, 1);
  EXPECT_GT(user->data.refresh, 0);
  EXPECT_EQ(user->data.guideStep, 1);
  EXPECT_EQ(user->data.onlineRedCdEnd, DateTime());
  EXPECT_FALSE(config->data.levelConfigs.empty());

  // Editing the live record leaves the asset alone.
  config->data.levelConfigs.clear();
  // 99 is just a value the asset must not show afterwards. If the manager handed out the asset's
  // record instead of a copy, this edit would change the defaults for whoever reads them next.
  user->data.refresh = 99;
  EXPECT_FALSE(GameConfigDefault::Instance().data->levelConfigs.empty());
  EXPECT_NE(UserDataDefault::Instance().data->refresh, 99);

  // Neither loading the defaults nor editing the records writes anything. The three keys appear
  // with the pause, each under its manager's DataName().
  EXPECT_TRUE(Store().Keys().empty());
  Pause();
  EXPECT_TRUE(Store().Exists("GameConfig"));
  EXPECT_TRUE(Store().Exists("UserData"));
  EXPECT_TRUE(Store().Exists("GameData"));
}

// The records are set in memory, written by the pause and read back by new managers. The
// comparison is with local copies, because the managers that held the originals are gone after
// Relaunch().
TEST_F(DataTest, EveryRecordSurvivesASaveAndARelaunch) {
  GameConfig config = FullConfig();
  UserData user;
  user.isComment = true;
  user.refresh = 4;
  user.bomb = 5;
  user.brush = 6;
  user.bestScore = 123456;
  user.bestLevel = 17;
  user.isFinishTutorial = true;
  user.guideStep = 7;
  user.startRedCdEnd = DateTime(2026, 12, 23, 10, 15, 30);
  user.onlineRedCdEnd = DateTime(2026, 12, 24, 0, 0, 1);
  // The per-day values carry fixed dates and are compared through `data`, not through the
  // accessors. OnlineRedCount() would move the key to the current day and reset the count, and the
  // comparison would then depend on the clock.
  user.onlineRedCount = {DateTime(2026, 12, 23), 3};
  user.isPopComment = {DateTime(2026, 12, 22), true};
  GameData game;
  game.propStatus = PropStatus::BRUSH;
  game.curScore = 8600;
  game.curLevel = 3;
  game.isNewBest = true;
  // A board is stored as a list of index and colour, so cells may be missing between entries.
  game.blockSaves = {{0, BlockColor::BLUE}, {9, BlockColor::PURPLE}, {63, BlockColor::ORANGE}};
  game.useRefreshCnt = 1;
  game.useBombCnt = 2;
  game.useBrushCnt = 3;
  game.videoPropNum = 4;
  // 612.75 has an exact binary form, so the float can be compared with == after its trip through
  // text.
  game.gameDuration = 612.75f;

  // Instance() loads first and the assignment then replaces the loaded record, so nothing from the
  // defaults is left in what gets stored.
  GameConfigManager::Instance().data = config;
  UserDataManager::Instance().data = user;
  GameDataManager::Instance().data = game;
  Pause();
  Relaunch();

  EXPECT_EQ(GameConfigManager::Instance().data, config);
  EXPECT_EQ(UserDataManager::Instance().data, user);
  EXPECT_EQ(GameDataManager::Instance().data, game);
}

// A member missing from a stored record takes the value of the record's constructor, not the one
// in the defaults asset, which is used when nothing is stored at all. A stored member that matches
// no field, such as "retired", is passed over without a log line. The records are saved before the
// first Instance() call because that call does the loading.
TEST_F(DataTest, AStoredRecordWithoutSomeFieldsKeepsTheConstructionValuesForThem) {
  // Stored by an older version: only a few members.
  Store().Save("UserData", R"({"bomb": 9, "retired": 1})");
  Store().Save("GameData", R"({"curLevel": 4})");
  // The same rule holds inside a list: the entry names a level and its colours, and its target
  // score and difficulty come out as 0.
  Store().Save("GameConfig", R"({"version": "0.9", "levelConfigs": [{"levelId": 1, "maxColor": 3}]})");
  fwtest::LogCapture log;
  // The capture above has to exist before these lines, because the loading, and any message about
  // it, happens inside Instance().
  UserData user = UserDataManager::Instance().data;
  GameData game = GameDataManager::Instance().data;
  GameConfig config = GameConfigManager::Instance().data;
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(user.bomb, 9);
  EXPECT_EQ(user.refresh, 0);  // the constructor's value, not the defaults asset's
  EXPECT_EQ(user.guideStep, 1);
  EXPECT_EQ(game.curLevel, 4);
  EXPECT_EQ(game.curScore, 0);
  EXPECT_EQ(config.version, "0.9");
  EXPECT_EQ(config.levelSettlementConfig, (LevelSettlementConfig{1000, 100, 2000}));
  EXPECT_EQ(config.levelConfigs, (std::vector<LevelConfig>{{1, 0, 3, 0.f}}));
}

// ---- 3. level lookup ----------------------------------------------------------------------------

TEST_F(DataTest, GetLevelConfigTakesTheLevelsEntryOrTheHighestLevelsWithTheLevelAskedFor) {
  // An exact match wins. Otherwise the entry with the highest level number is used, with its
  // levelId replaced by the level asked for. A gap is not filled from its neighbours: with levels
  // 1, 2 and 5 in the table, level 3 gets the target 9000, 5 colours and difficulty 0.8 of level
  // 5, nothing of level 2, and comes back as level 3.
  struct Case {
    const char* what;
    std::vector<LevelConfig> table;
    int levelId;
    LevelConfig expected;
  };
  const std::vector<LevelConfig> table125 = {{1, 0, 3, 0.1f}, {2, 5300, 3, 0.2f}, {5, 9000, 5, 0.8f}};
  // Position in the table matters just for duplicates, where the earlier entry wins: asked for
  // level 7 with two entries of level 4, the lookup takes the target 40 and not 41. An empty table
  // is no error but gives zeros under the level asked for, so a caller that needs a playable level
  // must have a filled table.
  const Case cases[] = {
      {"a configured level", table125, 2, {2, 5300, 3, 0.2f}},
      {"the first level", table125, 1, {1, 0, 3, 0.1f}},
      {"a gap below the highest level", table125, 3, {3, 9000, 5, 0.8f}},
      {"beyond the table", table125, 9, {9, 9000, 5, 0.8f}},
      {"far beyond the table", table125, 100000, {100000, 9000, 5, 0.8f}},
      {"the table in any order", {{5, 9000, 5, 0.8f}, {1, 0, 3, 0.1f}}, 1, {1, 0, 3, 0.1f}},
      {"two entries of one level: the first", {{2, 100, 3, 0.1f}, {2, 200, 4, 0.2f}}, 2, {2, 100, 3, 0.1f}},
      {"two entries of the highest level: the first", {{1, 0, 3, 0.f}, {4, 40, 4, 0.4f}, {4, 41, 5, 0.5f}}, 7,
       {7, 40, 4, 0.4f}},
      {"an empty table: zeros", {}, 6, {6, 0, 0, 0.f}},
  };
  GameConfigManager* manager = &GameConfigManager::Instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    manager->data.levelConfigs = c.table;
    EXPECT_EQ(manager->GetLevelConfig(c.levelId), c.expected);
    EXPECT_EQ(manager->data.levelConfigs, c.table);  // the table is not touched
  }
}

// ---- 4. remote configuration --------------------------------------------------------------------

TEST_F(DataTest, ARemoteConfigurationReplacesTheRecordAsAWhole) {
  // The expected result is built from a new GameConfig and the remote members, never from the
  // record held before. A remote configuration is not merged: a switch that was on goes back to
  // its construction value when the new configuration leaves it out.
  GameConfigManager* manager = &GameConfigManager::Instance();
  manager->data = FullConfig();
  struct Case {
    const char* what;
    Json remote;
    GameConfig expected;
  };
  // A level table is the one member a configuration must have.
  const Json oneLevel = Json::parse(R"([{"levelId": 1, "maxColor": 3}])");
  GameConfig onlyVersion;
  onlyVersion.version = "3.0.0";
  onlyVersion.levelConfigs = {{1, 0, 3, 0.f}};
  GameConfig full = FullConfig();
  full.version = "4.0.0";
  // Made by the record's own writer, so this case checks reading and writing against each other
  // over the whole record.
  Json fullJson = engine::ToJson(full);
  Json withExtras = fullJson;
  withExtras["retiredSwitch"] = true;
  // An unknown member is added at the top level and inside a nested object, since both have to be
  // ignored.
  withExtras["redConfig"]["newBand"] = Json::array({1, 2});
  // The nulls stand in place of an object, a string and a number inside a list entry. Each leaves
  // its field at the construction value, and the rest of the configuration is still taken.
  Json withNulls = Json::parse(
      R"({"version": "5.0.0", "adCtrl": null, "withdrawRule": null, "levelConfigs": [{"levelId": 1, "maxColor": 3, "difficulty": null}]})");
  GameConfig nulls;
  nulls.version = "5.0.0";
  nulls.levelConfigs = {{1, 0, 3, 0.f}};
  // The last case decides what the relaunch at the end of the test finds, so a case added after it
  // means changing the final comparison with `nulls` as well.
  const Case cases[] = {
      // Nothing of the previous record stays: the switches, tables and levels are the new ones.
      {"only a version and a level: construction values for the rest", Json{{"version", "3.0.0"}, {"levelConfigs", oneLevel}},
       onlyVersion},
      {"every member", fullJson, full},
      {"members that match no field are ignored", withExtras, full},
      {"null members count as missing", withNulls, nulls},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tracked_.clear();
    changed_.clear();
    // Every case starts from the full record, so that leftovers would be noticed. A plain
    // assignment raises no change event, which is why it may follow the clearing of changed_.
    manager->data = FullConfig();
    fwtest::LogCapture log;
    // The listeners run inside Raise(), so the results can be checked on the next line without
    // running a frame.
    Gwnet::GwHttpResponseEvent::onGetGameConfig.Raise(c.remote);  // as the backend delivers it
    EXPECT_EQ(manager->data, c.expected);
    const std::vector<std::string> oneUserSet = {"userSet {\"config_version\":\"" + c.expected.version + "\"}"};
    EXPECT_EQ(tracked_, oneUserSet);
    // One entry means the change was announced once for the whole record, not once per member.
    EXPECT_EQ(changed_, std::vector<DataBase*>{&manager->data});
    EXPECT_TRUE(log.Lines().empty());
  }
  // The new record is what the next run starts from.
  Pause();
  Relaunch();
  EXPECT_EQ(GameConfigManager::Instance().data, nulls);
}

// One bad member is enough to refuse the configuration, good members included. The manager keeps
// its record, raises no change event, sends no analytics and writes a single log line.
TEST_F(DataTest, ARemoteConfigurationThatCannotBeReadIsRefusedAsAWhole) {
  GameConfigManager* manager = &GameConfigManager::Instance();
  // `named` is a piece of text the log line must contain: the path of the member, with dots
  // between members and list positions counted from 0, so the second level's colours are
  // levelConfigs[1].maxColor. Some cases add the value and the allowed range.
  struct Case {
    const char* what;
    std::string remote;
    const char* named;  // what the log line points at
  };
  // Two kinds of refusal are covered. A member of the wrong type fails while the JSON is being
  // read, before the ranges are looked at: {"version": 2} has no level table either, yet the log
  // must name version. 4294967296 is 2^32, which would become 0 if it were cut to 32 bits. For the
  // range checks the JSON reads well, and the cases outside the level table bring a good one
  // along, so that the member under test is what gets reported.
  const Case cases[] = {
      {"a boolean as a string", R"({"version": "9.9.9", "openComment": "true"})", "openComment"},
      {"a version as a number", R"({"version": 2})", "version"},
      {"a nested switch as a number", R"({"version": "9.9.9", "adCtrl": {"gameOverInterSwitch": 1}})",
       "adCtrl.gameOverInterSwitch"},
      {"one level's colours as a string, the rest good",
       R"({"version": "9.9.9", "levelConfigs": [{"levelId": 1, "maxColor": 3}, {"levelId": 2, "maxColor": "5"}]})",
       "levelConfigs[1].maxColor"},
      {"an amount with a fraction", R"({"redConfig": {"nuserRedAmount": 88.5}})", "redConfig.nuserRedAmount"},
      {"an amount beyond 32 bits", R"({"redConfig": {"onlineRedMax": 4294967296}})", "redConfig.onlineRedMax"},
      {"a table as an object", R"({"redConfig": {"levelRedAmountConfigs": {"min": 1}}})",
       "redConfig.levelRedAmountConfigs"},
      {"a level list of numbers", R"({"levelConfigs": [1, 2]})", "levelConfigs[0]"},
      // Values out of their range: a board of one colour, a level without a table, a band upside down.
      {"no colour", R"({"levelConfigs": [{"levelId": 1, "maxColor": 0}]})", "levelConfigs[0].maxColor: 0 is outside 2..99"},
      {"one colour", R"({"levelConfigs": [{"levelId": 1, "maxColor": 3}, {"levelId": 2, "maxColor": 1}]})",
       "levelConfigs[1].maxColor: 1 is outside"},
      {"negative colours", R"({"levelConfigs": [{"levelId": 1, "maxColor": -3}]})", "levelConfigs[0].maxColor"},
      {"a negative difficulty", R"({"levelConfigs": [{"levelId": 1, "maxColor": 3, "difficulty": -5}]})",
       "levelConfigs[0].difficulty: -5 is outside 0..1"},
      {"level 0", R"({"levelConfigs": [{"levelId": 0, "maxColor": 3}]})", "levelConfigs[0].levelId"},
      {"a negative target", R"({"levelConfigs": [{"levelId": 1, "maxColor": 3, "targetScore": -1}]})",
       "levelConfigs[0].targetScore"},
      {"an empty level table", R"({"version": "9.9.9", "levelConfigs": []})", "levelConfigs: the level table is empty"},
      {"no level table", R"({"version": "9.9.9"})", "levelConfigs: the level table is empty"},
      {"a negative bonus", R"({"levelSettlementConfig": {"perfectReward": -2000}, "levelConfigs": [{"levelId": 1, "maxColor": 3}]})",
       "levelSettlementConfig.perfectReward"},
      {"a cap of 2^31-1 props", R"({"propConfig": {"videoBombNum": 2147483647}, "levelConfigs": [{"levelId": 1, "maxColor": 3}]})",
       "propConfig.videoBombNum"},
      {"a band with max below min",
       R"({"redConfig": {"onlineRedAmountConfigs": [{"min": 50, "max": 10, "weight": 1}]}, "levelConfigs": [{"levelId": 1, "maxColor": 3}]})",
       "redConfig.onlineRedAmountConfigs[0].max"},
      {"a negative amount", R"({"redConfig": {"nuserRedAmount": -88}, "levelConfigs": [{"levelId": 1, "maxColor": 3}]})",
       "redConfig.nuserRedAmount"},
      {"a popup level 0", R"({"redConfig": {"levelRedPopupLevels": [3, 0]}, "levelConfigs": [{"levelId": 1, "maxColor": 3}]})",
       "redConfig.levelRedPopupLevels[1]"},
      {"an array", R"([{"version": "9.9.9"}])", "object"},
      {"a string", R"("9.9.9")", "object"},
      {"a number", R"(42)", "object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts back version 2.3.4, which the log line must mention as the configuration still in use.
    manager->data = FullConfig();
    tracked_.clear();
    changed_.clear();
    fwtest::LogCapture log;
    Gwnet::GwHttpResponseEvent::onGetGameConfig.Raise(Json::parse(c.remote));
    EXPECT_EQ(manager->data, FullConfig());  // nothing of it is taken
    EXPECT_TRUE(tracked_.empty());
    EXPECT_TRUE(changed_.empty());
    // The number of lines is asserted first because the checks below index the list.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("GameConfig"), std::string::npos) << log.Lines()[0];
    EXPECT_NE(log.Lines()[0].find(c.named), std::string::npos) << log.Lines()[0];
    EXPECT_NE(log.Lines()[0].find("2.3.4"), std::string::npos) << log.Lines()[0];  // the version kept
  }
}

// The manager listens while its object is active. Each configuration has its own version, so the
// version in the record tells which of them was taken.
TEST_F(DataTest, TheManagerTakesRemoteConfigurationsOnlyWhileEnabled) {
  GameConfigManager* manager = &GameConfigManager::Instance();
  manager->data.version = "1.0.0";
  manager->Object()->SetActive(false);
  const Json oneLevel = Json::parse(R"([{"levelId": 1, "maxColor": 3}])");
  Gwnet::GwHttpResponseEvent::onGetGameConfig.Raise(Json{{"version", "2.0.0"}, {"levelConfigs", oneLevel}});
  EXPECT_EQ(manager->data.version, "1.0.0");
  manager->Object()->SetActive(true);
  Gwnet::GwHttpResponseEvent::onGetGameConfig.Raise(Json{{"version", "3.0.0"}, {"levelConfigs", oneLevel}});
  EXPECT_EQ(manager->data.version, "3.0.0");
  // Listening once, not once per enable (beside the event's own listener that does nothing).
  EXPECT_EQ(Gwnet::GwHttpResponseEvent::onGetGameConfig.Count(), 2u);
}

// ---- 5. user data -------------------------------------------------------------------------------

class UserDataDayTest : public DataTest {
 protected:
  // The base SetUp must run first: it puts TimeSetting.json in place and starts the engine that
  // drives the time service. The frame gives the service a first update before a test asks for the
  // day.
  void SetUp() override {
    DataTest::SetUp();
    TimeManager::Initialize();  // the time service's clock: the device clock, polled each second
    Frame();
  }
  // Moves the device clock to `secondsBeforeMidnight` before the next local midnight and lets the
  // time service read it.
  void ClockBeforeMidnight(double secondsBeforeMidnight) {
    // The offset is the time left until midnight minus the wanted rest. At 22:00:00 there are 7200
    // s left, so a rest of 30 adds 7170 s and gives 23:59:30. If midnight is already nearer than
    // the rest, the offset is negative and the clock goes back.
    DateTime now = DateTime::DeviceNow();
    engine::WallClock::AddOffset(DateTime::SecondsBetween(now, now.Date().AddDays(1)) - secondsBeforeMidnight);
    Tick();
  }
  void ClockForward(double seconds) {
    // Offsets add up, so successive calls move the clock on from where the last one left it.
    engine::WallClock::AddOffset(seconds);
    Tick();
  }
  // A little more than the time service's poll interval.
  void Tick() { Frames(75); }

  // A fixed zone without daylight saving keeps each day at 24 hours on whatever machine runs the
  // tests. As a member it is in force before SetUp() runs.
  fwtest::ScopedTimeZone zone_{"UTC"};
};

// The clock starts 30 s before midnight and moves by 20 s twice: the first step still leaves about
// 10 s of the day, the second ends about 10 s into the next one.
TEST_F(UserDataDayTest, PerDayValuesStartAgainOnTheFirstReadOfANewDay) {
  UserDataManager* user = &UserDataManager::Instance();
  ClockBeforeMidnight(30);
  // Taken after the clock was moved, since it is the key that the values written below have to
  // carry.
  DateTime today = TimeManager::Today();
  ASSERT_EQ(today, DateTime::DeviceNow().Date());

  // Taken on this day.
  user->SetOnlineRedCount(user->OnlineRedCount() + 1);
  user->SetOnlineRedCount(user->OnlineRedCount() + 1);
  user->SetIsPopComment(true);
  EXPECT_EQ(user->OnlineRedCount(), 2);
  EXPECT_TRUE(user->IsPopComment());
  EXPECT_FALSE(user->IsPopCommentEnable());
  EXPECT_EQ(user->data.onlineRedCount.key, today);

  // Still the same day 20 s later.
  ClockForward(20);
  EXPECT_EQ(user->OnlineRedCount(), 2);
  // Past midnight: the next read starts the day again and moves the key.
  ClockForward(20);
  ASSERT_EQ(TimeManager::Today(), today.AddDays(1));
  // Checked on the raw field, and before the accessor is called, because the accessor itself
  // performs the reset.
  EXPECT_EQ(user->data.onlineRedCount.value, 2);  // nothing changes before the read
  EXPECT_EQ(user->OnlineRedCount(), 0);
  EXPECT_EQ(user->data.onlineRedCount.key, today.AddDays(1));
  // The two per-day values have separate keys. Reading the count has not touched this one, and it
  // starts its new day with this read.
  EXPECT_FALSE(user->IsPopComment());
  EXPECT_TRUE(user->IsPopCommentEnable());
  EXPECT_EQ(user->data.isPopComment.key, today.AddDays(1));
}

// Covers a day change between two runs instead of during one. The reset rests on the stored key
// differing from today, so it works the same for one day back and for three.
TEST_F(UserDataDayTest, AStoredCountOfAnEarlierDayReadsAsZeroAndAWriteOnANewDayIsKept) {
  DateTime today = TimeManager::Today();
  UserData stored;
  stored.onlineRedCount = {today.AddDays(-1), 5};
  stored.isPopComment = {today.AddDays(-3), true};
  // Saved as text before the manager exists, so the old keys arrive through the normal loading
  // path.
  Store().Save("UserData", RecordText::Write(stored));
  UserDataManager* user = &UserDataManager::Instance();
  EXPECT_EQ(user->OnlineRedCount(), 0);
  EXPECT_EQ(user->data.onlineRedCount.key, today);
  EXPECT_FALSE(user->IsPopComment());

  // A write that nobody read before on this day belongs to this day.
  user->data.onlineRedCount = {today.AddDays(-1), 5};
  // The setter has to write today's key along with the value. If it kept yesterday's key, the read
  // below would take the 1 for an old count and return 0.
  user->SetOnlineRedCount(1);
  EXPECT_EQ(user->data.onlineRedCount.key, today);
  EXPECT_EQ(user->OnlineRedCount(), 1);
}

TEST_F(DataTest, TheReviewPromptIsNeverEnabledOnceThePlayerHasReviewed) {
  // This test uses the plain fixture, which does not start the time service, and the per-day
  // accessors need to know the current day.
  TimeManager::Initialize();
  UserDataManager* user = &UserDataManager::Instance();
  struct Case {
    bool isComment;
    bool shownToday;
    bool enabled;
  };
  // The whole truth table: the prompt is enabled when the player has not reviewed and it has not
  // been shown today. Either one alone switches it off.
  const Case cases[] = {{false, false, true}, {false, true, false}, {true, false, false}, {true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "isComment " << c.isComment << ", shown today " << c.shownToday);
    user->data.isComment = c.isComment;
    user->SetIsPopComment(c.shownToday);
    EXPECT_EQ(user->IsPopCommentEnable(), c.enabled);
  }
}

// A setter first raises PropChangeEvent, which the fixture's listener turns into the prop_change
// call, then stores the count, then raises DataChanged, and last sends the new stock as a user
// property. An unchanged count causes none of this.
TEST_F(DataTest, ThePropStockReportsEachChangeThenStoresItThenReportsTheNewStock) {
  UserDataManager* user = &UserDataManager::Instance();
  UserData& data = user->data;
  // The analytics calls and the change event, each with the refresh stock at that moment.
  std::vector<std::string> calls;
  // Replaces the fixture's recorder with one that writes to `calls`. The change event below goes
  // into the same vector, so the order between analytics and events can be checked.
  NimboFramework::TrackManager::Instance().Init(std::make_unique<gametest::RecordingTrack>(calls));
  DataBase::DataChangedEvent.Add([&](DataBase* r) { calls.push_back(r == &data ? "changed" : "changed other"); });

  // `from` is put into the field directly, `to` is passed to the setter, and `stored` is what must
  // be there afterwards. The last two differ when `to` is negative.
  struct Case {
    const char* what;
    PropType type;
    int from;
    int to;
    int stored;
    std::vector<std::string> calls;
  };
  // The count is the size of the change without a sign, and the direction is told by add or
  // consume. Level 6 is the one passed by the fixture's listener.
  auto change = [](const char* type, const char* direction, int count) {
    return std::string("track [\"prop_change\",{\"prop_type\":\"") + type + "\",\"add_or_consume\":\"" +
           direction + "\",\"level\":6,\"count\":" + std::to_string(count) + "}]";
  };
  // The new count is raised to 0 before the difference is taken. From 1 to -1 therefore reports 1
  // consumed, not 2, and from 0 to -1 is no change at all and stays silent.
  const Case cases[] = {
      {"refresh 3 to 1", PropType::REFRESH, 3, 1, 1,
       {change("REFRESH", "consume", 2), "changed", R"(userSet {"prop_refresh":1})"}},
      {"bomb 0 to 2", PropType::BOMB, 0, 2, 2, {change("BOMB", "add", 2), "changed", R"(userSet {"prop_bomb":2})"}},
      {"brush 5 to 4", PropType::BRUSH, 5, 4, 4,
       {change("BRUSH", "consume", 1), "changed", R"(userSet {"prop_brush":4})"}},
      {"the same count: nothing", PropType::BOMB, 2, 2, 2, {}},
      {"below zero counts as zero", PropType::REFRESH, 1, -1, 0,
       {change("REFRESH", "consume", 1), "changed", R"(userSet {"prop_refresh":0})"}},
      {"zero taken from: nothing", PropType::BRUSH, 0, -1, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // None of the cases uses 7, so a setter that wrote to the wrong prop would be caught by the
    // check of the other two.
    data.refresh = data.bomb = data.brush = 7;
    *(c.type == PropType::REFRESH ? &data.refresh : c.type == PropType::BOMB ? &data.bomb : &data.brush) = c.from;
    calls.clear();
    switch (c.type) {
      case PropType::REFRESH: data.SetRefresh(c.to); break;
      case PropType::BOMB: data.SetBomb(c.to); break;
      case PropType::BRUSH: data.SetBrush(c.to); break;
    }
    EXPECT_EQ(data.PropCount(c.type), c.stored);
    EXPECT_EQ(calls, c.calls);
    // The other two props are not touched.
    for (PropType other : {PropType::REFRESH, PropType::BOMB, PropType::BRUSH}) {
      if (other != c.type) {
        EXPECT_EQ(data.PropCount(other), 7);
      }
    }
  }
  // The change is reported while the old count is still stored; the stock after the change event.
  std::vector<int> stockAtCall;
  // The callback runs on each analytics call and notes the stock at that moment. Going from 3 to 1
  // it must see 3 at prop_change and 1 at the user property. The vector ends with two entries
  // against three in `calls`, because DataChanged is not an analytics call.
  NimboFramework::TrackManager::Instance().Init(
      std::make_unique<gametest::RecordingTrack>(calls, [&] { stockAtCall.push_back(data.refresh); }));
  data.refresh = 3;
  calls.clear();
  data.SetRefresh(1);
  EXPECT_EQ(calls.size(), 3u);
  EXPECT_EQ(stockAtCall, (std::vector<int>{3, 1}));
  // AddProp goes the same way.
  data.bomb = 1;
  calls.clear();
  // The amount is added to the present stock, so 1 plus 2 gives 3, while the report names the 2
  // that were added.
  data.AddProp(PropType::BOMB, 2);
  EXPECT_EQ(data.Bomb(), 3);
  EXPECT_EQ(calls, (std::vector<std::string>{change("BOMB", "add", 2), "changed", R"(userSet {"prop_bomb":3})"}));
  // A use goes the same way, as a consumption.
  calls.clear();
  data.AddProp(PropType::BOMB, -1);
  EXPECT_EQ(data.Bomb(), 2);
  EXPECT_EQ(calls, (std::vector<std::string>{change("BOMB", "consume", 1), "changed", R"(userSet {"prop_bomb":2})"}));
}

// The handler takes the score from GwDataManager's record and not from the JSON in the event, so
// maxLevel has to be set before Raise(). The higher of the two scores is kept: 5000 against 8000
// gives 8000, and 9000 against 4000 stays 9000.
TEST_F(DataTest, TheBackendsPlayerDataSetsTheBestScoreAndTheOpenIdTellsAWeChatLogin) {
  UserDataManager* user = &UserDataManager::Instance();
  Gwnet::GwUserData& backend = Gwnet::GwDataManager::Instance().data;
  struct Case {
    const char* what;
    int local;
    int backend;
    int kept;
  };
  const Case cases[] = {
      {"a higher backend score", 5000, 8000, 8000},
      {"a lower backend score (an upload it missed) keeps the local one", 9000, 4000, 9000},
      {"the same", 100, 100, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    user->data.bestScore = c.local;
    backend.maxLevel = c.backend;
    Gwnet::GwHttpResponseEvent::onGetPlayerData.Raise(Json{{"maxlevel", c.backend}});
    EXPECT_EQ(user->data.bestScore, c.kept);
  }
  EXPECT_FALSE(user->isLoginWx());
  backend.openId = "oWx-1234";
  EXPECT_TRUE(user->isLoginWx());

  // Disabled: not listening.
  user->Object()->SetActive(false);
  // 200 is above the 100 left by the last case, so a listener still attached would raise the best
  // score and fail the check.
  backend.maxLevel = 200;
  Gwnet::GwHttpResponseEvent::onGetPlayerData.Raise(Json::object());
  EXPECT_EQ(user->data.bestScore, 100);
}

// ---- 6. saved game ------------------------------------------------------------------------------

TEST_F(DataTest, TheSaveCapturesTheGameInProgressOrAFreshOneAfterTheGameIsOver) {
  // The counters and the duration differ from those of a new GameData, so it shows whether a
  // capture kept them or reset them.
  GameData stored;
  stored.curLevel = 4;
  stored.curScore = 12000;
  stored.blockSaves = {{5, BlockColor::RED}};
  stored.useBombCnt = 2;
  stored.videoPropNum = 1;
  stored.gameDuration = 90.5f;

  // `play` is what the capture callback hands to the manager, and `expected` is the record both in
  // memory and in the store after the pause.
  struct Case {
    const char* what;
    std::optional<PlaySnapshot> play;  // none: no level started in this run
    GameData expected;
  };
  PlaySnapshot playing;
  playing.propStatus = PropStatus::BOMB;
  playing.curLevel = 5;
  playing.curScore = 15400;
  playing.isNewBest = true;
  // 3 x 2 board: a moving block is live too; -1 and any other value are empty cells.
  playing.cells = {2, -1, 4, 0, 7, 1};
  // Starts from the stored record because a capture overwrites the prop status, level, score, best
  // flag and blocks, and leaves the other members alone.
  GameData captured = stored;
  captured.propStatus = PropStatus::BOMB;
  captured.curLevel = 5;
  captured.curScore = 15400;
  captured.isNewBest = true;
  // A block's index is its position in `cells`, with empty cells left out: 2, -1, 4, 0, 7, 1 gives
  // blocks at 0, 2, 3 and 5 with the colours 2, 4, 0 and 1.
  captured.blockSaves = {{0, BlockColor::ORANGE}, {2, BlockColor::PURPLE}, {3, BlockColor::BLUE},
                         {5, BlockColor::GREEN}};  // counters and duration kept
  PlaySnapshot cleared = playing;
  cleared.cells.assign(6, -1);
  GameData capturedEmpty = captured;
  capturedEmpty.blockSaves.clear();
  // Keeps the level, score and cells of the running game, to show that gameOver outweighs them and
  // none of it is saved.
  PlaySnapshot over = playing;
  over.gameOver = true;
  const Case cases[] = {
      {"before any level start: kept as loaded", std::nullopt, stored},
      {"a game in progress", playing, captured},
      {"a passed level (the board is empty)", cleared, capturedEmpty},
      {"the game is over: a fresh game", over, GameData{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Written before Instance(), and again for each case, because the pause of the case before has
    // stored its own result under this key.
    Store().Save("GameData", RecordText::Write(stored));
    GameDataManager* game = &GameDataManager::Instance();
    // Relaunch() drops the manager, so the callback is added anew for each one. With no snapshot
    // the optional stays empty, which tells the manager to leave its record as it is.
    game->onCapturePlay.Add([&c](std::optional<PlaySnapshot>& play) { play = c.play; }, this);
    ASSERT_EQ(game->data, stored);
    Pause();
    EXPECT_EQ(game->data, c.expected);
    EXPECT_EQ(Stored<GameData>("GameData"), c.expected);
    Relaunch();
  }
}

// Save() goes through the same capture as the pause, so level and score come from the running game
// even though nobody wrote them to the record.
TEST_F(DataTest, TheExplicitSaveAfterAPassedLevelCapturesTooAndResetDataWritesNothing) {
  PlaySnapshot play;
  play.curLevel = 2;
  play.curScore = 2600;
  GameDataManager* game = &GameDataManager::Instance();
  game->onCapturePlay.Add([&play](std::optional<PlaySnapshot>& captured) { captured = play; }, this);
  // Set on the record and not in the snapshot. It must come through the capture unchanged.
  game->data.useRefreshCnt = 1;
  ASSERT_TRUE(game->Save());
  GameData stored = Stored<GameData>("GameData");
  EXPECT_EQ(stored.curLevel, 2);
  EXPECT_EQ(stored.curScore, 2600);
  EXPECT_EQ(stored.useRefreshCnt, 1);

  // A restart resets the record in memory only; the next save stores the fresh game.
  game->ResetData();
  EXPECT_EQ(game->data, GameData{});
  // The stored game is still level 2, so an application that ended right here would resume the
  // game from before the reset.
  EXPECT_EQ(Stored<GameData>("GameData").curLevel, 2);
}

// ---- 7. damaged stored records ------------------------------------------------------------------

TEST_F(DataTest, ADamagedStoredRecordGivesTheDefaultsAndOneLogLine) {
  struct Case {
    const char* key;
    std::string stored;
  };
  // A colour without a match is treated more strictly here than in a capture. On the live board
  // the value 7 counts as an empty cell, while in a stored block it condemns the record, including
  // the good block beside it.
  const Case cases[] = {
      {"GameConfig", R"({"version": "1.0", "levelConfigs": [)"},
      {"GameConfig", R"({"levelConfigs": [{"levelId": "one"}]})"},
      {"UserData", R"({"refresh": "two"})"},
      {"UserData", R"({"startRedCdEnd": "soon"})"},
      {"UserData", R"({"onlineRedCount": {"key": "2026-12-23T00:00:00", "value": true}})"},
      {"GameData", R"({"blockSaves": [{"index": 1, "color": "RED"}]})"},
      {"GameData", R"({"blockSaves": [{"index": 1, "color": 3}, {"index": 2, "color": 7}]})"},  // no such colour
      {"GameData", R"({"blockSaves": [{"index": 1, "color": -1}]})"},
      {"GameData", R"({"curLevel": 2.5})"},
      {"GameData", R"([1, 2])"},
      // Every member null: what a damaged write leaves, not a record of defaults.
      {"UserData", R"({"refresh": null, "bomb": null, "bestScore": null})"},
      {"GameData", R"({"curScore": null, "curLevel": null, "blockSaves": null})"},
      {"GameConfig", R"({"version": null})"},
      // A stored configuration with a value out of range.
      {"GameConfig", R"({"levelConfigs": [{"levelId": 1, "maxColor": 1}]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.stored);
    Store().Save(c.key, c.stored);
    fwtest::LogCapture log;
    // All three managers are created though one record is damaged. The other two find nothing
    // stored and must stay silent, so the single log line has to belong to the damaged key.
    GameConfigManager* config = &GameConfigManager::Instance();
    UserDataManager* user = &UserDataManager::Instance();
    GameDataManager* game = &GameDataManager::Instance();
    EXPECT_EQ(config->data, config->Default());
    EXPECT_EQ(user->data, user->Default());
    EXPECT_EQ(game->data, game->Default());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find(c.key), std::string::npos) << log.Lines()[0];
    // The damaged copy is kept aside.
    std::vector<std::string> aside;
    // The copy's key is the record's key, then ".corrupt.", then an ending that the test leaves
    // open. That is why it is searched for by prefix.
    for (const std::string& key : Store().Keys())
      if (key.starts_with(std::string(c.key) + ".corrupt.")) aside.push_back(key);
    ASSERT_EQ(aside.size(), 1u);
    // The text must be kept exactly as it was stored, since the defaults will take its place under
    // the original key.
    EXPECT_EQ(Store().Load(aside[0]), c.stored);
    // Both the copy and the record are removed, so that the next case with the same key again
    // finds exactly one copy and the other managers load from an empty store.
    Store().Delete(aside[0]);
    Store().Delete(c.key);
    Relaunch();
  }
}

// ---- 8. saved values out of range ---------------------------------------------------------------

TEST_F(DataTest, ASavedValueOutOfItsRangeIsClampedWithOneLogLineNamingIt) {
  // `mended` is called after loading and checks the resulting member. Where the stored text has a
  // second, good member, it also checks that this one was kept.
  struct Case {
    const char* key;
    std::string stored;
    const char* named;  // the log line's member and range
    std::function<bool()> mended;
  };
  // Looks up the manager at each call instead of holding a reference, because Relaunch() replaces
  // the manager between cases.
  auto user = [] { return UserDataManager::Instance().data; };
  auto game = [] { return GameDataManager::Instance().data; };
  // A number goes to the nearer end of its range: level -5 becomes 1, level 650776 becomes 100000
  // and a stock of 2147483647 becomes 9999. A propStatus of 9 ends as NONE. The log line names the
  // record and member, the bad value and the range.
  const Case cases[] = {
      {"GameData", R"({"curLevel": 0})", "GameData.curLevel: 0 is outside 1..100000; 1 is used",
       [&] { return game().curLevel == 1; }},
      {"GameData", R"({"curLevel": -5, "curScore": 700})", "GameData.curLevel: -5", [&] { return game().curLevel == 1 && game().curScore == 700; }},
      {"GameData", R"({"curLevel": 650776})", "GameData.curLevel: 650776", [&] { return game().curLevel == kMaxLevel; }},
      {"GameData", R"({"curScore": -1000})", "GameData.curScore: -1000 is outside 0..2000000000; 0 is used",
       [&] { return game().curScore == 0; }},
      {"GameData", R"({"curScore": 2147483647})", "GameData.curScore: 2147483647", [&] { return game().curScore == kMaxScore; }},
      {"GameData", R"({"propStatus": 9})", "GameData.propStatus: 9 is outside 0..3", [&] { return game().propStatus == PropStatus::NONE; }},
      {"GameData", R"({"useBombCnt": -2})", "GameData.useBombCnt", [&] { return game().useBombCnt == 0; }},
      {"GameData", R"({"gameDuration": -30.5})", "GameData.gameDuration", [&] { return game().gameDuration == 0.f; }},
      {"UserData", R"({"bomb": -5, "refresh": 4})", "UserData.bomb: -5 is outside 0..9999; 0 is used",
       [&] { return user().bomb == 0 && user().refresh == 4; }},
      {"UserData", R"({"brush": 2147483647})", "UserData.brush: 2147483647 is outside 0..9999; 9999 is used",
       [&] { return user().brush == kMaxPropStock; }},
      {"UserData", R"({"guideStep": 999})", "UserData.guideStep: 999", [&] { return user().guideStep == kMaxGuideStep; }},
      {"UserData", R"({"guideStep": 0})", "UserData.guideStep: 0", [&] { return user().guideStep == 1; }},
      {"UserData", R"({"bestScore": -1})", "UserData.bestScore: -1", [&] { return user().bestScore == 0; }},
      {"UserData", R"({"bestLevel": 2000000})", "UserData.bestLevel", [&] { return user().bestLevel == kMaxLevel; }},
      {"UserData", R"({"onlineRedCount": {"key": "2026-12-23T00:00:00", "value": -3}})", "UserData.onlineRedCount.value",
       [&] { return user().onlineRedCount.value == 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.stored);
    Store().Save(c.key, c.stored);
    fwtest::LogCapture log;
    // Called for the loading alone. It must happen inside the log capture and before `mended`
    // looks at the records.
    UserDataManager::Instance();
    GameDataManager::Instance();
    EXPECT_TRUE(c.mended());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find(c.named), std::string::npos) << log.Lines()[0];
    Store().Delete(c.key);
    Relaunch();
  }
}

TEST_F(DataTest, ThePropStockAndTheBackendsBestScoreStayInTheirRanges) {
  UserData& user = UserDataManager::Instance().data;
  user.SetBomb(kMaxPropStock - 1);
  // 9998 plus 2147483647 does not fit in 32 bits. The sum has to be formed and limited without
  // wrapping, or the stock would turn negative instead of stopping at 9999.
  user.AddProp(PropType::BOMB, INT32_MAX);
  EXPECT_EQ(user.bomb, kMaxPropStock);
  user.SetRefresh(-5);
  EXPECT_EQ(user.refresh, 0);
  // A value from the backend is checked like a stored one. -40 is reported and the best score
  // stays 0.
  Gwnet::GwDataManager::Instance().data.maxLevel = -40;
  // Started after the prop changes above, so the one line counted below can come just from the
  // backend's score.
  fwtest::LogCapture log;
  Gwnet::GwHttpResponseEvent::onGetPlayerData.Raise(Json::object());
  EXPECT_EQ(user.bestScore, 0);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("UserData.bestScore: -40"), std::string::npos) << log.Lines()[0];
}

// ---- 9. the best-scores table ------------------------------------------------------------------

TEST_F(DataTest, TheBestScoresTableKeepsTheTenBestGamesBestFirstAndSurvivesARelaunch) {
  // A full table, best first. A score of 50 stays below its last entry, and 550 belongs between
  // 600 and 500, which pushes the 100 out.
  const std::vector<int> ten = {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100};
  struct Case {
    const char* what;
    std::vector<int> before;
    int add;
    bool changed;
    std::vector<int> after;
  };
  // `changed` is the expected return value of Add(): false means the table is as it was, because
  // the game had no points or did not reach the ten best.
  const std::vector<Case> cases = {
      {"the first game", {}, 500, true, {500}},
      {"a game without points is no line", {}, 0, false, {}},
      {"between two", {900, 100}, 500, true, {900, 500, 100}},
      {"a tie goes below the earlier game", {900, 500}, 500, true, {900, 500, 500}},
      {"below the ten best", ten, 50, false, ten},
      {"into a full table: the tenth goes", ten, 550, true, {1000, 900, 800, 700, 600, 550, 500, 400, 300, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BestScores table;
    // Filled directly and not through Add(), so `before` has to be in descending order already.
    for (int score : c.before) table.games.push_back({1, score, "2026-12-01"});
    EXPECT_EQ(table.Add({9, c.add, "2026-12-24"}), c.changed);
    std::vector<int> scores;
    for (const BestGame& g : table.games) scores.push_back(g.score);
    EXPECT_EQ(scores, c.after);
  }
  // Scores alone cannot show which of two equal games comes first. The levels differ here, so
  // level 9 at the end identifies the later game.
  BestScores tie;
  tie.games = {{1, 500, "2026-12-01"}};
  tie.Add({9, 500, "2026-12-24"});
  EXPECT_EQ(tie.games.back().level, 9) << "the later game of a tie is below";

  // Kept in the save store, dated by the time service.
  BestScoresManager::Instance().AddGame(3, 1200);
  // There is no Pause() before this, unlike in the tests of the other records: a game added to the
  // table has to reach the store without one.
  Relaunch();
  ASSERT_EQ(BestScoresManager::Instance().data.games.size(), 1u);
  const BestGame kept = BestScoresManager::Instance().data.games[0];
  EXPECT_EQ(kept.level, 3);
  EXPECT_EQ(kept.score, 1200);
  EXPECT_EQ(kept.date, BestScoresManager::Today());
  // Ten characters is the length of a date written like 2026-12-01, with no time of day behind it.
  EXPECT_EQ(kept.date.size(), 10u) << kept.date;
}

}  // namespace
