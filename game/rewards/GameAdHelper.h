#pragma once
// GameAdHelper: the game's advertising adapter, installed at start-up. A rewarded video watched
// to its end (after its reward ran) counts one more video on the player's backend record
// (videoNum), sends the video event to the backend ("updatePlayerData" with event "videonum")
// and adds one to the analytics property "video_times". Other ad types change nothing.
#include <string>

#include "framework/platform/AdHelper.h"

namespace NimboBlocks {

class GameAdHelper : public NimboFramework::AdHelper {
 public:
  void OnAdShowEnd(const std::string& adType) override;
};

}  // namespace NimboBlocks
