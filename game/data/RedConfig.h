#pragma once
// RedConfig: the cash-reward rules of the game configuration (read through the reward rules).
// Amounts are in fen, waits in seconds.
//   nuserRedSwitch, nuserRedAmount,   the new-user reward after the tutorial: offered or not, the
//   nuserTinyAmount                   amount with a video, the amount without one
//   startRedSwitch, startRedCd,       the start reward at a new game: offered or not, the wait
//   startRedMax,                      after one is taken, (carried, unread), its amount table
//   startRedAmountConfigs
//   onlineRedCd, onlineRedMax,        the timed online reward: the wait after one is taken, how
//   onlineRedAmountConfigs            many per calendar day, its amount table
//   levelRedSwitch,                   the level reward: offered or not, (carried, unread), the
//   levelRedDoubleSwitch,             levels after which it is offered, its amount table
//   levelRedPopupLevels,
//   levelRedAmountConfigs
#include <cstdint>
#include <vector>

#include "game/data/GameLimits.h"
#include "game/data/RedAmountConfig.h"

namespace NimboBlocks {

struct RedConfig {
  bool nuserRedSwitch = false;
  int32_t nuserRedAmount = 0;
  int32_t nuserTinyAmount = 0;
  bool startRedSwitch = false;
  int32_t startRedCd = 0;
  int32_t startRedMax = 0;
  std::vector<RedAmountConfig> startRedAmountConfigs;
  int32_t onlineRedCd = 0;
  int32_t onlineRedMax = 0;
  std::vector<RedAmountConfig> onlineRedAmountConfigs;
  bool levelRedSwitch = false;
  bool levelRedDoubleSwitch = false;
  std::vector<int32_t> levelRedPopupLevels;
  std::vector<RedAmountConfig> levelRedAmountConfigs;

  template <class V>
  void VisitFields(V& v) {
    v("nuserRedSwitch", nuserRedSwitch);
    v("nuserRedAmount", nuserRedAmount);
    v("nuserTinyAmount", nuserTinyAmount);
    v("startRedSwitch", startRedSwitch);
    v("startRedCd", startRedCd);
    v("startRedMax", startRedMax);
    v("startRedAmountConfigs", startRedAmountConfigs);
    v("onlineRedCd", onlineRedCd);
    v("onlineRedMax", onlineRedMax);
    v("onlineRedAmountConfigs", onlineRedAmountConfigs);
    v("levelRedSwitch", levelRedSwitch);
    v("levelRedDoubleSwitch", levelRedDoubleSwitch);
    v("levelRedPopupLevels", levelRedPopupLevels);
    v("levelRedAmountConfigs", levelRedAmountConfigs);
  }
  // Every member's range (RangeCheck, limits in GameLimits.h).
  template <class C>
  void CheckRanges(C& c) {
    c("nuserRedAmount", nuserRedAmount, 0, kMaxAmount);
    c("nuserTinyAmount", nuserTinyAmount, 0, kMaxAmount);
    c("startRedCd", startRedCd, 0, kMaxSeconds);
    c("startRedMax", startRedMax, 0, kMaxCount);
    c.Each("startRedAmountConfigs", startRedAmountConfigs);
    c("onlineRedCd", onlineRedCd, 0, kMaxSeconds);
    c("onlineRedMax", onlineRedMax, 0, kMaxCount);
    c.Each("onlineRedAmountConfigs", onlineRedAmountConfigs);
    c.EachValue("levelRedPopupLevels", levelRedPopupLevels, 1, kMaxLevel);
    c.Each("levelRedAmountConfigs", levelRedAmountConfigs);
  }
  bool operator==(const RedConfig&) const = default;
};

}  // namespace NimboBlocks
