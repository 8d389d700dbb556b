#pragma once
// PropConfig: the prop caps and video grants of the game configuration, all per game (from
// level 1 to game over or restart).
//   refreshNum, bombNum, brushNum        carried in the format; nothing reads them (the starting
//                                        stock comes from the user defaults)
//   refreshUseMax, bombUseMax,           uses allowed of each prop
//   brushUseMax
//   propUseMax                           uses allowed of all three together
//   videoRefreshNum, videoBombNum,       stock one watched video grants when none is left
//   videoBrushNum
//   videoPropMax                         grants by video allowed
#include <cstdint>

#include "game/data/GameLimits.h"

namespace NimboBlocks {

struct PropConfig {
  int32_t refreshNum = 0;
  int32_t bombNum = 0;
  int32_t brushNum = 0;
  int32_t refreshUseMax = 0;
  int32_t bombUseMax = 0;
  int32_t brushUseMax = 0;
  int32_t propUseMax = 0;
  int32_t videoRefreshNum = 0;
  int32_t videoBombNum = 0;
  int32_t videoBrushNum = 0;
  int32_t videoPropMax = 0;

  template <class V>
  void VisitFields(V& v) {
    v("refreshNum", refreshNum);
    v("bombNum", bombNum);
    v("brushNum", brushNum);
    v("refreshUseMax", refreshUseMax);
    v("bombUseMax", bombUseMax);
    v("brushUseMax", brushUseMax);
    v("propUseMax", propUseMax);
    v("videoRefreshNum", videoRefreshNum);
    v("videoBombNum", videoBombNum);
    v("videoBrushNum", videoBrushNum);
    v("videoPropMax", videoPropMax);
  }
  // Every member's range (RangeCheck, limits in GameLimits.h).
  template <class C>
  void CheckRanges(C& c) {
    c("refreshNum", refreshNum, 0, kMaxPropStock);
    c("bombNum", bombNum, 0, kMaxPropStock);
    c("brushNum", brushNum, 0, kMaxPropStock);
    c("refreshUseMax", refreshUseMax, 0, kMaxCount);
    c("bombUseMax", bombUseMax, 0, kMaxCount);
    c("brushUseMax", brushUseMax, 0, kMaxCount);
    c("propUseMax", propUseMax, 0, kMaxCount);
    c("videoRefreshNum", videoRefreshNum, 0, kMaxPropStock);
    c("videoBombNum", videoBombNum, 0, kMaxPropStock);
    c("videoBrushNum", videoBrushNum, 0, kMaxPropStock);
    c("videoPropMax", videoPropMax, 0, kMaxCount);
  }
  bool operator==(const PropConfig&) const = default;
};

}  // namespace NimboBlocks
