#pragma once
// RedManager: the one place that decides whether a cash reward (a red packet) is available, how
// long the player must wait for it, and how much it pays. It keeps nothing between calls: every
// answer reads the game configuration's redConfig, the player's reward timers and per-day count
// (UserData) and the time service's clock afresh, so a remote configuration received later
// changes the next answer at once.
//
// Index: switches · waits · amounts · offers
//
// Amounts are whole fen; waits are whole seconds, measured from TimeManager::Now() to the timer
// field and truncated towards zero (so less than a second left already counts as 0, and a timer
// never set gives a large negative wait). The timers themselves are written by the popups from
// the device clock when a reward is taken.
//
// The offers are made only in the red-packet edition (IsRedVersion, the platform flag
// "kIsRedVersion"); the popups and the display ask it before they offer anything.
#include <cstdint>
#include <vector>

#include "framework/core/Singleton.h"
#include "framework/time/DateTime.h"
#include "game/data/RedAmountConfig.h"

namespace NimboBlocks {

struct RedConfig;

class RedManager : public NimboFramework::Singleton<RedManager> {
 public:
  // ---- switches ----
  bool IsNuserRedEnable() const;
  bool IsLevelRedEnable() const;
  // The platform data's flag: the cash-reward interface is shown and offered at all.
  static bool IsRedVersion();

  // ---- waits ----
  // Seconds until startRedCdEnd / onlineRedCdEnd; 0 or negative once it has passed.
  int32_t StartRedCd() const;
  int32_t OnlineRedCd() const;
  // OnlineRedCd, never below 0.
  int32_t GetOnlineRedCd() const;
  // The start reward's switch is on and its wait has passed.
  bool IsStartRedValid() const;
  // The online wait has passed and fewer than onlineRedMax were taken today (no switch).
  bool IsOnlineRedValid() const;
  // Whole seconds from `now` to `end`, truncated towards zero, clamped to the 32-bit range.
  static int32_t SecondsUntil(NimboFramework::DateTime end, NimboFramework::DateTime now);

  // ---- amounts ----
  // One weighted amount from a table: a band with the chance weight / total, then a uniform
  // amount from its min to its max; 0 for an empty table or one whose weights add up to 0.
  int32_t GetRedAmount(const std::vector<RedAmountConfig>& configs) const;
  int32_t GetStartRedAmount() const;
  int32_t GetOnlineRedAmount() const;
  int32_t GetLevelRedAmount() const;
  // The most the table can pay (RedAmountMax: the largest max among its bands; 0 for none).
  int32_t GetStartRedMax() const;
  int32_t GetOnlineRedMax() const;
  int32_t GetLevelRedMax() const;
  static int32_t TableMax(const std::vector<RedAmountConfig>& configs);

  // ---- offers ----
  // The level reward is on and `level` is one of levelRedPopupLevels.
  bool IsPopupLevelRed(int level) const;
  // Whether a reward with this table can be offered at all: an empty table (or one whose
  // weights are all 0) pays nothing, so its popup is not opened.
  static bool HasAmounts(const std::vector<RedAmountConfig>& configs);

 private:
  static const RedConfig& Config();
};

}  // namespace NimboBlocks
