// The shipped defaults assets (assets/settings/GameConfigDefault.json, UserDataDefault.json): they
// read into their records without a refusal, every member they set is a field of the record (a
// misspelt member would be ignored silently and leave a zero), and the values make a playable
// first run: a level table that ramps from 3 to 5 colours with a non-decreasing difficulty, prop
// caps, reward tables and a withdrawal rule text.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/json/Json.h"
#include "framework/FrameworkTestSupport.h"
#include "framework/core/SettingsAsset.h"
#include "game/data/GameConfig.h"
#include "game/data/GameConfigManager.h"
#include "game/data/UserData.h"

using namespace NimboBlocks;
using NimboFramework::SettingsAsset;

namespace {

// Every member of `authored`, at any depth, is also a member of `written` (the record as written
// back), so that none of them is ignored when reading.
void ExpectEveryMemberIsAField(const engine::Json& authored, const engine::Json& written, const std::string& path) {
  if (authored.is_object()) {
    ASSERT_TRUE(written.is_object()) << path;
    for (auto it = authored.begin(); it != authored.end(); ++it) {
      std::string member = path.empty() ? it.key() : path + "." + it.key();
      ASSERT_TRUE(written.contains(it.key())) << member << " is not a field of the record";
      ExpectEveryMemberIsAField(it.value(), written.at(it.key()), member);
    }
  } else if (authored.is_array()) {
    ASSERT_TRUE(written.is_array()) << path;
    ASSERT_EQ(authored.size(), written.size()) << path;
    for (size_t i = 0; i < authored.size(); ++i)
      ExpectEveryMemberIsAField(authored[i], written[i], path + "[" + std::to_string(i) + "]");
  }
}

template <class R>
R LoadShipped(const std::string& name) {
  engine::Assets::SetSettingsDir("");  // the application's own assets
  fwtest::LogCapture log;
  R record;
  EXPECT_EQ(SettingsAsset::Load(name, record), SettingsAsset::Result::Loaded) << name;
  EXPECT_TRUE(log.Lines().empty()) << name << ": " << (log.Lines().empty() ? "" : log.Lines()[0]);
  std::optional<std::string> text = engine::Assets::ReadSettings(name);
  EXPECT_TRUE(text.has_value());
  if (text) {
    std::optional<engine::Json> authored = engine::ParseJson(*text);
    EXPECT_TRUE(authored.has_value());
    if (authored) ExpectEveryMemberIsAField(*authored, engine::ToJson(record), "");
  }
  return record;
}

void ExpectPlayableTable(const char* name, const std::vector<RedAmountConfig>& table) {
  SCOPED_TRACE(name);
  ASSERT_FALSE(table.empty());
  int total = 0;
  for (const RedAmountConfig& band : table) {
    EXPECT_GT(band.min, 0);
    EXPECT_LE(band.min, band.max);
    EXPECT_GT(band.weight, 0);
    total += band.weight;
  }
  EXPECT_GT(total, 0);
  // The common band comes first and pays least.
  EXPECT_GE(table.front().weight, table.back().weight);
  EXPECT_LE(table.front().max, table.back().max);
}

int MaxOf(const std::vector<RedAmountConfig>& table) {
  int most = 0;
  for (const RedAmountConfig& band : table) most = std::max(most, band.max);
  return most;
}

TEST(DataContentTest, TheShippedAndTheReferenceBackendsConfigurationsAreInTheGamesRanges) {
  // The game refuses a configuration with a value out of range: neither its own defaults nor
  // what the reference backend serves may be refused.
  GameConfig shipped = LoadShipped<GameConfig>("GameConfigDefault");
  std::string reason;
  EXPECT_TRUE(GameConfigManager::InRange(shipped, reason)) << reason;
  const std::string served = std::string(NIMBO_SOURCE_ASSETS) + "/../server/config/game-config.json";
  std::ifstream in(served);
  ASSERT_TRUE(in) << served;
  GameConfig backend;
  ASSERT_TRUE(engine::FromJsonText(std::string(std::istreambuf_iterator<char>(in), {}), backend, &reason)) << reason;
  EXPECT_TRUE(GameConfigManager::InRange(backend, reason)) << reason;
}

TEST(DataContentTest, TheShippedGameConfigurationIsCompleteAndItsLevelsRamp) {
  GameConfig config = LoadShipped<GameConfig>("GameConfigDefault");
  EXPECT_FALSE(config.version.empty());
  EXPECT_NE(config.version, GameConfig{}.version);

  // Levels 1, 2, 3, ... without gaps; 3 colours at first, 5 at the end, never fewer colours or an
  // easier board than the level before; targets from the default formula (0) or rising.
  const std::vector<LevelConfig>& levels = config.levelConfigs;
  ASSERT_GE(levels.size(), 20u);
  for (size_t i = 0; i < levels.size(); ++i) {
    SCOPED_TRACE(levels[i].levelId);
    EXPECT_EQ(levels[i].levelId, static_cast<int>(i) + 1);
    EXPECT_GE(levels[i].maxColor, 3);
    EXPECT_LE(levels[i].maxColor, 5);
    EXPECT_GE(levels[i].difficulty, 0.f);
    EXPECT_LT(levels[i].difficulty, 1.f);  // 1 would give a board without any group
    EXPECT_GE(levels[i].targetScore, 0);
    if (i == 0) continue;
    EXPECT_GE(levels[i].maxColor, levels[i - 1].maxColor);
    EXPECT_GE(levels[i].difficulty, levels[i - 1].difficulty);
    if (levels[i].targetScore != 0) {
      EXPECT_GT(levels[i].targetScore, levels[i - 1].targetScore);
    }
  }
  EXPECT_EQ(levels.front().maxColor, 3);
  EXPECT_EQ(levels.back().maxColor, 5);
  EXPECT_LE(levels.front().difficulty, 0.2f);
  EXPECT_GE(levels.back().difficulty, 0.85f);
  // Levels beyond the table repeat the last entry, target included: a fixed cumulative target
  // there would be reached already and pass every later level, so the last entry uses the formula.
  EXPECT_EQ(levels.back().targetScore, 0);

  // Props: every cap allows a use, the caps of one prop fit under the overall one, videos grant.
  const PropConfig& props = config.propConfig;
  for (int cap : {props.refreshUseMax, props.bombUseMax, props.brushUseMax}) {
    EXPECT_GT(cap, 0);
    EXPECT_LE(cap, props.propUseMax);
  }
  EXPECT_GT(props.videoRefreshNum, 0);
  EXPECT_GT(props.videoBombNum, 0);
  EXPECT_GT(props.videoBrushNum, 0);
  EXPECT_GT(props.videoPropMax, 0);
  EXPECT_GT(config.commentReward.refreshNum + config.commentReward.bombNum + config.commentReward.brushNum, 0);

  // Rewards: the new-user reward pays most, more with a video; each table is weighted bands.
  const RedConfig& red = config.redConfig;
  EXPECT_TRUE(red.nuserRedSwitch);
  EXPECT_GT(red.nuserTinyAmount, 0);
  EXPECT_GT(red.nuserRedAmount, red.nuserTinyAmount);
  ExpectPlayableTable("start", red.startRedAmountConfigs);
  ExpectPlayableTable("online", red.onlineRedAmountConfigs);
  ExpectPlayableTable("level", red.levelRedAmountConfigs);
  for (int most : {MaxOf(red.startRedAmountConfigs), MaxOf(red.onlineRedAmountConfigs),
                   MaxOf(red.levelRedAmountConfigs)})
    EXPECT_LT(most, red.nuserRedAmount);
  EXPECT_GT(red.startRedCd, 0);
  EXPECT_GT(red.onlineRedCd, 0);
  EXPECT_GT(red.onlineRedMax, 0);
  ASSERT_FALSE(red.levelRedPopupLevels.empty());
  for (size_t i = 0; i < red.levelRedPopupLevels.size(); ++i) {
    EXPECT_GE(red.levelRedPopupLevels[i], 1);
    if (i > 0) {
      EXPECT_GT(red.levelRedPopupLevels[i], red.levelRedPopupLevels[i - 1]);
    }
  }

  // The level-end bonus and the rule text.
  EXPECT_GT(config.levelSettlementConfig.perfectReward, config.levelSettlementConfig.rewardMax);
  EXPECT_GT(config.levelSettlementConfig.unitScore, 0);
  EXPECT_NE(config.withdrawRule.find("提现"), std::string::npos);
}

TEST(DataContentTest, TheShippedUserDefaultsGiveAStartingStockAndAFreshTutorial) {
  UserData user = LoadShipped<UserData>("UserDataDefault");
  EXPECT_GT(user.Refresh(), 0);
  EXPECT_GT(user.Bomb(), 0);
  EXPECT_GT(user.Brush(), 0);
  EXPECT_FALSE(user.isFinishTutorial);
  EXPECT_EQ(user.guideStep, 1);
  EXPECT_EQ(user.bestScore, 0);
  EXPECT_EQ(user.bestLevel, 0);
  EXPECT_FALSE(user.isComment);
}

}  // namespace
