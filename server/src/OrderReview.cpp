/*
 * Moves withdrawal orders through their states for an operator and prints orders, their history
 * and player ledgers as tab-separated text. A move reads the status under lock, checks it against
 * a table of allowed steps, then writes the new status, an event, an operator action and, for a
 * refusal, the refund, all in one transaction. The lookups between command words, codes and texts
 * share one numbering from 0 to 6, so a new state has to be added to each of them.
 */
#include "OrderReview.h"

#include <cstdio>

#include "ActionError.h"
#include "Calendar.h"
#include "PlayerRecords.h"

namespace gwnet {

namespace {

// Formats into a fixed buffer, and snprintf cuts longer text instead of writing past the end. The
// values go through C varargs, so callers cast 64-bit integers to long long for %lld and pass
// c_str() rather than a std::string.
std::string Line(const char* format, auto... values) {
  char text[512];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

}  // namespace

std::optional<int> OrderReview::TargetOf(const std::string& command) {
  if (command == "approve") return 1;
  if (command == "reject") return 2;
  if (command == "paying") return 3;
  if (command == "paid") return 4;
  if (command == "failed") return 5;
  if (command == "norealname") return 6;
  return std::nullopt;
}

// The inverse of TargetOf. No command leads to status 0, so the empty first slot only keeps the
// index equal to the code.
const char* OrderReview::CommandOf(int to) {
  static const char* commands[] = {"", "approve", "reject", "paying", "paid", "failed", "norealname"};
  return (to >= 1 && to <= 6) ? commands[to] : "";
}

// Statuses 2, 4 and 6 are not accepted as a starting point anywhere, so an order that reaches one
// of them stays there. This also keeps the refund in Move from happening twice: a second reject
// finds from == 2 and is refused. An order in 3 must first fail before it can be refused, as in 0
// -> 1 -> 3 -> 5 -> 2.
bool OrderReview::IsAllowed(int from, int to) {
  switch (to) {
    case 1: return from == 0;                              // review passed
    case 2: return from == 0 || from == 1 || from == 5;    // review failed: refund
    case 3: return from == 1 || from == 5;                 // paying (again after a failure)
    case 4: return from == 3;                              // paid
    case 5: return from == 3;                              // payment failed
    case 6: return from == 0 || from == 1 || from == 5;    // no real-name verification: refund
    default: return false;
  }
}

const char* OrderReview::StatusText(int status) {
  static const char* texts[] = {"审核中", "人工审核通过", "人工审核失败", "支付中", "支付完成", "支付失败", "未实名"};
  return (status >= 0 && status <= 6) ? texts[status] : "";
}

std::string OrderReview::List(std::optional<int64_t> status) {
  SqlRows rows;
  _db.Run([&](SqlConnection& connection) {
    const std::string select = "SELECT id, player_id, degree, cash, status, insert_time, updated_at, openid FROM orders";
    rows = status ? connection.Query(select + " WHERE status = ? ORDER BY id", {*status})
                  : connection.Query(select + " ORDER BY id", {});
  });
  std::string out = "orderid\tplayer\tdegree\tcash\tstatus\tinsertTime\tupdated\topenid\n";
  for (const auto& row : rows) {
    out += Line("%lld\t%lld\t%lld\t%lld\t%lld %s\t%s\t%s\t%s\n", (long long)row.Int(0), (long long)row.Int(1),
                (long long)row.Int(2), (long long)row.Int(3), (long long)row.Int(4),
                StatusText(static_cast<int>(row.Int(4))), row.Text(5).c_str(), row.Text(6).c_str(),
                row.Text(7).c_str());
  }
  return out;
}

std::string OrderReview::Move(int64_t orderId, int to, int64_t now, const std::string& by) {
  std::string at = Calendar::FormatDateTime(now, _settings.utcOffsetSeconds);
  int from = -1;
  _db.Transact(TxKind::Write, [&](SqlConnection& connection) {
    // 1. lock the player before the order, the order withdrawals take them in
    auto owner = connection.Query("SELECT player_id FROM orders WHERE id = ?", {orderId});
    if (owner.empty()) {
      throw ActionError(kRefused, "no order " + std::to_string(orderId));
    }
    int64_t playerId = owner[0].Int(0);
    auto balance = PlayerRecords::LockBalance(connection, playerId);
    // The first read only finds whose order this is. Status and cash are read here, once the
    // player is locked, so that the check and the refund work on current values and not on what
    // stood there before the lock.
    auto order = connection.Query(std::string("SELECT status, cash FROM orders WHERE id = ?") + connection.ForUpdate(),
                                  {orderId});
    from = static_cast<int>(order.at(0).Int(0));
    int64_t cash = order[0].Int(1);
    if (!IsAllowed(from, to)) {
      throw ActionError(kRefused, Line("order %lld is %d %s; it cannot move to %d %s", (long long)orderId, from,
                                       StatusText(from), to, StatusText(to)));
    }
    // 2. the move, with its time
    connection.Query("UPDATE orders SET status = ?, updated_at = ? WHERE id = ?", {int64_t(to), at, orderId});
    connection.Query("INSERT INTO order_events (order_id, old_status, new_status, at) VALUES (?, ?, ?, ?)",
                     {orderId, int64_t(from), int64_t(to), at});
    connection.Query("INSERT INTO operator_actions (at, operator, subject, detail) VALUES (?, ?, ?, ?)",
                     {at, by, "order " + std::to_string(orderId),
                      Line("%s: %d %s -> %d %s", CommandOf(to), from, StatusText(from), to, StatusText(to))});
    // 3. a refused order gives its cash back
    if (to == 2 || to == 6) {
      // Both figures shift by the order's cash in opposite directions. With a balance of 200, a
      // total of 500 and an order of 300, the balance becomes 500 and the total 200.
      connection.Query("UPDATE players SET totalpay = totalpay - ? WHERE id = ?", {cash, playerId});
      PlayerRecords::SetCash(connection, playerId, balance->totalCash, balance->totalCash + cash,
                             "refund of order " + std::to_string(orderId), at);
    }
  });
  return Line("order %lld: %d %s -> %d %s at %s\n", (long long)orderId, from, StatusText(from), to,
              StatusText(to), at.c_str());
}

std::string OrderReview::History(int64_t orderId) {
  SqlRows rows;
  _db.Run([&](SqlConnection& connection) {
    rows = connection.Query("SELECT old_status, new_status, at FROM order_events WHERE order_id = ? ORDER BY id",
                            {orderId});
  });
  std::string out;
  for (const auto& row : rows) {
    // A null old status marks the event that created the order, so there is no earlier status to
    // print.
    out += row.IsNull(0) ? Line("%s\tcreated\t-> %lld %s\n", row.Text(2).c_str(), (long long)row.Int(1),
                                StatusText(static_cast<int>(row.Int(1))))
                         : Line("%s\t%lld %s\t-> %lld %s\n", row.Text(2).c_str(), (long long)row.Int(0),
                                StatusText(static_cast<int>(row.Int(0))), (long long)row.Int(1),
                                StatusText(static_cast<int>(row.Int(1))));
  }
  return out;
}

std::string OrderReview::Ledger(int64_t playerId) {
  SqlRows rows;
  _db.Run([&](SqlConnection& connection) {
    rows = connection.Query("SELECT at, old_value, new_value, source FROM ledger WHERE player_id = ? ORDER BY id",
                            {playerId});
  });
  std::string out = "at\told\tnew\tchange\tsource\n";
  for (const auto& row : rows) {
    // The change is not stored but derived from the two values, and it carries its sign: 500 to
    // 200 prints -300, 200 to 500 prints +300.
    out += Line("%s\t%lld\t%lld\t%+lld\t%s\n", row.Text(0).c_str(), (long long)row.Int(1), (long long)row.Int(2),
                (long long)(row.Int(2) - row.Int(1)), row.Text(3).c_str());
  }
  return out;
}

}  // namespace gwnet
