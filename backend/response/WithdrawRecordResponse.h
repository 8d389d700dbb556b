#pragma once
// WithdrawRecordResponse: raises onWithdrawRecord with the answer's `data` array (nothing when it is
// missing or no array).
#include <string>

#include "backend/response/GwHttpResponse.h"

namespace Gwnet {

class WithdrawRecordResponse : public GwHttpResponse {
 public:
  void OnSuccess(const engine::Json& data) override;
};

}  // namespace Gwnet
