#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "ServerSettings.h"
#include "SqlConnection.h"

namespace gwnet {

// Statements several actions share: the player's balance row, the tier usage derived from the
// orders, and the ledger of balance changes.
class PlayerRecords {
public:
  struct Balance {
    int64_t totalCash = 0;
    int64_t totalPay = 0;
  };
  struct TierUse {
    int64_t count = 0;   // orders that still stand (not refused)
    int64_t amount = 0;  // their cash, in fen
  };

  // Orders in these states were refused and their cash went back to the balance.
  static constexpr const char* kStandingOrder = "status NOT IN (2, 6)";

  // The balance, locked for the rest of a write transaction; nothing for an unknown player.
  static std::optional<Balance> LockBalance(SqlConnection& connection, int64_t playerId);

  static std::map<int64_t, TierUse> TierUsage(SqlConnection& connection, int64_t playerId);

  // A tier is used up when one more withdrawal of it would pass its count or amount limit.
  static bool IsUsedUp(const WithdrawTier& tier, const TierUse& use);

  // Sets the balance and records the change (old value, new value, source) in the ledger.
  static void SetCash(SqlConnection& connection, int64_t playerId, int64_t oldCash, int64_t newCash,
                      const std::string& source, const std::string& at);

  // The source of the player's latest ledger line, when it begins with `prefix`.
  static std::optional<std::string> LastChangeBy(SqlConnection& connection, int64_t playerId,
                                                 const std::string& prefix);

  // Refuses with kUnknownPlayer.
  [[noreturn]] static void UnknownPlayer(int64_t playerId);
};

}  // namespace gwnet
