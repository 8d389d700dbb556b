#pragma once
// GameData: the game in progress, stored as "GameData", so that a game interrupted by the system
// resumes where it stood. A game runs from a fresh record until the next reset (game over or
// restart); passing a level keeps the record.
//   propStatus        the prop selected when the game was saved
//   curScore          the score of the game, over all its levels
//   curLevel          the level in progress, from 1
//   isNewBest         this game has set a new best score
//   blockSaves        the blocks on the board when saved; empty when there is no board to restore
//   useRefreshCnt, useBombCnt, useBrushCnt
//                     uses of each prop in this game
//   videoPropNum      prop grants obtained by watching a video in this game
//   gameDuration      play time of this game in seconds of game time
#include <cstdint>
#include <vector>

#include "framework/data/DataBase.h"
#include "game/data/BlockSave.h"
#include "game/data/GameLimits.h"
#include "game/data/PropStatus.h"
#include "game/data/PropType.h"

namespace NimboBlocks {

struct GameData : NimboFramework::DataBase {
  PropStatus propStatus = PropStatus::NONE;
  int32_t curScore = 0;
  int32_t curLevel = 1;
  bool isNewBest = false;
  std::vector<BlockSave> blockSaves;
  int32_t useRefreshCnt = 0;
  int32_t useBombCnt = 0;
  int32_t useBrushCnt = 0;
  int32_t videoPropNum = 0;
  float gameDuration = 0.f;

  template <class V>
  void VisitFields(V& v) {
    v("propStatus", propStatus);
    v("curScore", curScore);
    v("curLevel", curLevel);
    v("isNewBest", isNewBest);
    v("blockSaves", blockSaves);
    v("useRefreshCnt", useRefreshCnt);
    v("useBombCnt", useBombCnt);
    v("useBrushCnt", useBrushCnt);
    v("videoPropNum", videoPropNum);
    v("gameDuration", gameDuration);
  }
  // Every member's range (RangeCheck, limits in GameLimits.h).
  template <class C>
  void CheckRanges(C& c) {
    c("propStatus", propStatus, PropStatus::NONE, PropStatus::BRUSH);
    c("curScore", curScore, 0, kMaxScore);
    c("curLevel", curLevel, 1, kMaxLevel);
    c("useRefreshCnt", useRefreshCnt, 0, kMaxCount);
    c("useBombCnt", useBombCnt, 0, kMaxCount);
    c("useBrushCnt", useBrushCnt, 0, kMaxCount);
    c("videoPropNum", videoPropNum, 0, kMaxCount);
    c("gameDuration", gameDuration, 0.f, 1e9f);
  }
  bool operator==(const GameData&) const = default;
};

}  // namespace NimboBlocks
