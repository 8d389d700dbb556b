/*
 * Keeps the player's record and the fetched lists in step with the backend. Answer events reach
 * the On... handlers, which replace a list and then raise this class's own event. The cash balance
 * takes a more careful path: credits are added locally and marked unsent, and uploads run one at a
 * time, guarded by _cashUploading and _cashAgain. cashBase holds the backend's last known balance,
 * so totalCash minus cashBase is what it has not confirmed yet. Player data, withdrawals and
 * upload answers all adjust these same fields, so change them together.
 */
#include "backend/GwDataManager.h"

#include "backend/GwDataHelper.h"
#include "backend/GwHttpRequest.h"
#include "backend/GwHttpResponseEvent.h"
#include "backend/GwJsonRead.h"
#include "backend/response/UploadUserDataResponse.h"
#include "engine/json/Json.h"
#include "framework/core/Debugger.h"
#include "framework/platform/PlatformDataHelper.h"
#include "framework/platform/PlatformEvent.h"

namespace Gwnet {

using engine::Json;
using NimboFramework::PlatformDataHelper;

engine::Event<> GwDataManager::onWithdrawConfigs = engine::Event<>::WithOneListenerThatDoesNothing();
engine::Event<> GwDataManager::onWithdrawRecords = engine::Event<>::WithOneListenerThatDoesNothing();
engine::Event<> GwDataManager::onRankWithdrawConfigs = engine::Event<>::WithOneListenerThatDoesNothing();
engine::Event<> GwDataManager::onRankWithdrawRecords = engine::Event<>::WithOneListenerThatDoesNothing();
engine::Event<> GwDataManager::onGetMyRankReward = engine::Event<>::WithOneListenerThatDoesNothing();
engine::Event<bool> GwDataManager::onGetRankData = engine::Event<bool>::WithOneListenerThatDoesNothing();

// ---- start-up ---------------------------------------------------------------------------------

void GwDataManager::Init() {
  GwHttpRequest::RequestLogin();
  GwHttpRequest::RequestCustomData("getLate");
  GwHttpRequest::RequestCustomData("getAdId");
  GwHttpRequest::RequestGameConfig();
}

// ---- withdrawal tiers -------------------------------------------------------------------------

bool GwDataManager::IsWithdrawn(int index) const {
  // The flag list may be shorter than the tier list, and tiers without a flag count as open. With
  // flags [1, 0] and three tiers, only tier 0 is used up.
  if (index < 0 || index >= static_cast<int>(data.withdrawRecord.size())) return false;
  return data.withdrawRecord[index] == 1;
}

int GwDataManager::GetWithdrawVideoLimit(int id) const {
  // `id` is a position in withdrawConfigs here, not the tier's own `id` text.
  if (id < 0 || id >= static_cast<int>(withdrawConfigs.size())) return 0;
  return withdrawConfigs[id].videoNumLimit;
}

// The used-up test comes before the video test, so a spent tier gives 0 however many videos were
// watched. With a limit of 10, an open tier gives 1 at 12 videos and -1 at 9. The login-day and
// level limits are not looked at; AnyValidWithdraw does that.
int GwDataManager::GetWithdrawStatus(int index) const {
  // 1. Outside the tier list.
  if (index < 0 || index >= static_cast<int>(withdrawConfigs.size())) return -1;
  // 2. Used up.
  if (IsWithdrawn(index)) return 0;
  // 3. Enough videos watched.
  return data.videoNum >= withdrawConfigs[index].videoNumLimit ? 1 : -1;
}

// Goes by the used-up flags alone, so the tier returned may still be locked by its limits.
std::optional<GwWithdrawConfig> GwDataManager::GetCurWithdrawConfig() const {
  for (int i = 0; i < static_cast<int>(withdrawConfigs.size()); ++i)
    if (!IsWithdrawn(i)) return withdrawConfigs[i];
  return std::nullopt;
}

bool GwDataManager::AnyValidWithdraw(int limit) const {
  for (int i = 0; i < static_cast<int>(withdrawConfigs.size()); ++i) {
    const GwWithdrawConfig& c = withdrawConfigs[i];
    // One single tier has to meet every limit; limits met by different tiers do not add up.
    // `limit` is the value held against levelLimit.
    if (!IsWithdrawn(i) && data.loginDay >= c.loginDayLimit && data.videoNum >= c.videoNumLimit &&
        limit >= c.levelLimit)
      return true;
  }
  return false;
}

// ---- balance ----------------------------------------------------------------------------------

int GwDataManager::CreditCash(int amount) {
  // The mark has to be set before Save, or a restart would load the new balance without knowing
  // that it still needs uploading.
  data.totalCash += amount;
  data.cashUnsent = true;
  Save();  // the credit survives a quit or a crash before the upload is answered
  UploadCash();
  return data.totalCash;
}

void GwDataManager::UploadCash() {
  if (_cashUploading) {
    // Nothing goes out now; OnCashUploaded sees the flag and sends the newer balance after a
    // successful answer.
    _cashAgain = true;
    return;
  }
  if (!GwHttpRequest::helper) return;  // before start-up: the login sends it
  // Set before the request is made, so a handler that runs during the call still has the last word
  // on the flag.
  _cashUploading = true;
  // The amount is fixed here because totalCash can grow before the answer; the handler needs both
  // numbers to find what was credited in between.
  const int sent = data.totalCash;
  GwHttpRequest::RequestUploadCash(sent, data.cashBase, [sent](const Json* answer, const UploadUserDataResponse& r) {
    GwDataManager::Instance().OnCashUploaded(sent, answer, r.refusedWith);
  });
}

// Merges an upload's answer with credits made while it was under way. Say 130 was sent, 20 was
// credited since (totalCash 150) and the backend answers 125: the base becomes 125, the balance
// 145, and the remaining 20 goes up next.
void GwDataManager::OnCashUploaded(int sent, const Json* answer, std::optional<int> refusedWith) {
  // Both flags are reset first; otherwise the UploadCash call at the end would see an upload in
  // progress and only set _cashAgain.
  _cashUploading = false;
  const bool again = _cashAgain;
  _cashAgain = false;
  if (answer == nullptr) {
    if (refusedWith) {
      // The backend will not take this balance: its own becomes the balance.
      NimboFramework::Debugger::Log("GwDataManager: the backend refused the balance " + std::to_string(sent) +
                                    " (ec " + std::to_string(*refusedWith) + "); its own is asked for");
      // The mark has to go before the player data arrives, since TakePlayerData keeps a differing
      // local balance for as long as it is set.
      data.cashUnsent = false;
      GwHttpRequest::RequestPlayerData();
    }
    return;  // failed on the way: still unsent
  }
  const int creditedMeanwhile = data.totalCash - sent;
  const Json* stored = GwJsonRead::Member(*answer, "totalcash");
  // An answer whose totalcash is missing or not an integer counts as accepting the amount sent.
  const int balance = stored ? GwJsonRead::ToInt(*stored).value_or(sent) : sent;
  data.cashBase = balance;
  data.totalCash = balance + creditedMeanwhile;
  data.cashUnsent = creditedMeanwhile != 0;
  // `again` alone is enough for another round, for example when OnLoginSuccess asked for an upload
  // while this one was running.
  if (data.cashUnsent || again) UploadCash();
}

void GwDataManager::TakeWithdrawnBalance(int totalCash) {
  // The unsent part is measured against the old base, so it must be worked out before cashBase is
  // replaced. With base 100, balance 130 and an answer of 50, the 30 is kept: base 50, balance 80.
  // A negative cashBase counts as nothing unsent.
  const int unsent = data.cashUnsent && data.cashBase >= 0 ? data.totalCash - data.cashBase : 0;
  data.cashBase = totalCash;
  data.totalCash = totalCash + unsent;
  data.cashUnsent = unsent != 0;
  if (data.cashUnsent) UploadCash();
}

// ---- player data ------------------------------------------------------------------------------

namespace {

// Why the member `key` of a player-data answer cannot be taken; empty when it can.
std::string RefusalOf(const std::string& key, const Json& value) {
  // Unknown members match neither table and pass; TakePlayerData then ignores them.
  static const char* const kIntegers[] = {"maxlevel", "loginday", "continuousloginday", "totalcash",
                                          "videonum", "totalpay"};
  static const char* const kTexts[] = {"openid", "nickname", "avatarurl"};
  for (const char* k : kIntegers)
    if (key == k && !GwJsonRead::ToInt(value)) return key + " is not an integer";
  // null is allowed for texts, as TextOf turns it into an empty one.
  for (const char* k : kTexts)
    if (key == k && !value.is_string() && !value.is_null()) return key + " is not a text";
  if (key == "withdrawalrecord") {
    const Json* cash = GwJsonRead::Member(value, "cash");
    if (!value.is_object()) return "withdrawalrecord is not an object";
    if (cash && !cash->is_array()) return "withdrawalrecord.cash is not an array";
    // An object without `cash` is accepted and later empties the flag list, but a `cash` that is
    // null is refused as not an array.
    if (cash)
      for (const Json& flag : *cash)
        if (!GwJsonRead::ToInt(flag)) return "withdrawalrecord.cash holds a value that is not an integer";
  }
  return {};
}

std::string TextOf(const Json& value) { return value.is_string() ? value.get<std::string>() : std::string(); }

}  // namespace

bool GwDataManager::TakePlayerData(const Json& obj, std::string& reason) {
  if (!obj.is_object()) {
    reason = "data is not an object";
    return false;
  }
  // 1. Check every member before anything changes.
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    reason = RefusalOf(it.key(), *it);
    if (!reason.empty()) return false;
  }
  // 2. Take them, in answer order.
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    const std::string& key = it.key();
    const Json& v = *it;
    if (key == "maxlevel") data.maxLevel = *GwJsonRead::ToInt(v);
    else if (key == "loginday") data.loginDay = *GwJsonRead::ToInt(v);
    else if (key == "continuousloginday") data.continuousLoginDay = *GwJsonRead::ToInt(v);
    else if (key == "videonum") data.videoNum = *GwJsonRead::ToInt(v);
    else if (key == "openid") data.openId = TextOf(v);
    else if (key == "nickname") SetNickname(TextOf(v));
    else if (key == "avatarurl") SetAvatarUrl(TextOf(v));
    else if (key == "withdrawalrecord") SetWithdrawRecord(v);
    else if (key == "totalcash") {
      // With 130 held locally and unsent, a backend value of 100 changes nothing, while 130 shows
      // that the upload arrived even if its answer was lost, so the mark is cleared.
      int backend = *GwJsonRead::ToInt(v);
      // A balance with unconfirmed credits stays (it goes up again, with its base) unless the
      // backend already holds it.
      if (!data.cashUnsent || backend == data.totalCash) {
        data.totalCash = backend;
        data.cashBase = backend;
        data.cashUnsent = false;
      }
    }
  }
  return true;
}

// The platform name wins over the backend's: equal names are just stored, and a different one is
// stored and uploaded. With no platform name the guest name is used, even if the backend sent
// another.
void GwDataManager::SetNickname(const std::string& backendNickname) {
  const std::string platform = PlatformDataHelper::GetNickname();
  if (!platform.empty() && platform == backendNickname) {
    data.nickname = backendNickname;
  } else if (platform.empty()) {
    // Uses the id in the record at this moment, so playerId has to be up to date before the
    // nickname is taken.
    data.nickname = "游客" + std::to_string(data.playerId);
  } else {
    data.nickname = platform;
    GwHttpRequest::RequestUploadData("nickname", Json(platform), false);
  }
}

void GwDataManager::SetAvatarUrl(const std::string& backendAvatarUrl) {
  const std::string platform = PlatformDataHelper::GetAvatarUrl();
  if (platform.empty()) return;  // the previous address stays
  data.avatarUrl = platform;
  // Uploads only on a difference, so player data that already matches causes no request.
  if (platform != backendAvatarUrl) GwHttpRequest::RequestUploadData("avatarurl", Json(platform), false);
}

void GwDataManager::SetWithdrawRecord(const Json& obj) {
  // Cleared before the checks, so an answer without a `cash` array leaves no flags and IsWithdrawn
  // says false for every tier.
  data.withdrawRecord.clear();
  const Json* cash = GwJsonRead::Member(obj, "cash");
  if (!cash || !cash->is_array()) return;
  for (const Json& flag : *cash) data.withdrawRecord.push_back(GwJsonRead::ToInt(flag).value_or(0));
}

// ---- listening --------------------------------------------------------------------------------

void GwDataManager::OnEnable() {
  // Each Add here needs its matching Remove in OnDisable, with the same object and method.
  GwHttpResponseEvent::onWithdrawConfig.Add(this, &GwDataManager::OnWithdrawConfig);
  GwHttpResponseEvent::onWithdrawRecord.Add(this, &GwDataManager::OnWithdrawRecord);
  GwHttpResponseEvent::onGetRankData.Add(this, &GwDataManager::OnGetRankData);
  GwHttpResponseEvent::onRankWithdrawConfig.Add(this, &GwDataManager::OnRankWithdrawConfig);
  GwHttpResponseEvent::onRankWithdrawRecord.Add(this, &GwDataManager::OnRankWithdrawRecord);
  GwHttpResponseEvent::onGetRankRewardData.Add(this, &GwDataManager::OnGetRankRewardData);
  GwHttpResponseEvent::onGetCustomData.Add(this, &GwDataManager::OnGetCustomData);
  GwHttpResponseEvent::onLoginSuccess.Add(this, &GwDataManager::OnLoginSuccess);
  NimboFramework::PlatformEvent::updateDataEvent.Add(this, &GwDataManager::OnSetCustomData);
}

void GwDataManager::OnDisable() {
  GwHttpResponseEvent::onWithdrawConfig.Remove(this, &GwDataManager::OnWithdrawConfig);
  GwHttpResponseEvent::onWithdrawRecord.Remove(this, &GwDataManager::OnWithdrawRecord);
  GwHttpResponseEvent::onGetRankData.Remove(this, &GwDataManager::OnGetRankData);
  GwHttpResponseEvent::onRankWithdrawConfig.Remove(this, &GwDataManager::OnRankWithdrawConfig);
  GwHttpResponseEvent::onRankWithdrawRecord.Remove(this, &GwDataManager::OnRankWithdrawRecord);
  GwHttpResponseEvent::onGetRankRewardData.Remove(this, &GwDataManager::OnGetRankRewardData);
  GwHttpResponseEvent::onGetCustomData.Remove(this, &GwDataManager::OnGetCustomData);
  GwHttpResponseEvent::onLoginSuccess.Remove(this, &GwDataManager::OnLoginSuccess);
  NimboFramework::PlatformEvent::updateDataEvent.Remove(this, &GwDataManager::OnSetCustomData);
}

void GwDataManager::OnWithdrawConfig(const Json& obj) {
  // The list is replaced before the event is raised, so listeners that read it see the new tiers;
  // the other list handlers keep this order too.
  withdrawConfigs = GwDataHelper::MakeWithdrawConfigs(obj);
  onWithdrawConfigs.Raise();
}

void GwDataManager::OnWithdrawRecord(const Json& array) {
  withdrawRecords = GwDataHelper::MakeWithdrawRecords(array);
  onWithdrawRecords.Raise();
}

void GwDataManager::OnGetRankData(const Json& answer, const std::string& rankName, bool onlyMe) {
  // An answer without the player's own entry removes the stored one, so an old position does not
  // linger.
  if (auto mine = GwDataHelper::MakeMyRankData(answer)) myRankDatas[rankName] = *mine;
  else myRankDatas.erase(rankName);
  // An answer for the player alone leaves the leaderboard fetched earlier in place.
  if (!onlyMe) rankDatas[rankName] = GwDataHelper::MakeRankDatas(answer);
  onGetRankData.Raise(onlyMe);
}

void GwDataManager::OnRankWithdrawConfig(const Json& obj) {
  rankWithdrawConfigs = GwDataHelper::MakeRankWithdrawConfigs(obj);
  onRankWithdrawConfigs.Raise();
}

void GwDataManager::OnRankWithdrawRecord(const Json& array) {
  rankWithdrawRecords = GwDataHelper::MakeRankWithdrawRecords(array);
  onRankWithdrawRecords.Raise();
}

void GwDataManager::OnGetRankRewardData(const Json& array) {
  myRewards = GwDataHelper::MakeRankRewardDatas(array);
  onGetMyRankReward.Raise();
}

void GwDataManager::OnGetCustomData(const Json& answer) { GwDataHelper::HandleCustomData(answer); }

// An empty platform value is not taken: it would replace the guest name ("游客" + id) or the
// stored avatar with nothing and upload that.
void GwDataManager::OnSetCustomData() {
  const std::string nickname = PlatformDataHelper::GetNickname();
  if (!nickname.empty() && nickname != data.nickname) {
    // Stored before the upload, so a repeated platform event with the same name finds no
    // difference and sends nothing.
    data.nickname = nickname;
    GwHttpRequest::RequestUploadData("nickname", Json(nickname), false);
  }
  const std::string avatar = PlatformDataHelper::GetAvatarUrl();
  if (!avatar.empty() && avatar != data.avatarUrl) {
    data.avatarUrl = avatar;
    GwHttpRequest::RequestUploadData("avatarurl", Json(avatar), false);
  }
}

// Credits from before a quit whose upload was never answered go up once the login is back.
void GwDataManager::OnLoginSuccess(int) {
  // If an upload is already under way, this only sets _cashAgain, so a login does not start a
  // second one beside it.
  if (data.cashUnsent) UploadCash();
}

}  // namespace Gwnet
