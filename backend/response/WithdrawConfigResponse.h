#pragma once
// WithdrawConfigResponse: raises onWithdrawConfig with the answer's `withdrawConfig` object (nothing
// when it is missing or no object).
#include <string>

#include "backend/response/GwHttpResponse.h"

namespace Gwnet {

class WithdrawConfigResponse : public GwHttpResponse {
 public:
  void OnSuccess(const engine::Json& data) override;
};

}  // namespace Gwnet
