/*
 * Lets only the "Video" type through, and raises videoNum before requesting the upload, so the
 * record is already current.
 */
#include "game/rewards/GameAdHelper.h"

#include "backend/GwDataManager.h"
#include "backend/GwHttpRequest.h"
#include "game/data/GameTrack.h"

namespace NimboBlocks {

void GameAdHelper::OnAdShowEnd(const std::string& adType) {
  if (adType != "Video") return;
  Gwnet::GwDataManager::Instance().data.videoNum += 1;
  Gwnet::GwHttpRequest::RequestUploadVideoEvent();
  GameTrack::AddVideoTimes();
}

}  // namespace NimboBlocks
