#include "game/data/GameConfigManager.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "backend/GwHttpResponseEvent.h"
#include "engine/json/Json.h"
#include "engine/util/Log.h"
#include "framework/platform/TrackManager.h"
#include "game/data/GameConfigDefault.h"
#include "game/data/RangeCheck.h"

namespace NimboBlocks {

GameConfig GameConfigManager::Default() { return GameConfigDefault::Instance().CloneData(); }

void GameConfigManager::OnReceiveRemoteConfig(const engine::Json& jsonObject) {
  // 1. A new record from its constructor, then the members by field name.
  GameConfig received;
  std::string error;
  // 2. Refused as a whole: the current configuration stays.
  if (!engine::FromJson(jsonObject, received, &error) || !InRange(received, error)) {
    engine::LogWarn("GameConfig: the remote configuration was refused (" + error +
                    "); the current configuration (version " + data.version +
                    ") is kept. Fix the configuration on the backend; it is asked for again at the next start");
    return;
  }
  // 3. The new version as an analytics user property.
  NimboFramework::TrackManager::Instance().UserSet(engine::Json{{"config_version", received.version}});
  // 4. Replaced as a whole, nothing merged.
  data = std::move(received);
  // 5.
  data.DataChanged();
}

bool GameConfigManager::InRange(GameConfig& config, std::string& reason) {
  RangeCheck check("GameConfig", RangeCheck::Mode::REFUSE);
  config.CheckRanges(check);
  if (!check.Refused()) return true;
  reason = check.Reason();
  return false;
}

bool GameConfigManager::CheckStored(GameConfig& record, std::string& reason) { return InRange(record, reason); }

LevelConfig GameConfigManager::GetLevelConfig(int levelId) const { return LevelConfigOf(data, levelId); }

LevelConfig GameConfigManager::LevelConfigOf(const GameConfig& config, int levelId) {
  const std::vector<LevelConfig>& levels = config.levelConfigs;
  // 1. No table: zeros.
  if (levels.empty()) {
    LevelConfig zeros;
    zeros.levelId = levelId;
    return zeros;
  }
  // 2. The highest configured level.
  int maxLevel = levels.front().levelId;
  for (const LevelConfig& level : levels) maxLevel = std::max(maxLevel, level.levelId);
  // 3. The first entry of the level, else the first entry of the highest one.
  const LevelConfig* chosen = nullptr;
  for (const LevelConfig& level : levels)
    if (level.levelId == levelId) {
      chosen = &level;
      break;
    }
  if (chosen == nullptr)
    for (const LevelConfig& level : levels)
      if (level.levelId == maxLevel) {
        chosen = &level;
        break;
      }
  // 4. A copy with the level asked for.
  LevelConfig copy = chosen->Clone();
  copy.levelId = levelId;
  return copy;
}

void GameConfigManager::OnEnable() {
  Gwnet::GwHttpResponseEvent::onGetGameConfig.Add(this, &GameConfigManager::OnReceiveRemoteConfig);
}

void GameConfigManager::OnDisable() {
  Gwnet::GwHttpResponseEvent::onGetGameConfig.Remove(this, &GameConfigManager::OnReceiveRemoteConfig);
}

}  // namespace NimboBlocks
