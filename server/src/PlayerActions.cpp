/*
 * Serves the player's own requests: logging in, reading chosen fields, uploading one change and
 * binding an open id. The handlers that take a body check it first, then the player id, and only
 * then go to the database, so a malformed request costs no query. Uploads pass through one
 * dispatcher that picks a private method by the event or the single field named. Login is the one
 * handler that accepts an id of 0 or below, and answers it with a new player; the others refuse
 * such an id.
 */
#include "PlayerActions.h"

#include <array>
#include <nlohmann/json.hpp>

#include "ActionError.h"
#include "PlayerRecords.h"
#include "RequestMembers.h"

namespace gwnet {

namespace {

using Json = nlohmann::ordered_json;

constexpr size_t kMaxNicknameBytes = 128;
constexpr size_t kMaxAvatarUrlBytes = 1024;
constexpr size_t kMaxOpenIdBytes = 128;

// GetPlayerData has a branch for each of these names. A name added only here would pass its check
// and then be missing from the answer without any error.
const std::array<const char*, 10> kPlayerFields = {
    "nickname", "avatarurl", "totalcash", "videonum", "loginday",
    "continuousloginday", "totalpay", "withdrawalrecord", "maxlevel", "openid"};

// Refuses an id of 0 or below before a query runs. A positive id that is not stored shows up
// later, as an empty result.
void RequirePlayerId(const ActionContext& context) {
  if (context.playerId <= 0) {
    PlayerRecords::UnknownPlayer(context.playerId);
  }
}

}  // namespace

bool PlayerActions::IsPlayerField(const std::string& name) {
  for (const char* field : kPlayerFields) {
    if (name == field) {
      return true;
    }
  }
  return false;
}

void PlayerActions::Login(ActionContext& context, Json& answer) {
  const int64_t requested = context.playerId;
  const int64_t today = context.Today();
  // 1. a player who has already logged in today changes nothing: answer from a plain read
  if (requested > 0) {
    bool countedToday = false;
    static const std::string kLastLogin = "SELECT last_login_day FROM players WHERE id = ?";
    context.db.Run([&](SqlConnection& connection) {
      auto rows = connection.Query(kLastLogin, {requested});
      // A stored day later than today also counts as logged in, so a clock that was set back
      // changes nothing.
      countedToday = !rows.empty() && rows[0].Int(0) >= today;
    });
    if (countedToday) {
      answer["playerid"] = requested;
      return;
    }
  }
  // 2. otherwise count the day for a known player, or create a new one
  int64_t playerId = 0;
  context.db.Transact(TxKind::Write, [&](SqlConnection& connection) {
    playerId = 0;
    if (requested > 0) {
      // The row is read again under lock, because another login of the same player may have
      // counted the day since the plain read.
      auto rows = connection.Query(std::string("SELECT loginday, continuousloginday, last_login_day "
                                               "FROM players WHERE id = ?") + connection.ForUpdate(),
                                   {requested});
      if (!rows.empty()) {
        Calendar::LoginCount before{rows[0].Int(0), rows[0].Int(1), rows[0].Int(2)};
        Calendar::LoginCount after = Calendar::CountLogin(before, today);
        if (after.lastLoginDay != before.lastLoginDay) {
          connection.Query("UPDATE players SET loginday = ?, continuousloginday = ?, last_login_day = ? "
                           "WHERE id = ?",
                           {after.loginDay, after.continuousLoginDay, after.lastLoginDay, requested});
        }
        playerId = requested;
        return;
      }
    }
    // Reached without a usable id and also with an id that has no row. The new player starts with
    // one login day and a streak of one, and the answer carries the id the database assigned,
    // which replaces the one the client sent.
    auto created = connection.Query("INSERT INTO players (loginday, continuousloginday, last_login_day, "
                                    "created_at) VALUES (1, 1, ?, ?) RETURNING id",
                                    {today, context.NowText()});
    playerId = created.at(0).Int(0);
  });
  answer["playerid"] = playerId;
}

void PlayerActions::GetPlayerData(ActionContext& context, Json& answer) {
  // 1. the field names, a JSON array held in a string
  Json fields = RequestMembers(context.body).JsonText("info");
  if (!fields.is_array()) {
    throw ActionError(kBadRequest, "member 'info' must hold a JSON array of field names");
  }
  bool wantsTiers = false;
  for (const auto& field : fields) {
    // The whole list is checked before any query, so one bad entry refuses the request instead of
    // giving a partial answer. An empty array passes and gives a known player an empty data
    // object.
    if (!field.is_string() || !IsPlayerField(field.get<std::string>())) {
      throw ActionError(kBadRequest, "member 'info' names an unknown field: " + field.dump());
    }
    wantsTiers = wantsTiers || field.get<std::string>() == "withdrawalrecord";
  }
  RequirePlayerId(context);
  // 2. one snapshot of the player row and, when asked for, the tier usage
  std::optional<SqlRow> player;
  std::map<int64_t, PlayerRecords::TierUse> usage;
  auto read = [&](SqlConnection& connection) {
    auto rows = connection.Query("SELECT nickname, avatarurl, totalcash, videonum, loginday, "
                                 "continuousloginday, totalpay, maxlevel, openid FROM players WHERE id = ?",
                                 {context.playerId});
    player = rows.empty() ? std::nullopt : std::optional<SqlRow>(rows[0]);
    if (player && wantsTiers) {
      usage = PlayerRecords::TierUsage(connection, context.playerId);
    }
  };
  // The usage comes from a second query, so both run in one read transaction. Otherwise a
  // withdrawal between them could show the balance from before it beside the tiers from after it.
  if (wantsTiers) {
    context.db.Transact(TxKind::Read, read);
  } else {
    context.db.Run(read);
  }
  if (!player) {
    PlayerRecords::UnknownPlayer(context.playerId);
  }
  // 3. the members in the order asked
  Json data = Json::object();
  for (const auto& field : fields) {
    // The column numbers follow the SELECT above, which has no withdrawalrecord, so they do not
    // match the positions in kPlayerFields: maxlevel is column 7 here but entry 8 there. A name
    // asked for twice appears once, in its first place.
    const std::string& name = field.get_ref<const std::string&>();
    if (name == "nickname") data[name] = player->Text(0);
    else if (name == "avatarurl") data[name] = player->Text(1);
    else if (name == "totalcash") data[name] = player->Int(2);
    else if (name == "videonum") data[name] = player->Int(3);
    else if (name == "loginday") data[name] = player->Int(4);
    else if (name == "continuousloginday") data[name] = player->Int(5);
    else if (name == "totalpay") data[name] = player->Int(6);
    else if (name == "maxlevel") data[name] = player->Int(7);
    else if (name == "openid") data[name] = player->Text(8);
    else if (name == "withdrawalrecord") {
      Json flags = Json::array();
      // One flag for each configured tier, in the order of the settings, 1 meaning used up. For a
      // tier without orders usage[tier.id] inserts a zero entry, which reads as nothing used.
      for (const auto& tier : context.settings.tiers) {
        flags.push_back(PlayerRecords::IsUsedUp(tier, usage[tier.id]) ? 1 : 0);
      }
      data[name] = Json{{"cash", flags}};
    }
  }
  answer["data"] = std::move(data);
}

void PlayerActions::UpdatePlayerData(ActionContext& context, Json& answer) {
  RequestMembers members(context.body);
  // 1. an event: one more video watched
  if (members.Has("event")) {
    std::string event = members.Text("event", 64);
    if (event != "videonum") {
      throw ActionError(kBadRequest, "unknown event '" + event + "'; the only event is \"videonum\"");
    }
    RequirePlayerId(context);
    CountVideo(context);
    return;
  }
  // 2. otherwise one field, as a one-member JSON object held in `info`
  if (!members.Has("info")) {
    throw ActionError(kBadRequest, "updatePlayerData needs 'info' (a one-member JSON object) or 'event'");
  }
  Json info = members.JsonText("info");
  // With exactly one member, begin() below is the whole upload, and no request can be applied in
  // part.
  if (!info.is_object() || info.size() != 1) {
    throw ActionError(kBadRequest, "member 'info' must hold a JSON object with exactly one member");
  }
  const std::string key = info.begin().key();
  const Json& value = info.begin().value();
  if (members.Has("basecash") && key != "totalcash") {
    throw ActionError(kBadRequest, "'basecash' goes only with a totalcash upload");
  }
  if (key == "totalcash") {
    int64_t cash = RequestMembers::IntValue(value, key, 0, Range::kMaxCash);
    std::optional<int64_t> base = members.OptionalInt("basecash", 0, Range::kMaxCash);
    RequirePlayerId(context);
    answer["totalcash"] = UpdateCash(context, cash, base);
  } else if (key == "maxlevel") {
    int64_t score = RequestMembers::IntValue(value, key, 0, Range::kMaxScore);
    RequirePlayerId(context);
    UpdateBestScore(context, score);
  } else if (key == "nickname") {
    std::string nickname = RequestMembers::TextValue(value, key, kMaxNicknameBytes);
    RequirePlayerId(context);
    UpdateText(context, "nickname", nickname);
  } else if (key == "avatarurl") {
    std::string url = RequestMembers::TextValue(value, key, kMaxAvatarUrlBytes);
    RequirePlayerId(context);
    UpdateText(context, "avatarurl", url);
  } else {
    throw ActionError(kBadRequest, "unknown field '" + key +
                                       "'; updatePlayerData takes totalcash, maxlevel, nickname or avatarurl");
  }
}

int64_t PlayerActions::UpdateCash(ActionContext& context, int64_t uploaded, std::optional<int64_t> base) {
  int64_t stored = 0;
  context.db.Transact(TxKind::Write, [&](SqlConnection& connection) {
    auto balance = PlayerRecords::LockBalance(connection, context.playerId);
    if (!balance) {
      PlayerRecords::UnknownPlayer(context.playerId);
    }
    // 1. with the balance the upload is based on, only the client's own change is applied, so
    //    that a withdrawal (or any change) the client had not yet seen is never undone
    int64_t target = uploaded;
    std::string source = "updatePlayerData";
    if (base) {
      // Say the client started from 1000, earned 50 and uploads 1050, while a withdrawal has cut
      // the stored balance to 700. The change is 50 and the target 750; storing 1050 would hand
      // the withdrawn 300 back.
      int64_t change = uploaded - *base;
      target = balance->totalCash + change;
      if (target < 0) {
        throw ActionError(kRefused, "the change of " + std::to_string(change) + " fen would take the balance of " +
                                        std::to_string(balance->totalCash) + " below 0");
      }
      // The ledger source records that the two balances had drifted apart, in that example
      // "updatePlayerData +50 on a balance of 1000 that had become 700". std::to_string writes the
      // minus sign itself, so only the plus is added here.
      if (balance->totalCash != *base) {
        source += " " + std::string(change < 0 ? "" : "+") + std::to_string(change) + " on a balance of " +
                  std::to_string(*base) + " that had become " + std::to_string(balance->totalCash);
      }
    } else if (auto withdrawal = PlayerRecords::LastChangeBy(connection, context.playerId, "withdraw order ")) {
      // 2. an absolute upload (an older client) right after a withdrawal: the ledger says so
      source += " after " + *withdrawal;
    }
    // The cap measures the rise over the stored balance, whichever way the target was found. With
    // a cap of 500 and 700 stored, 1200 passes and 1201 is refused. A cap of 0 or less turns the
    // limit off, and a fall is not limited.
    int64_t cap = context.settings.maxCashIncrease;
    if (cap > 0 && target - balance->totalCash > cap) {
      throw ActionError(kRefused, "totalcash may rise by at most " + std::to_string(cap) +
                                      " fen in one update");
    }
    PlayerRecords::SetCash(connection, context.playerId, balance->totalCash, target, source, context.NowText());
    stored = target;
  });
  return stored;
}

void PlayerActions::UpdateBestScore(ActionContext& context, int64_t value) {
  // The day the week starts is the key of the board, so uploads from different days of one week
  // meet in the same row.
  std::string week = Calendar::FormatDay(Calendar::WeekStart(context.Today()));
  context.db.Transact(TxKind::Write, [&](SqlConnection& connection) {
    // the best score only ever rises; the week's board keeps the best upload of the week
    auto rows = connection.Query("UPDATE players SET maxlevel = CASE WHEN maxlevel < ? THEN ? ELSE maxlevel END "
                                 "WHERE id = ? RETURNING id",
                                 {value, value, context.playerId});
    // The UPDATE returns the id even when maxlevel keeps its value, so an empty result means that
    // the player does not exist, not that the score was too low.
    if (rows.empty()) {
      PlayerRecords::UnknownPlayer(context.playerId);
    }
    // The comparison is strict, so an equal score keeps its earlier reached_at: 80 uploaded on two
    // days of a week stays dated to the first.
    connection.Query("INSERT INTO week_scores (week, player_id, value, reached_at) VALUES (?, ?, ?, ?) "
                     "ON CONFLICT (week, player_id) DO UPDATE SET value = excluded.value, "
                     "reached_at = excluded.reached_at WHERE excluded.value > week_scores.value",
                     {week, context.playerId, value, context.NowText()});
  });
}

// The column name is joined into the SQL because a placeholder can stand only for a value. It must
// stay one of the literals UpdatePlayerData passes and never come from a request; the value itself
// is bound.
void PlayerActions::UpdateText(ActionContext& context, const char* column, const std::string& value) {
  std::string sql = std::string("UPDATE players SET ") + column + " = ? WHERE id = ? RETURNING id";
  bool found = false;
  context.db.Transact(TxKind::Write, [&](SqlConnection& connection) {
    found = !connection.Query(sql, {value, context.playerId}).empty();
  });
  if (!found) {
    PlayerRecords::UnknownPlayer(context.playerId);
  }
}

void PlayerActions::CountVideo(ActionContext& context) {
  bool found = false;
  context.db.Transact(TxKind::Write, [&](SqlConnection& connection) {
    // The addition happens inside the UPDATE, so two videos reported at the same moment both
    // count, with no earlier read that could go stale.
    found = !connection.Query("UPDATE players SET videonum = videonum + 1 WHERE id = ? RETURNING id",
                              {context.playerId}).empty();
  });
  if (!found) {
    PlayerRecords::UnknownPlayer(context.playerId);
  }
}

void PlayerActions::BindWxOpenid(ActionContext& context, Json& answer) {
  std::string openId = RequestMembers(context.body).Text("openid", kMaxOpenIdBytes);
  context.openIdForLog = openId;
  if (openId.empty()) {
    throw ActionError(kBadRequest, "member 'openid' must not be empty");
  }
  RequirePlayerId(context);
  std::optional<int64_t> holder;
  auto bind = [&](SqlConnection& connection) {
    // This callback can run a second time after a unique violation, so a holder from the first run
    // is cleared.
    holder.reset();
    // 1. the open id already belongs to someone: that player's id goes back
    auto owner = connection.Query("SELECT id FROM players WHERE openid = ?", {openId});
    if (!owner.empty()) {
      // When the open id is already bound to this same player, nothing is written and no
      // oldPlayerid is sent, so a repeated bind succeeds.
      if (owner[0].Int(0) != context.playerId) {
        holder = owner[0].Int(0);
      }
      return;
    }
    // 2. otherwise bind it to this player, unless this player holds another one
    auto me = connection.Query(std::string("SELECT openid FROM players WHERE id = ?") + connection.ForUpdate(),
                               {context.playerId});
    if (me.empty()) {
      PlayerRecords::UnknownPlayer(context.playerId);
    }
    if (!me[0].IsNull(0) && !me[0].Text(0).empty()) {
      throw ActionError(kRefused, "this player is bound to another WeChat account");
    }
    connection.Query("UPDATE players SET openid = ? WHERE id = ?", {openId, context.playerId});
  };
  try {
    context.db.Transact(TxKind::Write, bind);
  } catch (const SqlError& error) {
    // another player bound the same open id at the same moment: now it is theirs
    if (error.kind != SqlError::Kind::UniqueViolation) {
      throw;
    }
    // The second run finds the other player's row in its first query and sets holder, so the
    // client receives that id instead of an error. An error in this run goes on to the caller.
    context.db.Transact(TxKind::Write, bind);
  }
  if (holder) {
    answer["oldPlayerid"] = *holder;
  }
}

}  // namespace gwnet
