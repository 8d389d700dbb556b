/*
 * Drops links that, being static, would otherwise outlive the test that set them.
 */
#include "game/data/DataLinks.h"

namespace NimboBlocks {

void DataLinks::Reset() {
  onGetGameConfig.Clear();
  onGetPlayerData.Clear();
  gwOpenId = {};
  gwMaxLevel = {};
}

}  // namespace NimboBlocks
