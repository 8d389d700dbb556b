#pragma once
// GwDataManager: the client's copy of what the backend knows about the player: the persistent
// record GwUserData ("GwUserData" in the save store, written at pause and quit), and the lists
// fetched during the run (withdrawal tiers and history, leaderboards and their rewards).
//
// Index: start-up · run-only lists · withdrawal tiers · balance · player data · listening
//
// While enabled it listens to the answer events (GwHttpResponseEvent) and replaces each list with
// its parser's result (GwDataHelper), raising its own event after; it forwards the custom values
// to the plugin, and uploads the platform nickname and avatar when the platform data changes.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "backend/GwRankData.h"
#include "backend/GwRankRewardData.h"
#include "backend/GwRankWithdrawConfig.h"
#include "backend/GwRankWithdrawRecord.h"
#include "backend/GwUserData.h"
#include "backend/GwWithdrawConfig.h"
#include "backend/GwWithdrawRecord.h"
#include "engine/core/Event.h"
#include "engine/json/JsonFwd.h"
#include "framework/data/DataSingleton.h"

namespace Gwnet {

class GwDataManager : public NimboFramework::DataSingleton<GwDataManager, GwUserData> {
 public:
  GwUserData Default() override { return GwUserData{}; }

  // ---- start-up ----
  // Sends "login", "getLate", "getAdId" and "getGameConfig" at once (the last three with the
  // saved player id). Called by GwHttpRequest::Init.
  void Init() override;

  // ---- run-only lists (not saved) ----
  std::vector<GwWithdrawConfig> withdrawConfigs;
  std::vector<GwWithdrawRecord> withdrawRecords;
  std::map<std::string, GwRankData> myRankDatas;
  std::map<std::string, std::vector<GwRankData>> rankDatas;
  std::map<std::string, std::vector<GwRankWithdrawConfig>> rankWithdrawConfigs;
  std::vector<GwRankWithdrawRecord> rankWithdrawRecords;
  std::vector<GwRankRewardData> myRewards;

  static engine::Event<> onWithdrawConfigs;
  static engine::Event<> onWithdrawRecords;
  static engine::Event<> onRankWithdrawConfigs;
  static engine::Event<> onRankWithdrawRecords;
  static engine::Event<> onGetMyRankReward;
  static engine::Event<bool> onGetRankData;

  // ---- withdrawal tiers (positions in withdrawConfigs) ----
  // Whether withdrawRecord marks the tier at `index` used up (false outside the list).
  bool IsWithdrawn(int index) const;
  // The tier's videoNumLimit; 0 outside the tier list.
  int GetWithdrawVideoLimit(int id) const;
  // 1: can be taken (not used up, enough videos); 0: used up; -1: locked or no such tier.
  int GetWithdrawStatus(int index) const;
  // The first tier that is not used up; none when all are (or there are none).
  std::optional<GwWithdrawConfig> GetCurWithdrawConfig() const;
  // Some tier not used up whose login-day, video and best-score limits are all met.
  bool AnyValidWithdraw(int limit) const;

  // ---- balance ----
  // Credits a cash reward: totalCash += amount, marked unsent and saved at once (so a quit before
  // the answer keeps it), then uploaded. Returns the new balance.
  int CreditCash(int amount);
  // Uploads totalCash with the balance it was computed from (cashBase), one upload at a time:
  //   - taken: the backend's answer is the balance (credits made meanwhile are added to it) and
  //     the new base; the mark is cleared when nothing was credited meanwhile, else the next
  //     upload goes;
  //   - refused by the backend: the mark is cleared and the player data asked for again, so the
  //     balance becomes the backend's;
  //   - failed on the way: the mark stays; the next credit or the next login sends it again.
  void UploadCash();
  // A withdrawal's answer: `totalCash` is the new balance (and base); credits not uploaded yet
  // stay on top of it and go up.
  void TakeWithdrawnBalance(int totalCash);

  // ---- player data ----
  // Copies a player-data answer's `data` into the record. Every known member is checked first: one
  // of the wrong type refuses the whole object (false, and `reason`), and nothing is changed.
  bool TakePlayerData(const engine::Json& data, std::string& reason);
  void SetNickname(const std::string& backendNickname);
  void SetAvatarUrl(const std::string& backendAvatarUrl);
  void SetWithdrawRecord(const engine::Json& obj);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // ---- listening ----
  void OnWithdrawConfig(const engine::Json& obj);
  void OnWithdrawRecord(const engine::Json& array);
  void OnGetRankData(const engine::Json& answer, const std::string& rankName, bool onlyMe);
  void OnRankWithdrawConfig(const engine::Json& obj);
  void OnRankWithdrawRecord(const engine::Json& array);
  void OnGetRankRewardData(const engine::Json& array);
  void OnGetCustomData(const engine::Json& answer);
  void OnSetCustomData();
  void OnLoginSuccess(int playerId);
  void OnCashUploaded(int sent, const engine::Json* answer, std::optional<int> refusedWith);

  bool _cashUploading = false;  // one balance upload at a time
  bool _cashAgain = false;      // credited while it was under way
};

}  // namespace Gwnet
