#pragma once
// FbIgManager: the adapter to the HTML5 games platform (Instant Games): the purchase catalogue,
// leaderboards, player data and sharing. Its scene object is named "FbIgManager", so that the
// platform's answers (OnGetLeaderboard, OnGetPlayerData, OnPause) reach it through the bridge.
//
// Index: events · operations · platform answers
//
// Off the games platform (PlatformManager::IsFbIg() false, as on a phone or the desktop) the
// leaderboard, player-data and share operations send nothing; only the purchase catalogue works.
// On it (the browser build) they call the platform class "com.nimbo.plugin.mgr.FbIgManager":
//   uploadScore(leaderboard name, score)   getLeaderboard(leaderboard name)
//   getPlayerData(key)                     share(text, Base64 image)
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "framework/core/AutoSingleton.h"
#include "framework/instant_games/PurchaseCatalog.h"

namespace NimboFramework {

struct ShareConfig;

class FbIgManager : public AutoSingleton<FbIgManager> {
 public:
  static constexpr const char* kPlatformClass = "com.nimbo.plugin.mgr.FbIgManager";
  static constexpr const char* kPurchaseCatalog = "kPurchaseCatalog";

  // ---- events (each starts with one listener that does nothing) ----
  static engine::Event<const std::string&> onGetLeaderboard;
  static engine::Event<const std::string&, const std::string&> onGetPlayerData;  // key, value
  static engine::Event<> onPause;

  // ---- operations ----
  // The platform data's "kPurchaseCatalog" (re-read) when it is a JSON array, one product per
  // element; otherwise the settings asset's catalogue.
  std::vector<PurchaseCatalog> GetPurchaseCatalogs();
  // An index outside the asset's leaderboard names is refused (logged, nothing sent).
  void UploadScore(int score, int leaderboardIndex);
  void GetLeaderboard(int leaderboardIndex);
  void GetPlayerData(const std::string& key);
  // The share entry with that id; an unknown id is refused (logged, nothing sent).
  void Share(int id);

  // ---- platform answers ----
  void OnGetLeaderboard(const std::string& text);
  // A JSON object: onGetPlayerData once per member, in order, with the member's name and its
  // value as text (an object as its JSON text); null members are skipped.
  void OnGetPlayerData(const std::string& text);
  void OnPause(const std::string& text = {});

  bool OnMessage(std::string_view method, const std::string& text) override;

 private:
  // The leaderboard name at `index`, or none (logged) when the index is outside the list.
  const std::string* LeaderboardName(int index, const char* operation) const;
  static const ShareConfig* FindShare(int id);
};

}  // namespace NimboFramework
