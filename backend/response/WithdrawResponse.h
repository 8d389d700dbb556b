#pragma once
// WithdrawResponse: the withdrawal answer. Success: the toast "提现成功!", the balance and the
// total withdrawn from the answer, onWithdrawSuccess with the tier id. Failure: the status texts
// "-1" to "-6" as their toasts, any other text shown as it is.
#include <string>

#include "backend/response/GwHttpResponse.h"

namespace Gwnet {

class WithdrawResponse : public GwHttpResponse {
 public:
  explicit WithdrawResponse(int id) : _id(id) {}
  void OnSuccess(const engine::Json& data) override;
  void OnFailed(const std::string& errMsg) override;
  // The toast for a failure text.
  static std::string FailureText(const std::string& errMsg);

 private:
  int _id;
};

}  // namespace Gwnet
