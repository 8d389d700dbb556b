#pragma once
// UserData: what the device remembers about the player, stored as "UserData": the prop stock,
// best score and level, tutorial progress, the reward timers and the per-day counters.
//   isComment         the player has gone to review the game in the store
//   refresh, bomb,    props owned; written only through SetRefresh / SetBomb / SetBrush (or
//   brush             SetPropCount), which raise PropChangeEvent and DataChanged
//   bestScore         the best score ever reached (the backend keeps it under "maxlevel")
//   bestLevel         the highest level reached
//   isFinishTutorial  the tutorial has been completed
//   guideStep         the tutorial step to do next, from 1
//   startRedCdEnd     the moment from which the start reward may be offered again
//   onlineRedCdEnd    the moment from which the online reward may be taken again
//   onlineRedCount    online rewards taken on the day in its key (UserDataManager::OnlineRedCount)
//   isPopComment      the review prompt was shown on the day in its key (UserDataManager::IsPopComment)
// Date-times are local; a new record holds the zero date-time in both timers.
#include <cstdint>

#include "engine/core/Event.h"
#include "framework/data/DataBase.h"
#include "framework/data/TimeValue.h"
#include "framework/time/DateTime.h"
#include "game/data/GameLimits.h"
#include "game/data/PropStatus.h"
#include "game/data/PropType.h"

namespace NimboBlocks {

struct UserData : NimboFramework::DataBase {
  bool isComment = false;
  int32_t refresh = 0;
  int32_t bomb = 0;
  int32_t brush = 0;
  int32_t bestScore = 0;
  int32_t bestLevel = 0;
  bool isFinishTutorial = false;
  int32_t guideStep = 1;
  NimboFramework::DateTime startRedCdEnd;
  NimboFramework::DateTime onlineRedCdEnd;
  NimboFramework::TimeValue<int32_t> onlineRedCount;
  NimboFramework::TimeValue<bool> isPopComment;

  // ---- the prop stock ----
  // A prop's stock is about to move by `diff` (new - old), the old count still stored: the level
  // being played answers with the analytics of the change ("prop_change").
  static inline engine::Event<PropType, int32_t> PropChangeEvent;

  int32_t Refresh() const { return refresh; }
  int32_t Bomb() const { return bomb; }
  int32_t Brush() const { return brush; }
  void SetRefresh(int32_t count) { SetPropCount(PropType::REFRESH, count); }
  void SetBomb(int32_t count) { SetPropCount(PropType::BOMB, count); }
  void SetBrush(int32_t count) { SetPropCount(PropType::BRUSH, count); }
  // The stock of one prop.
  int32_t PropCount(PropType type) const;
  // Sets the stock of one prop:
  //   1. a count is held to 0 .. kMaxPropStock (a stock never goes negative);
  //   2. the same count as now: nothing happens;
  //   3. PropChangeEvent with the change new - old;
  //   4. the count is stored;
  //   5. DataChanged is raised;
  //   6. the new stock goes to analytics as a user property ("prop_refresh", ...).
  void SetPropCount(PropType type, int32_t count);
  // SetPropCount(type, PropCount(type) + delta).
  void AddProp(PropType type, int32_t delta);

  template <class V>
  void VisitFields(V& v) {
    v("isComment", isComment);
    v("refresh", refresh);
    v("bomb", bomb);
    v("brush", brush);
    v("bestScore", bestScore);
    v("bestLevel", bestLevel);
    v("isFinishTutorial", isFinishTutorial);
    v("guideStep", guideStep);
    v("startRedCdEnd", startRedCdEnd);
    v("onlineRedCdEnd", onlineRedCdEnd);
    v("onlineRedCount", onlineRedCount);
    v("isPopComment", isPopComment);
  }
  // Every member's range (RangeCheck, limits in GameLimits.h).
  template <class C>
  void CheckRanges(C& c) {
    c("refresh", refresh, 0, kMaxPropStock);
    c("bomb", bomb, 0, kMaxPropStock);
    c("brush", brush, 0, kMaxPropStock);
    c("bestScore", bestScore, 0, kMaxScore);
    c("bestLevel", bestLevel, 0, kMaxLevel);
    c("guideStep", guideStep, 1, kMaxGuideStep);
    c("onlineRedCount.value", onlineRedCount.value, 0, kMaxCount);
  }
  bool operator==(const UserData&) const = default;

 private:
  int32_t* PropField(PropType type);
};

}  // namespace NimboBlocks
