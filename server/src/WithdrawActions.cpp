/*
 * Lists the withdrawal tiers, takes a withdrawal and lists a player's orders. Withdraw checks what
 * the request and settings alone can decide first; what depends on the player's row is checked
 * inside the write transaction that also changes it, so two requests cannot spend the same cash. A
 * refusal is thrown as ActionError, which rolls the transaction back, and the answer is filled
 * only after the commit.
 */
#include "WithdrawActions.h"

#include <nlohmann/json.hpp>

#include "ActionError.h"
#include "PlayerRecords.h"
#include "RequestMembers.h"

namespace gwnet {

namespace {

using Json = nlohmann::ordered_json;

// The refusal texts the game maps to its messages.
[[noreturn]] void Refuse(const char* status) { throw ActionError(kWithdrawRefused, status); }

}  // namespace

// The count and amount limits are not listed here, so a client meets them only as the refusals
// "-1" and "-6".
void WithdrawActions::GetWithdrawConfig(ActionContext& context, Json& answer) {
  Json tiers = Json::object();
  for (const auto& tier : context.settings.tiers) {
    tiers[std::to_string(tier.id)] = Json{{"cash", tier.cash},
                                          {"logindaylimit", tier.loginDayLimit},
                                          {"videonumlimit", tier.videoNumLimit},
                                          {"levellimit", tier.levelLimit}};
  }
  answer["withdrawConfig"] = std::move(tiers);
}

void WithdrawActions::Withdraw(ActionContext& context, Json& answer) {
  // 1. the request: open id, tier, kind
  RequestMembers members(context.body);
  std::string openId = members.Text("openid", 128);
  context.openIdForLog = openId;
  int64_t degree = members.Int("degree", 0, Range::kMaxSmall);
  std::string type = members.Text("type", 32);
  if (type != "cash") {
    throw ActionError(kBadRequest, "member 'type' must be \"cash\"");
  }
  const WithdrawTier* tier = context.settings.FindTier(degree);
  if (!tier) {
    throw ActionError(kBadRequest, "unknown withdrawal tier " + std::to_string(degree));
  }
  if (context.playerId <= 0) {
    PlayerRecords::UnknownPlayer(context.playerId);
  }
  // 2. in one transaction, with the player row locked: check, pay out, record the order
  PlayerRecords::Balance after;
  int64_t orderId = 0;
  // The work may run again after a lost race, so it only overwrites `after` and `orderId` and
  // leaves the answer alone.
  context.db.Transact(TxKind::Write, [&](SqlConnection& connection) {
    auto rows = connection.Query(std::string("SELECT openid, loginday, videonum, maxlevel, totalcash, totalpay "
                                             "FROM players WHERE id = ?") + connection.ForUpdate(),
                                 {context.playerId});
    if (rows.empty()) {
      PlayerRecords::UnknownPlayer(context.playerId);
    }
    const SqlRow& player = rows[0];
    if (openId.empty() || player.IsNull(0) || player.Text(0) != openId) {
      throw ActionError(kRefused, "the open id is not the one bound to this player; bind it first");
    }
    PlayerRecords::TierUse use = PlayerRecords::TierUsage(connection, context.playerId)[tier->id];
    int64_t cash = player.Int(4);
    // The first failing check decides the text sent back, so the order matters. A count limit of 0
    // means none; with a limit of 3, the fourth withdrawal is refused.
    if (tier->countLimit > 0 && use.count >= tier->countLimit) Refuse("-1");
    if (player.Int(1) < tier->loginDayLimit) Refuse("-2");
    if (player.Int(2) < tier->videoNumLimit) Refuse("-3");
    if (player.Int(3) < tier->levelLimit) Refuse("-4");
    if (cash < tier->cash) Refuse("-5");
    // The new amount counts towards the limit: with 800 used of 1000, a tier of 200 passes and one
    // of 300 is refused.
    if (tier->amountLimit > 0 && use.amount + tier->cash > tier->amountLimit) Refuse("-6");

    std::string at = context.NowText();
    // Cash moves from one total to the other: 500 and 100 with a tier of 300 become 200 and 400.
    after = PlayerRecords::Balance{cash - tier->cash, player.Int(5) + tier->cash};
    connection.Query("UPDATE players SET totalpay = ? WHERE id = ?", {after.totalPay, context.playerId});
    auto order = connection.Query("INSERT INTO orders (player_id, degree, type, cash, openid, status, "
                                  "insert_time, updated_at) VALUES (?, ?, ?, ?, ?, 0, ?, ?) RETURNING id",
                                  {context.playerId, tier->id, type, tier->cash, openId, at, at});
    orderId = order.at(0).Int(0);
    // Comes after the insert because the source text names the new order's id.
    PlayerRecords::SetCash(connection, context.playerId, cash, after.totalCash,
                           "withdraw order " + std::to_string(orderId), at);
    connection.Query("INSERT INTO order_events (order_id, old_status, new_status, at) VALUES (?, NULL, 0, ?)",
                     {orderId, at});
  });
  answer["totalcash"] = after.totalCash;
  answer["totalpay"] = after.totalPay;
  answer["orderid"] = orderId;
}

void WithdrawActions::WithdrawRecord(ActionContext& context, Json& answer) {
  if (context.playerId <= 0) {
    PlayerRecords::UnknownPlayer(context.playerId);
  }
  SqlRows rows;
  context.db.Run([&](SqlConnection& connection) {
    // Newest first, and orders beyond the latest 200 are not shown.
    rows = connection.Query("SELECT id, status, cash, insert_time, degree, type FROM orders "
                            "WHERE player_id = ? ORDER BY id DESC LIMIT 200",
                            {context.playerId});
  });
  Json data = Json::array();
  for (const auto& row : rows) {
    data.push_back(Json{{"orderid", row.Int(0)},
                        {"status", row.Int(1)},
                        {"cash", row.Int(2)},
                        {"insertTime", row.Text(3)},
                        {"degree", row.Int(4)},
                        {"type", row.Text(5)}});
  }
  answer["data"] = std::move(data);
}

}  // namespace gwnet
