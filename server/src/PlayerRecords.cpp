/*
 * Holds the SQL that several actions share for a player's balance, tier usage and ledger. The
 * queries run on the caller's connection and so belong to the transaction the caller has open. To
 * change a balance, a caller locks the row, works out the new value from what it read, and stores
 * it together with its ledger line.
 */
#include "PlayerRecords.h"

#include "ActionError.h"

namespace gwnet {

std::optional<PlayerRecords::Balance> PlayerRecords::LockBalance(SqlConnection& connection,
                                                                 int64_t playerId) {
  auto rows = connection.Query(
      std::string("SELECT totalcash, totalpay FROM players WHERE id = ?") + connection.ForUpdate(),
      {playerId});
  if (rows.empty()) {
    return std::nullopt;
  }
  return Balance{rows[0].Int(0), rows[0].Int(1)};
}

std::map<int64_t, PlayerRecords::TierUse> PlayerRecords::TierUsage(SqlConnection& connection,
                                                                   int64_t playerId) {
  // Usage is counted from the orders on each call instead of being kept in a counter, so refusing
  // an order frees its share of the tier without a further write.
  auto rows = connection.Query(std::string("SELECT degree, COUNT(*), COALESCE(SUM(cash), 0) FROM orders "
                                           "WHERE player_id = ? AND ") +
                                   kStandingOrder + " GROUP BY degree",
                               {playerId});
  std::map<int64_t, TierUse> usage;
  for (const auto& row : rows) {
    usage[row.Int(0)] = TierUse{row.Int(1), row.Int(2)};
  }
  return usage;
}

bool PlayerRecords::IsUsedUp(const WithdrawTier& tier, const TierUse& use) {
  // A limit of 0 or less is off. The amount test looks one withdrawal ahead: with a limit of 1000
  // and a tier of 300, 700 used still leaves room, 701 does not.
  bool countReached = tier.countLimit > 0 && use.count >= tier.countLimit;
  bool amountReached = tier.amountLimit > 0 && use.amount + tier.cash > tier.amountLimit;
  return countReached || amountReached;
}

void PlayerRecords::SetCash(SqlConnection& connection, int64_t playerId, int64_t oldCash,
                            int64_t newCash, const std::string& source, const std::string& at) {
  // An unchanged balance leaves no ledger line. The old value is taken from the caller, so it must
  // be the one read under lock, or the ledger would not match the row.
  if (oldCash == newCash) {
    return;
  }
  connection.Query("UPDATE players SET totalcash = ? WHERE id = ?", {newCash, playerId});
  connection.Query("INSERT INTO ledger (player_id, old_value, new_value, source, at) VALUES (?, ?, ?, ?, ?)",
                   {playerId, oldCash, newCash, source, at});
}

std::optional<std::string> PlayerRecords::LastChangeBy(SqlConnection& connection, int64_t playerId,
                                                       const std::string& prefix) {
  auto rows = connection.Query("SELECT source FROM ledger WHERE player_id = ? ORDER BY id DESC LIMIT 1", {playerId});
  // rfind from position 0 can match only at the very start. Just the latest line is examined, so a
  // withdrawal followed by another change gives nothing.
  if (rows.empty() || rows[0].Text(0).rfind(prefix, 0) != 0) {
    return std::nullopt;
  }
  return rows[0].Text(0);
}

void PlayerRecords::UnknownPlayer(int64_t playerId) {
  throw ActionError(kUnknownPlayer, "unknown player " + std::to_string(playerId) + "; log in first");
}

}  // namespace gwnet
