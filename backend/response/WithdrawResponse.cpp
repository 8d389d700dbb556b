#include "backend/response/WithdrawResponse.h"

#include "backend/GwDataManager.h"
#include "backend/GwHttpResponseEvent.h"
#include "backend/GwJsonRead.h"
#include "engine/json/Json.h"
#include "framework/core/Debugger.h"
#include "framework/ui/GameTips.h"

namespace Gwnet {

void WithdrawResponse::OnSuccess(const engine::Json& data) {
  GwHttpResponse::OnSuccess(data);
  NimboFramework::GameTips::PopTips("提现成功!");
  // The balance and the total withdrawn from the answer; a member that is missing or not an
  // integer keeps the stored value (zeroing the balance would upload a wrong one later).
  GwUserData& record = GwDataManager::Instance().data;
  const engine::Json* cash = GwJsonRead::Member(data, "totalcash");
  const engine::Json* pay = GwJsonRead::Member(data, "totalpay");
  std::optional<int> totalCash = cash ? GwJsonRead::ToInt(*cash) : std::nullopt;
  std::optional<int> totalPay = pay ? GwJsonRead::ToInt(*pay) : std::nullopt;
  if (totalCash) GwDataManager::Instance().TakeWithdrawnBalance(*totalCash);
  if (totalPay) record.totalPay = *totalPay;
  if (!totalCash || !totalPay)
    NimboFramework::Debugger::Log("WithdrawResponse: the answer lacks totalcash or totalpay; the stored values are kept");
  GwHttpResponseEvent::onWithdrawSuccess.Raise(_id);
}

std::string WithdrawResponse::FailureText(const std::string& errMsg) {
  if (errMsg == "-1") return "超过该门槛提现次数上限!";
  if (errMsg == "-2") return "累计登录天数不够!";
  if (errMsg == "-3") return "观看视频次数不够!";
  if (errMsg == "-4") return "游戏等级不够!";
  if (errMsg == "-5") return "余额不足!";
  if (errMsg == "-6") return "超过该门槛提现总金额上限!";
  return errMsg;
}

void WithdrawResponse::OnFailed(const std::string& errMsg) {
  GwHttpResponse::OnFailed(errMsg);
  NimboFramework::GameTips::PopTips(FailureText(errMsg));
}

}  // namespace Gwnet
