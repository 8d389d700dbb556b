/*
 * Answers the weekly leaderboard requests. All boards rank the same week_scores rows, keyed by the
 * text of the week's first day, so a board's name decides whether a request is accepted and which
 * reward bands apply, not which scores are read. Request members are checked before the
 * transaction opens, and the answer is built after it ends from rows copied out of it. StandingOf
 * and the window query in RankGet must keep the same tie order, or a player's own rank would
 * disagree with the list.
 */
#include "RankActions.h"

#include <nlohmann/json.hpp>

#include "ActionError.h"
#include "RequestMembers.h"

namespace gwnet {

namespace {

using Json = nlohmann::ordered_json;

// A longer window is refused by the range check, not cut down to this length.
constexpr int64_t kMaxRankLength = 100;

// The key of the week holding `day`: all days of one week give the same text, so they find the
// same rows.
std::string WeekOf(int64_t day) { return Calendar::FormatDay(Calendar::WeekStart(day)); }

// A nickname never set is sent as null: the game shows its own guest name for it.
Json NicknameValue(const std::string& nickname) { return nickname.empty() ? Json(nullptr) : Json(nickname); }

}  // namespace

// The rank is found by counting the players ahead and adding one, without sorting the board. With
// three higher scores and one equal score reached earlier, four are ahead and the rank is 5.
RankActions::Standing RankActions::StandingOf(SqlConnection& connection, const std::string& week,
                                              int64_t playerId) {
  auto mine = connection.Query("SELECT value, reached_at FROM week_scores WHERE week = ? AND player_id = ?",
                               {week, playerId});
  // No score this week leaves rank 0, which lies below every reward band because bands start at 1
  // or later.
  if (mine.empty()) {
    return {};
  }
  int64_t value = mine[0].Int(0);
  std::string reached = mine[0].Text(1);
  // ahead: a higher score, or the same score reached earlier (then the lower player id)
  auto ahead = connection.Query("SELECT COUNT(*) FROM week_scores WHERE week = ? AND (value > ? OR "
                                "(value = ? AND (reached_at < ? OR (reached_at = ? AND player_id < ?))))",
                                {week, value, value, reached, reached, playerId});
  // COUNT(*) yields one row even when nobody is ahead, so the leader gets 0 + 1.
  return {ahead.at(0).Int(0) + 1, value};
}

void RankActions::RankGet(ActionContext& context, Json& answer) {
  // 1. the board, the fields wanted, the window
  RequestMembers members(context.body);
  std::string rankName = members.Text("rankName", 64);
  // Only the name's existence matters here; the queries below do not use it.
  if (!context.settings.FindRank(rankName)) {
    throw ActionError(kBadRequest, "unknown rankName '" + rankName + "'");
  }
  bool withNickname = true;
  bool withAvatar = true;
  if (members.Has("info")) {
    Json fields = members.JsonText("info");
    if (!fields.is_array()) {
      throw ActionError(kBadRequest, "member 'info' must hold a JSON array of field names");
    }
    // Once `info` is present it is the full list of wanted fields: both start off and each one
    // named is switched on. An empty array leaves just the id, rank and value.
    withNickname = withAvatar = false;
    for (const auto& field : fields) {
      // An element that is not a string equals neither name, so it is refused too; dump() can
      // print it whatever its type.
      if (field == "nickname") withNickname = true;
      else if (field == "avatarurl") withAvatar = true;
      else throw ActionError(kBadRequest, "member 'info' names an unknown field: " + field.dump());
    }
  }
  // Ranks count from 1. Without beginIndex no window is read and the answer has no `data`,
  // whatever `length` says.
  std::optional<int64_t> begin = members.OptionalInt("beginIndex", 1, Range::kMaxSmall);
  int64_t length = members.OptionalInt("length", 1, kMaxRankLength).value_or(50);
  // 2. the player's own entry and, for a window, the entries in it
  std::string week = WeekOf(context.Today());
  Standing standing;
  SqlRows me;
  SqlRows window;
  // Transact may run this work again after a retryable error, so it assigns its results and never
  // appends to them.
  context.db.Transact(TxKind::Read, [&](SqlConnection& connection) {
    standing = StandingOf(connection, week, context.playerId);
    me = connection.Query("SELECT nickname, avatarurl FROM players WHERE id = ?", {context.playerId});
    if (begin) {
      // Same order as in StandingOf. A beginIndex of 11 with length 10 becomes LIMIT 10 OFFSET 10,
      // which is ranks 11 to 20.
      window = connection.Query("SELECT w.player_id, p.nickname, p.avatarurl, w.value FROM week_scores w "
                                "JOIN players p ON p.id = w.player_id WHERE w.week = ? "
                                "ORDER BY w.value DESC, w.reached_at, w.player_id LIMIT ? OFFSET ?",
                                {week, length, *begin - 1});
    }
  });
  // Shared by the player's own entry and the window, so the `info` choice shapes both alike.
  auto entry = [&](int64_t playerId, const std::string& nickname, const std::string& avatar, int64_t index,
                   int64_t value) {
    Json item = {{"playerid", playerId}};
    if (withNickname) item["nickname"] = NicknameValue(nickname);
    if (withAvatar) item["avatarurl"] = avatar;
    item["rankIndex"] = index;
    item["value"] = value;
    return item;
  };
  answer["rankName"] = rankName;
  // A player without a players row still gets an entry; the empty nickname then goes out as null.
  answer["mine"] = entry(context.playerId, me.empty() ? "" : me[0].Text(0), me.empty() ? "" : me[0].Text(1),
                         standing.rankIndex, standing.value);
  if (begin) {
    Json data = Json::array();
    for (size_t i = 0; i < window.size(); ++i) {
      const SqlRow& row = window[i];
      // The rank follows from the position: with beginIndex 11, the row at i = 2 has rank 13.
      // Equal scores therefore get different ranks.
      data.push_back(entry(row.Int(0), row.Text(1), row.Text(2), *begin + static_cast<int64_t>(i), row.Int(3)));
    }
    answer["data"] = std::move(data);
  }
}

void RankActions::GetWeekRankWithdrawConfig(ActionContext& context, Json& answer) {
  Json boards = Json::object();
  // Comes from the settings alone, without the database. A board without bands is listed with an
  // empty array.
  for (const auto& board : context.settings.ranks) {
    Json bands = Json::array();
    for (const auto& reward : board.rewards) {
      bands.push_back(Json{{"degree", reward.degree},
                           {"startIndex", reward.startIndex},
                           {"endIndex", reward.endIndex},
                           {"cash", reward.cash},
                           {"title", reward.title}});
    }
    boards[board.name] = std::move(bands);
  }
  answer["withdrawConfig"] = std::move(boards);
}

void RankActions::GetWeekRankCanWithdrawData(ActionContext& context, Json& answer) {
  // The rewards of last week's final standing, valid for the configured number of days.
  int64_t today = context.Today();
  int64_t lastWeek = Calendar::WeekStart(today) - 7;
  // lastWeek + 7 is the first day of this week, and it counts as the first valid day. With 3 valid
  // days the reward ends on this week's third day, with 7 on its last.
  int64_t validUntil = lastWeek + 7 + context.settings.rankRewardValidDays - 1;
  Standing standing;
  context.db.Transact(TxKind::Read, [&](SqlConnection& connection) {
    standing = StandingOf(connection, Calendar::FormatDay(lastWeek), context.playerId);
  });
  Json data = Json::array();
  for (const auto& board : context.settings.ranks) {
    for (const auto& reward : board.rewards) {
      // Both ends of a band are inclusive. A player with rank 0 falls out here for every band.
      if (standing.rankIndex < reward.startIndex || standing.rankIndex > reward.endIndex) {
        continue;
      }
      data.push_back(Json{{"rankName", board.name},
                          {"rankIndex", standing.rankIndex},
                          {"rankValue", standing.value},
                          {"cash", reward.cash},
                          {"recordDate", Calendar::FormatDay(lastWeek)},
                          {"validDay", Calendar::FormatDay(validUntil)},
                          {"isValid", today <= validUntil ? 1 : 0}});
      // At most one reward per board: if bands overlap, the first in the settings file wins.
      break;
    }
  }
  answer["data"] = std::move(data);
}

void RankActions::WeekRankWithdrawRecord(ActionContext& context, Json& answer) {
  // The protocol has no action that claims a leaderboard reward, so there are no orders of
  // that kind to list.
  (void)context;
  answer["data"] = Json::array();
}

}  // namespace gwnet
