/*
 * Turns backend actions into posts: an envelope from the installed helper, the action's own
 * members, and a fresh response handler that travels with them. Actions without members go through
 * SendPlain; the others take the envelope, return if there is none, add to it and call Send.
 * Shared state is the static `helper`, which Init must set first, and the player record in
 * GwDataManager, from which the open id is read. Callers get nothing back; the outcome goes to the
 * handler.
 */
#include "backend/GwHttpRequest.h"

#include "backend/GwDataManager.h"
#include "backend/GwServerManager.h"
#include "backend/response/BindWechatResponse.h"
#include "backend/response/GetCustomDataResponse.h"
#include "backend/response/GetGameConfigResponse.h"
#include "backend/response/GetPlayerDataResponse.h"
#include "backend/response/LoginResponse.h"
#include "backend/response/RankDataResponse.h"
#include "backend/response/RankRewardDataResponse.h"
#include "backend/response/RankWithdrawConfigResponse.h"
#include "backend/response/RankWithdrawRecordResponse.h"
#include "backend/response/UploadUserDataResponse.h"
#include "backend/response/WithdrawConfigResponse.h"
#include "backend/response/WithdrawRecordResponse.h"
#include "backend/response/WithdrawResponse.h"
#include "engine/json/Json.h"
#include "framework/core/SingletonRegistry.h"

namespace Gwnet {

using engine::Json;

namespace {

// Posts `request` with `handler`; nothing before Init.
void Send(const Json& request, std::unique_ptr<GwHttpResponse> handler) {
  // A pointer to the caller's local object is enough, because Request dumps it to text before its
  // routine starts. Without a manager the handler is destroyed here, uncalled.
  if (GwServerManager* manager = GwServerManager::TryInstance()) manager->Request(&request, std::move(handler));
}

// The envelope of `action`, or none before Init.
std::optional<Json> Envelope(const std::string& action) {
  // None, not an empty object, so that callers can stop before they use `helper` themselves, as
  // RequestPlayerData does.
  if (!GwHttpRequest::helper) return std::nullopt;
  return GwHttpRequest::helper->MakeBasePostData(action);
}

// An action with no members of its own.
template <class Handler>
void SendPlain(const std::string& action) {
  if (auto request = Envelope(action)) Send(*request, std::make_unique<Handler>());
}

}  // namespace

void GwHttpRequest::Init() { Init(std::make_unique<GwRequestHelper>()); }

void GwHttpRequest::Init(std::unique_ptr<GwRequestHelper> h) {
  // Adds the reset only while no helper is installed, so swapping helpers with a second Init does
  // not add it again. Once the reset has emptied `helper`, the next Init registers it anew.
  if (!helper) NimboFramework::SingletonRegistry::AddReset([] { helper.reset(); });
  helper = std::move(h);
  // Must follow the line above: the start-up requests come back through this class, and Envelope
  // would drop them while `helper` is empty.
  GwDataManager::Instance().Init();
}

void GwHttpRequest::RequestLogin() { SendPlain<LoginResponse>("login"); }

void GwHttpRequest::RequestCustomData(const std::string& api) { SendPlain<GetCustomDataResponse>(api); }

void GwHttpRequest::RequestGameConfig() { SendPlain<GetGameConfigResponse>("getGameConfig"); }

void GwHttpRequest::RequestPlayerData() {
  auto request = Envelope("getPlayerData");
  if (!request) return;
  (*request)["info"] = engine::DumpJson(helper->MakeUserRequestDatas());
  Send(*request, std::make_unique<GetPlayerDataResponse>());
}

void GwHttpRequest::RequestWithdrawConfig() { SendPlain<WithdrawConfigResponse>("getWithdrawConfig"); }

void GwHttpRequest::RequestRankWithdrawConfig() {
  SendPlain<RankWithdrawConfigResponse>("getWeekRankWithdrawConfig");
}

void GwHttpRequest::RequestMyRankReward() { SendPlain<RankRewardDataResponse>("getWeekRankCanWithdrawData"); }

void GwHttpRequest::RequestBindWx() {
  auto request = Envelope("bindWxOpenid");
  if (!request) return;
  (*request)["openid"] = GwDataManager::Instance().data.openId;
  Send(*request, std::make_unique<BindWechatResponse>());
}

void GwHttpRequest::RequestWithdraw(int id) {
  auto request = Envelope("withdraw");
  if (!request) return;
  (*request)["openid"] = GwDataManager::Instance().data.openId;
  (*request)["degree"] = id;
  (*request)["type"] = "cash";
  // The id goes into the handler as well as into `degree`, since OnSuccess is given the answer
  // alone.
  Send(*request, std::make_unique<WithdrawResponse>(id));
}

void GwHttpRequest::RequestWithdrawRecord() { SendPlain<WithdrawRecordResponse>("withdrawRecord"); }

void GwHttpRequest::RequestUploadData(const std::string& key, const Json& value, bool isRank) {
  auto request = Envelope("updatePlayerData");
  if (!request) return;
  // One pair, sent as text inside the request, not as a nested object: key "maxlevel" with value
  // 12 gives `info` the string {"maxlevel":12}, or `rankInfo` when isRank is set.
  Json info = Json::object();
  info[key] = value;
  (*request)[isRank ? "rankInfo" : "info"] = engine::DumpJson(info);
  Send(*request, std::make_unique<UploadUserDataResponse>());
}

void GwHttpRequest::RequestUploadCash(int totalCash, int baseCash, UploadUserDataResponse::Done done) {
  auto request = Envelope("updatePlayerData");
  // Before Init `done` is destroyed uncalled, so a caller must not wait for it.
  if (!request) return;
  (*request)["info"] = engine::DumpJson(Json{{"totalcash", totalCash}});
  // Zero is a real balance and is sent; a negative value stands for "none known". With totalCash
  // 120 and baseCash 100 both numbers go out, a change of 20.
  if (baseCash >= 0) (*request)["basecash"] = baseCash;
  Send(*request, std::make_unique<UploadUserDataResponse>(std::move(done)));
}

void GwHttpRequest::RequestUploadVideoEvent() {
  auto request = Envelope("updatePlayerData");
  if (!request) return;
  (*request)["event"] = "videonum";
  Send(*request, std::make_unique<UploadUserDataResponse>());
}

void GwHttpRequest::RequestRankData(const std::string& rankName, bool onlyMe) {
  auto request = Envelope("rankGet");
  if (!request) return;
  (*request)["rankName"] = rankName;
  (*request)["info"] = engine::DumpJson(Json::array({"nickname", "avatarurl"}));
  // The range is sent for the whole board only; a request for the player's own entry leaves both
  // members out.
  if (!onlyMe) {
    (*request)["beginIndex"] = 1;
    (*request)["length"] = 50;
  }
  // The handler keeps the name and the flag, because listeners of onGetRankData receive them
  // beside the answer.
  Send(*request, std::make_unique<RankDataResponse>(rankName, onlyMe));
}

void GwHttpRequest::RequestRankWithdrawRecord() {
  SendPlain<RankWithdrawRecordResponse>("weekRankWithdrawRecord");
}

}  // namespace Gwnet
