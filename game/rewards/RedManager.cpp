/*
 * Answers whether a reward may be offered, how long its wait still runs and what it pays, from the
 * configuration, the player's timers and the clock. The validity tests build on the wait methods,
 * which share SecondsUntil; the amount methods pass their own table to one shared draw or maximum.
 * Nothing is cached, so two calls in a row can differ when the clock or the configuration moves.
 */
#include "game/rewards/RedManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/util/Random.h"
#include "framework/platform/PlatformDataHelper.h"
#include "framework/time/TimeManager.h"
#include "game/data/GameConfigManager.h"
#include "game/data/UserDataManager.h"
#include "game/rewards/RedAmountDraw.h"

namespace NimboBlocks {

const RedConfig& RedManager::Config() { return GameConfigManager::Instance().data.redConfig; }

// ---- switches ----

bool RedManager::IsNuserRedEnable() const { return Config().nuserRedSwitch; }

bool RedManager::IsLevelRedEnable() const { return Config().levelRedSwitch; }

bool RedManager::IsRedVersion() { return NimboFramework::PlatformDataHelper::IsRedVersion(); }

// ---- waits ----

int32_t RedManager::SecondsUntil(NimboFramework::DateTime end, NimboFramework::DateTime now) {
  const double seconds = std::trunc(NimboFramework::DateTime::SecondsBetween(now, end));
  // The clamp runs on the double, before the cast, because converting a value outside the int32_t
  // range is undefined. The range covers about 68 years either way, so a timer further off than
  // that is reported as the limit.
  if (seconds >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (seconds <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(seconds);
}

int32_t RedManager::StartRedCd() const {
  return SecondsUntil(UserDataManager::Instance().data.startRedCdEnd, NimboFramework::TimeManager::Now());
}

int32_t RedManager::OnlineRedCd() const {
  return SecondsUntil(UserDataManager::Instance().data.onlineRedCdEnd, NimboFramework::TimeManager::Now());
}

int32_t RedManager::GetOnlineRedCd() const { return std::max<int32_t>(0, OnlineRedCd()); }

bool RedManager::IsStartRedValid() const { return Config().startRedSwitch && StartRedCd() <= 0; }

bool RedManager::IsOnlineRedValid() const {
  // The cap is exclusive: with onlineRedMax at 3, counts 0 to 2 pass and 3 fails.
  return OnlineRedCd() <= 0 && UserDataManager::Instance().OnlineRedCount() < Config().onlineRedMax;
}

// ---- amounts ----

int32_t RedManager::GetRedAmount(const std::vector<RedAmountConfig>& configs) const {
  // Each call is a new draw from the shared generator, so a caller that both shows and credits an
  // amount must keep the result instead of asking twice.
  return RedAmountDraw(configs, engine::Random::Global());
}

int32_t RedManager::GetStartRedAmount() const { return GetRedAmount(Config().startRedAmountConfigs); }
int32_t RedManager::GetOnlineRedAmount() const { return GetRedAmount(Config().onlineRedAmountConfigs); }
int32_t RedManager::GetLevelRedAmount() const { return GetRedAmount(Config().levelRedAmountConfigs); }

int32_t RedManager::TableMax(const std::vector<RedAmountConfig>& configs) { return RedAmountMax(configs); }

int32_t RedManager::GetStartRedMax() const { return TableMax(Config().startRedAmountConfigs); }
int32_t RedManager::GetOnlineRedMax() const { return TableMax(Config().onlineRedAmountConfigs); }
int32_t RedManager::GetLevelRedMax() const { return TableMax(Config().levelRedAmountConfigs); }

// ---- offers ----

bool RedManager::IsPopupLevelRed(int level) const {
  const std::vector<int32_t>& levels = Config().levelRedPopupLevels;
  // An empty level list matches nothing, which turns the offer off even with the switch on.
  return IsLevelRedEnable() && std::find(levels.begin(), levels.end(), level) != levels.end();
}

bool RedManager::HasAmounts(const std::vector<RedAmountConfig>& configs) {
  // Only the weights are tested, not the amounts. One positive weight is enough, and an empty
  // table gives false.
  return std::any_of(configs.begin(), configs.end(), [](const RedAmountConfig& band) { return band.weight > 0; });
}

}  // namespace NimboBlocks
