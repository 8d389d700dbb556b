#pragma once
// FbIgSetting: the settings asset "FbIgSetting" (settings/FbIgSetting.json) of the HTML5 games
// platform: ad unit ids, the built-in purchase catalogue, leaderboard names (addressed by index)
// and share entries.
//
// Instance() loads the asset once and keeps it. A missing or unreadable file gives an empty
// setting (logged when unreadable), so the adapter has no catalogue, no leaderboard and nothing
// to share; a later call does not try again.
#include <string>
#include <vector>

#include "framework/instant_games/AdUnit.h"
#include "framework/instant_games/PurchaseCatalog.h"
#include "framework/instant_games/ShareConfig.h"

namespace NimboFramework {

struct FbIgSetting {
  AdUnit adUnit;
  std::vector<PurchaseCatalog> catalogs;
  std::vector<std::string> leaderboardNames;
  std::vector<ShareConfig> shareConfigs;

  template <class V>
  void VisitFields(V& v) {
    v("adUnit", adUnit);
    v("catalogs", catalogs);
    v("leaderboardNames", leaderboardNames);
    v("shareConfigs", shareConfigs);
  }

  static constexpr const char* kAssetName = "FbIgSetting";
  static const FbIgSetting& Instance();
};

}  // namespace NimboFramework
