#pragma once
// RankWithdrawConfigResponse: raises onRankWithdrawConfig with the answer's `withdrawConfig` object
// (nothing when it is missing or no object).
#include <string>

#include "backend/response/GwHttpResponse.h"

namespace Gwnet {

class RankWithdrawConfigResponse : public GwHttpResponse {
 public:
  void OnSuccess(const engine::Json& data) override;
};

}  // namespace Gwnet
