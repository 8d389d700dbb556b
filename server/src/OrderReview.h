#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "ServerSettings.h"
#include "SqlDatabase.h"

namespace gwnet {

// The operator's side of withdrawals: list orders, move an order through its states, show an
// order's history and a player's ledger. Status codes:
//   0 under review, 1 review passed, 2 review failed, 3 paying, 4 paid, 5 payment failed,
//   6 no real-name verification.
// Moves to 2 or 6 refuse the order for good: its cash goes back to the player's balance (and
// out of the total withdrawn), recorded in the ledger.
class OrderReview {
public:
  OrderReview(SqlDatabase& db, const ServerSettings& settings) : _db(db), _settings(settings) {}

  // The status a command moves to ("approve" -> 1, ...); nothing for an unknown command.
  static std::optional<int> TargetOf(const std::string& command);
  static const char* CommandOf(int to);  // 1 -> "approve", ...
  static bool IsAllowed(int from, int to);
  static const char* StatusText(int status);

  std::string List(std::optional<int64_t> status);
  // Throws ActionError(kRefused) for an unknown order or a move that is not allowed. The move is
  // recorded with `by` (the operator) in operator_actions, in the same transaction.
  std::string Move(int64_t orderId, int to, int64_t now, const std::string& by);
  std::string History(int64_t orderId);
  std::string Ledger(int64_t playerId);

private:
  SqlDatabase& _db;
  const ServerSettings& _settings;
};

}  // namespace gwnet
