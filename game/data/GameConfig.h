#pragma once
// GameConfig: every tunable rule of the game in one persistent record, stored under the data
// name "GameConfig". Its field names are also the member names of the remote configuration the
// backend sends at every start (GameConfigManager::OnReceiveRemoteConfig).
//   version                shown by the login screen, sent to analytics as "config_version"
//   openComment            the review prompt may open after a passed level
//   adCtrl                 interstitial switches
//   propConfig             prop caps and video grants
//   commentReward          props granted for going to review the game
//   redConfig              cash-reward rules
//   levelSettlementConfig  level-end bonus (1000, 100, 2000 when built)
//   levelConfigs           per-level settings, in any order; read through GetLevelConfig
//   withdrawRule           the withdrawal rules shown by the rule popup
#include <string>
#include <vector>

#include "framework/data/DataBase.h"
#include "game/data/AdCtrl.h"
#include "game/data/CommentReward.h"
#include "game/data/GameLimits.h"
#include "game/data/LevelConfig.h"
#include "game/data/LevelSettlementConfig.h"
#include "game/data/PropConfig.h"
#include "game/data/RedConfig.h"

namespace NimboBlocks {

struct GameConfig : NimboFramework::DataBase {
  std::string version = "0.0.0";
  bool openComment = false;
  AdCtrl adCtrl;
  PropConfig propConfig;
  CommentReward commentReward;
  RedConfig redConfig;
  LevelSettlementConfig levelSettlementConfig;
  std::vector<LevelConfig> levelConfigs;
  std::string withdrawRule;

  template <class V>
  void VisitFields(V& v) {
    v("version", version);
    v("openComment", openComment);
    v("adCtrl", adCtrl);
    v("propConfig", propConfig);
    v("commentReward", commentReward);
    v("redConfig", redConfig);
    v("levelSettlementConfig", levelSettlementConfig);
    v("levelConfigs", levelConfigs);
    v("withdrawRule", withdrawRule);
  }
  // Every member's range (RangeCheck, limits in GameLimits.h).
  template <class C>
  void CheckRanges(C& c) {
    c.Nested("propConfig", propConfig);
    c.Nested("commentReward", commentReward);
    c.Nested("redConfig", redConfig);
    c.Nested("levelSettlementConfig", levelSettlementConfig);
    c.Require("levelConfigs", !levelConfigs.empty(), "the level table is empty; at least one level is needed");
    c.Each("levelConfigs", levelConfigs);
  }
  bool operator==(const GameConfig&) const = default;
};

}  // namespace NimboBlocks
