#pragma once
// RankDataResponse: raises onGetRankData with the whole answer, the rank name and the only-me
// flag of the request.
#include <string>
#include <utility>

#include "backend/response/GwHttpResponse.h"

namespace Gwnet {

class RankDataResponse : public GwHttpResponse {
 public:
  RankDataResponse(std::string rankName, bool isOnlyMe)
      : _rankName(std::move(rankName)), _isOnlyMe(isOnlyMe) {}
  void OnSuccess(const engine::Json& data) override;

 private:
  std::string _rankName;
  bool _isOnlyMe;
};

}  // namespace Gwnet
