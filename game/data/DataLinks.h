#pragma once
// STAND-IN: the links of the data managers to the backend client, which is not built yet.
//
// The game configuration and the user data talk to the backend client (its answer events and its
// copy of the player record, GwUserData). Each link is one slot here; an empty slot does nothing
// (no backend: the best score stays local and there is no WeChat login). When the backend client
// exists, the managers call it directly and these slots go away.
//
// Index: backend events · backend player record · tests
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/json/JsonFwd.h"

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

  // ---- tests ----
  // Empties every slot and event.
  static void Reset();
};

}  // namespace NimboBlocks
