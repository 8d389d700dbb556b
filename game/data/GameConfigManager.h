#pragma once
// GameConfigManager: owns the game configuration (GameConfig, stored as "GameConfig").
//
// First run: the record is a copy of the GameConfigDefault settings asset. It is saved at every
// pause and quit, so a later run starts from the last configuration received. While enabled the
// manager takes every remote configuration the backend sends (onGetGameConfig) and replaces the
// record with it as a whole. Other code reads GameConfigManager::Instance().data, and levels
// through GetLevelConfig.
//
// A remote configuration is taken all or nothing: when it is not a JSON object, or one of its
// members (at any depth) has the wrong JSON type ("levelConfigs[3].maxColor: expected an integer,
// got the string \"5\""), the whole configuration is refused, the current one stays, and one
// warning line says why. Keeping the members that did read would mix two configurations (a
// level table from one version with reward amounts from another) that were never meant to go
// together; a refused one is simply asked for again at the next start.
#include <string>

#include "engine/json/JsonFwd.h"
#include "framework/data/DataSingleton.h"
#include "game/data/GameConfig.h"
#include "game/data/LevelConfig.h"

namespace NimboBlocks {

class GameConfigManager : public NimboFramework::DataSingleton<GameConfigManager, GameConfig> {
 public:
  // A copy of the GameConfigDefault asset's record.
  GameConfig Default() override;

  // Takes a remote configuration (the configuration answer's `gameConfig` object):
  //   1. reads it into a new GameConfig built with its constructor: members by field name,
  //      unknown members ignored, missing fields keep the constructor's values;
  //   2. refused when a member has the wrong type or a value out of its range (an empty level
  //      table among them), with one log line naming the member: nothing changes;
  //   3. sends the analytics user property "config_version" with the new version;
  //   4. replaces `data` with the new record as a whole;
  //   5. raises DataChanged on it.
  void OnReceiveRemoteConfig(const engine::Json& jsonObject);

  // A new LevelConfig for `levelId`: a copy of the first entry with that levelId; beyond the
  // table, a copy of the first entry of the highest configured level; always with `levelId` set
  // to the one asked for. An empty table gives zeros (the default target, no colours,
  // difficulty 0).
  LevelConfig GetLevelConfig(int levelId) const;
  // The same lookup on any configuration record (the balance simulator reads a file's).
  static LevelConfig LevelConfigOf(const GameConfig& config, int levelId);

  // Whether every value of `config` is in its range (GameConfig::CheckRanges); otherwise false and
  // `reason` names the first member outside ("levelConfigs[0].maxColor: 1 is outside 2..99").
  static bool InRange(GameConfig& config, std::string& reason);

 protected:
  // A stored configuration with a value out of range is unreadable: the defaults are used and
  // the stored copy is kept aside.
  bool CheckStored(GameConfig& record, std::string& reason) override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace NimboBlocks
