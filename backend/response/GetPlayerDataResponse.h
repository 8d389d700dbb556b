#pragma once
// GetPlayerDataResponse: the player data answer, copied into GwUserData (see GwDataManager::TakePlayerData),
// then onGetPlayerData is raised with the `data` object. A `data` member that is missing or holds a
// member of the wrong type changes nothing and raises nothing.
#include <string>

#include "backend/response/GwHttpResponse.h"

namespace Gwnet {

class GetPlayerDataResponse : public GwHttpResponse {
 public:
  void OnSuccess(const engine::Json& data) override;
};

}  // namespace Gwnet
