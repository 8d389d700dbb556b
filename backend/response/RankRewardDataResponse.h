#pragma once
// RankRewardDataResponse: raises onGetRankRewardData with the answer's `data` array (nothing when it
// is missing or no array).
#include <string>

#include "backend/response/GwHttpResponse.h"

namespace Gwnet {

class RankRewardDataResponse : public GwHttpResponse {
 public:
  void OnSuccess(const engine::Json& data) override;
};

}  // namespace Gwnet
