#pragma once
// GwDataHelper: the parsers that turn the backend's answers into records. Integer members that
// are missing (or not integers) read as 0, text members as empty; a value of the wrong shape
// (an array where an object belongs) gives an empty result.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "backend/GwRankData.h"
#include "backend/GwRankRewardData.h"
#include "backend/GwRankWithdrawConfig.h"
#include "backend/GwRankWithdrawRecord.h"
#include "backend/GwWithdrawConfig.h"
#include "backend/GwWithdrawRecord.h"
#include "engine/json/JsonFwd.h"

namespace Gwnet {

class GwDataHelper {
 public:
  // One tier per member, in member order; the member name is the tier's id.
  static std::vector<GwWithdrawConfig> MakeWithdrawConfigs(const engine::Json& obj);
  static std::vector<GwWithdrawRecord> MakeWithdrawRecords(const engine::Json& array);
  // None for an absent (null) object.
  static std::optional<GwRankData> MakeRankData(const engine::Json& obj);
  // MakeRankData of the answer's `mine`.
  static std::optional<GwRankData> MakeMyRankData(const engine::Json& answer);
  // One entry per element of the answer's `data` array.
  static std::vector<GwRankData> MakeRankDatas(const engine::Json& answer);
  // One list per member (a rank name), one band per element of its array.
  static std::map<std::string, std::vector<GwRankWithdrawConfig>> MakeRankWithdrawConfigs(const engine::Json& obj);
  static std::vector<GwRankWithdrawRecord> MakeRankWithdrawRecords(const engine::Json& array);
  static std::vector<GwRankRewardData> MakeRankRewardDatas(const engine::Json& array);
  // `late` -> "kNativePress" (integer), `realname` -> "kRealName" (integer), `adid` -> "kAdConfig"
  // (its JSON text), each handed to the plugin with PlatformManager::SetData.
  static void HandleCustomData(const engine::Json& obj);
};

}  // namespace Gwnet
