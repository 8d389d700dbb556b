#pragma once
// STAND-IN: the links of the data managers to subsystems that are not built yet.
//
// The game configuration and the save records talk to the backend client (its answer events and
// its copy of the player record, GwUserData), to analytics (TrackManager, and GameTrack, which
// sits above this folder in game/screens) and to the play flow (the game in progress at a save).
// Each link is one slot here: the start-up fills it (one line each, AppInit::ConnectAnalytics for
// analytics), and the data managers call it. An empty slot does nothing (no analytics: nothing is
// reported; no backend: the best score stays local and there is no WeChat login; no play flow:
// the saved game stays as it is). When the backend client and the play flow's capture exist, the
// managers can call them directly and their slots go away.
//
// Index: backend events · backend player record · analytics · play flow · tests
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/json/JsonFwd.h"
#include "game/data/PlayEnums.h"
#include "game/data/PlaySnapshot.h"

namespace NimboBlocks {

class DataLinks {
 public:
  // ---- backend events (GwHttpResponseEvent) ----
  // Raised with the configuration answer's `gameConfig` object; GameConfigManager listens while
  // enabled.
  static inline engine::Event<const engine::Json&> onGetGameConfig;
  // Raised with the player-data answer's `data` object, after the backend client has copied it
  // into its player record; UserDataManager listens while enabled.
  static inline engine::Event<const engine::Json&> onGetPlayerData;

  // ---- backend player record (GwUserData) ----
  static inline std::function<std::string()> gwOpenId;  // `openId`: empty without a WeChat login
  static inline std::function<int()> gwMaxLevel;        // `maxLevel`: the best score it keeps

  // ---- analytics ----
  // TrackManager.UserSet with a one-member object ({"config_version": "1.0.0"}).
  static inline std::function<void(const engine::Json&)> trackUserSet;
  // GameTrack.ChangeProp(type, new - old): the event "prop_change".
  static inline std::function<void(PropType, int)> trackChangeProp;
  // GameTrack.UpdateRefreshNum / UpdateBombNum / UpdateBrushNum by type: "prop_refresh", ...
  static inline std::function<void(PropType, int)> trackPropNum;

  // ---- play flow ----
  // The game in progress, asked for by GameDataManager before every save.
  static inline std::function<std::optional<PlaySnapshot>()> playSnapshot;

  // ---- tests ----
  // Empties every slot and event.
  static void Reset();
};

}  // namespace NimboBlocks
