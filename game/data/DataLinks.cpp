#include "game/data/DataLinks.h"

namespace NimboBlocks {

void DataLinks::Reset() {
  onGetGameConfig.Clear();
  onGetPlayerData.Clear();
  gwOpenId = {};
  gwMaxLevel = {};
  trackUserSet = {};
  trackChangeProp = {};
  trackPropNum = {};
  playSnapshot = {};
}

}  // namespace NimboBlocks
