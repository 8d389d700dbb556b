#pragma once
// FbIgDataManager: owns the FbIgData record. It never saves at pause or quit; only an explicit
// Save() writes it.
#include "framework/data/DataSingleton.h"
#include "framework/instant_games/FbIgData.h"

namespace NimboFramework {

class FbIgDataManager : public DataSingleton<FbIgDataManager, FbIgData> {
 public:
  FbIgData Default() override { return FbIgData{}; }

 protected:
  bool IsAutoSave() override { return false; }
};

}  // namespace NimboFramework
