/*
 * Turns parsed JSON answers into plain records, and passes the custom values on to the platform.
 * Each parser checks the outer shape first, then copies members one by one through GwJsonRead, so
 * one bad member does not cost the whole list. The parsers keep no state; GwDataManager calls them
 * from its answer handlers and stores what they return.
 */
#include "backend/GwDataHelper.h"

#include "backend/GwJsonRead.h"
#include "engine/json/Json.h"
#include "framework/platform/PlatformDataHelper.h"
#include "framework/platform/PlatformManager.h"

namespace Gwnet {

using engine::Json;
using R = GwJsonRead;

namespace {
// A static value, so the reference ArrayOrEmpty returns stays valid while the caller's loop runs
// over it.
const Json& Empty() {
  static const Json none;
  return none;
}
// The elements of `value` when it is an array, else none.
const Json& ArrayOrEmpty(const Json& value) { return value.is_array() ? value : Empty(); }
}  // namespace

// The order matters: GwDataManager addresses tiers by position in this list and matches them with
// the withdrawRecord flags by the same position. A missing limit reads as 0, so a count of 0
// already meets it.
std::vector<GwWithdrawConfig> GwDataHelper::MakeWithdrawConfigs(const Json& obj) {
  std::vector<GwWithdrawConfig> list;
  if (!obj.is_object()) return list;
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    GwWithdrawConfig c;
    c.id = it.key();
    c.cash = R::IntOr0(*it, "cash");
    c.loginDayLimit = R::IntOr0(*it, "logindaylimit");
    c.videoNumLimit = R::IntOr0(*it, "videonumlimit");
    c.levelLimit = R::IntOr0(*it, "levellimit");
    list.push_back(std::move(c));
  }
  return list;
}

std::vector<GwWithdrawRecord> GwDataHelper::MakeWithdrawRecords(const Json& array) {
  std::vector<GwWithdrawRecord> list;
  for (const Json& e : ArrayOrEmpty(array)) {
    GwWithdrawRecord r;
    r.orderId = R::IntOr0(e, "orderid");
    r.status = R::IntOr0(e, "status");
    r.cash = R::IntOr0(e, "cash");
    r.insertTime = R::TextOrEmpty(e, "insertTime");
    list.push_back(std::move(r));
  }
  return list;
}

std::optional<GwRankData> GwDataHelper::MakeRankData(const Json& obj) {
  if (!obj.is_object()) return std::nullopt;
  GwRankData d;
  d.playerId = R::IntOr0(obj, "playerid");
  const Json* nickname = R::Member(obj, "nickname");
  // A nickname that is present but null becomes the guest name, for example "游客42" for player 42.
  // One that is absent goes through TextOrEmpty and stays empty.
  d.nickName = nickname && nickname->is_null() ? "游客" + std::to_string(d.playerId)
                                               : R::TextOrEmpty(obj, "nickname");
  d.avatarUrl = R::TextOrEmpty(obj, "avatarurl");
  d.index = R::IntOr0(obj, "rankIndex");
  d.value = R::IntOr0(obj, "value");
  return d;
}

// No `mine` and a `mine` that is not an object both give none, on which GwDataManager drops its
// stored entry for that rank.
std::optional<GwRankData> GwDataHelper::MakeMyRankData(const Json& answer) {
  const Json* mine = R::Member(answer, "mine");
  return mine ? MakeRankData(*mine) : std::nullopt;
}

std::vector<GwRankData> GwDataHelper::MakeRankDatas(const Json& answer) {
  std::vector<GwRankData> list;
  const Json* data = R::Member(answer, "data");
  if (!data) return list;
  // Elements that are not objects are skipped, so the list can be shorter than the array; use
  // GwRankData::index for the rank, not the position in the list.
  for (const Json& e : ArrayOrEmpty(*data))
    if (auto d = MakeRankData(e)) list.push_back(std::move(*d));
  return list;
}

std::map<std::string, std::vector<GwRankWithdrawConfig>> GwDataHelper::MakeRankWithdrawConfigs(const Json& obj) {
  std::map<std::string, std::vector<GwRankWithdrawConfig>> map;
  if (!obj.is_object()) return map;
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    // The entry is made before the value is looked at, so a rank whose value is not an array still
    // appears, with an empty list.
    auto& list = map[it.key()];
    list.clear();  // a rank name that repeats is filled again
    for (const Json& e : ArrayOrEmpty(*it)) {
      GwRankWithdrawConfig c;
      c.degree = R::IntOr0(e, "degree");
      c.startIndex = R::IntOr0(e, "startIndex");
      c.endIndex = R::IntOr0(e, "endIndex");
      c.cash = R::IntOr0(e, "cash");
      c.title = R::TextOrEmpty(e, "title");
      list.push_back(std::move(c));
    }
  }
  return map;
}

std::vector<GwRankWithdrawRecord> GwDataHelper::MakeRankWithdrawRecords(const Json& array) {
  std::vector<GwRankWithdrawRecord> list;
  for (const Json& e : ArrayOrEmpty(array)) {
    GwRankWithdrawRecord r;
    r.orderId = R::IntOr0(e, "orderid");
    r.status = R::IntOr0(e, "status");
    r.rankName = R::TextOrEmpty(e, "rankName");
    r.rankIndex = R::IntOr0(e, "rankIndex");
    r.cash = R::IntOr0(e, "cash");
    r.recordDate = R::TextOrEmpty(e, "recordDate");
    r.insertTime = R::TextOrEmpty(e, "insertTime");
    list.push_back(std::move(r));
  }
  return list;
}

std::vector<GwRankRewardData> GwDataHelper::MakeRankRewardDatas(const Json& array) {
  std::vector<GwRankRewardData> list;
  for (const Json& e : ArrayOrEmpty(array)) {
    GwRankRewardData r;
    r.rankName = R::TextOrEmpty(e, "rankName");
    r.rankIndex = R::IntOr0(e, "rankIndex");
    r.rankValue = R::IntOr0(e, "rankValue");
    // Two fields are named differently from their members here: `reward` comes from "cash" and
    // `validDate` from "validDay".
    r.reward = R::IntOr0(e, "cash");
    r.recordDate = R::TextOrEmpty(e, "recordDate");
    r.validDate = R::TextOrEmpty(e, "validDay");
    const Json* valid = R::Member(e, "isValid");
    // Only the integer 1 makes a reward valid; a missing member, true, or the text "1" gives
    // false.
    r.isValid = valid && valid->is_number_integer() && valid->get<long long>() == 1;
    list.push_back(std::move(r));
  }
  return list;
}

void GwDataHelper::HandleCustomData(const Json& obj) {
  if (!obj.is_object()) return;
  using NimboFramework::PlatformDataHelper;
  NimboFramework::PlatformManager* platform = &NimboFramework::PlatformManager::Instance();
  if (!platform) return;
  // Members with other names are ignored. An integer value that ToInt cannot read is not sent, so
  // the platform is not handed a made-up 0.
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    if (it.key() == "late") {
      if (auto n = R::ToInt(*it)) platform->SetData(PlatformDataHelper::kNativePress, int64_t{*n});
    } else if (it.key() == "realname") {
      if (auto n = R::ToInt(*it)) platform->SetData(PlatformDataHelper::kRealName, int64_t{*n});
    } else if (it.key() == "adid") {
      // The value is passed on as JSON whatever its type, so a plain text arrives with its quotes.
      platform->SetData(PlatformDataHelper::kAdConfig, engine::DumpJson(*it));
    }
  }
}

}  // namespace Gwnet
