#include "game/rewards/RedManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/util/Random.h"
#include "framework/platform/PlatformDataHelper.h"
#include "framework/time/TimeManager.h"
#include "game/data/GameConfigManager.h"
#include "game/data/UserDataManager.h"

namespace NimboBlocks {

namespace {

// TEMPORARY CALL SITE: the weighted draw is written once, as the pure function RedAmountDraw of
// this folder; until it is on main this is the same steps, and it goes when RedAmountDraw lands.
//   1. total = the sum of the weights; 2. r uniform in 1..total; 3. the first band with
//   s < r <= s + weight, s the running sum; 4. uniform in min..max; 5. no band: 0.
int32_t TemporaryRedAmountDraw(const std::vector<RedAmountConfig>& configs, engine::Random& random) {
  int64_t total = 0;
  for (const RedAmountConfig& band : configs) total += std::max<int32_t>(band.weight, 0);
  if (total <= 0 || total > std::numeric_limits<int32_t>::max()) return 0;
  const int64_t r = 1 + random.Range(0, static_cast<int>(total));
  int64_t s = 0;
  for (const RedAmountConfig& band : configs) {
    const int64_t weight = std::max<int32_t>(band.weight, 0);
    if (s < r && r <= s + weight) {
      const int32_t low = std::min(band.min, band.max), high = std::max(band.min, band.max);
      if (high == std::numeric_limits<int32_t>::max()) return high;
      return random.Range(low, high + 1);
    }
    s += weight;
  }
  return 0;
}

}  // namespace

const RedConfig& RedManager::Config() { return GameConfigManager::Instance()->data.redConfig; }

// ---- switches ----

bool RedManager::IsNuserRedEnable() const { return Config().nuserRedSwitch; }

bool RedManager::IsLevelRedEnable() const { return Config().levelRedSwitch; }

bool RedManager::IsRedVersion() { return NimboFramework::PlatformDataHelper::IsRedVersion(); }

// ---- waits ----

int32_t RedManager::SecondsUntil(NimboFramework::DateTime end, NimboFramework::DateTime now) {
  const double seconds = std::trunc(NimboFramework::DateTime::SecondsBetween(now, end));
  if (seconds >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (seconds <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(seconds);
}

int32_t RedManager::StartRedCd() const {
  return SecondsUntil(UserDataManager::Instance()->data.startRedCdEnd, NimboFramework::TimeManager::Now());
}

int32_t RedManager::OnlineRedCd() const {
  return SecondsUntil(UserDataManager::Instance()->data.onlineRedCdEnd, NimboFramework::TimeManager::Now());
}

int32_t RedManager::GetOnlineRedCd() const { return std::max<int32_t>(0, OnlineRedCd()); }

bool RedManager::IsStartRedValid() const { return Config().startRedSwitch && StartRedCd() <= 0; }

bool RedManager::IsOnlineRedValid() const {
  return OnlineRedCd() <= 0 && UserDataManager::Instance()->OnlineRedCount() < Config().onlineRedMax;
}

// ---- amounts ----

int32_t RedManager::GetRedAmount(const std::vector<RedAmountConfig>& configs) const {
  return TemporaryRedAmountDraw(configs, engine::Random::Global());
}

int32_t RedManager::GetStartRedAmount() const { return GetRedAmount(Config().startRedAmountConfigs); }
int32_t RedManager::GetOnlineRedAmount() const { return GetRedAmount(Config().onlineRedAmountConfigs); }
int32_t RedManager::GetLevelRedAmount() const { return GetRedAmount(Config().levelRedAmountConfigs); }

int32_t RedManager::TableMax(const std::vector<RedAmountConfig>& configs) {
  if (configs.empty()) return 0;
  int32_t most = configs.front().max;
  for (const RedAmountConfig& band : configs) most = std::max(most, band.max);
  return most;
}

int32_t RedManager::GetStartRedMax() const { return TableMax(Config().startRedAmountConfigs); }
int32_t RedManager::GetOnlineRedMax() const { return TableMax(Config().onlineRedAmountConfigs); }
int32_t RedManager::GetLevelRedMax() const { return TableMax(Config().levelRedAmountConfigs); }

// ---- offers ----

bool RedManager::IsPopupLevelRed(int level) const {
  const std::vector<int32_t>& levels = Config().levelRedPopupLevels;
  return IsLevelRedEnable() && std::find(levels.begin(), levels.end(), level) != levels.end();
}

bool RedManager::HasAmounts(const std::vector<RedAmountConfig>& configs) {
  return std::any_of(configs.begin(), configs.end(), [](const RedAmountConfig& band) { return band.weight > 0; });
}

}  // namespace NimboBlocks
