/*
 * Decides which reward popup, if any, opens at each point of the play flow. At a level start the
 * start reward is tried before the level reward, and at most one of them opens. Popups that Show
 * returns are set up with Init at once; a null result just means no popup.
 */
#include "game/rewards/RedOffers.h"

#include "framework/core/Utils.h"
#include "framework/popup/PopupManager.h"
#include "game/data/GameConfigManager.h"
#include "game/play/LevelManager.h"
#include "game/rewards/CommentPopup.h"
#include "game/rewards/LevelRedPopup.h"
#include "game/rewards/NewUserRedPopup.h"
#include "game/rewards/RedManager.h"
#include "game/rewards/StartRedPopup.h"

namespace NimboBlocks {

using NimboFramework::PopupManager;

void RedOffers::OfferLevelStart() {
  if (!RedManager::IsRedVersion()) return;
  RedManager& red = RedManager::Instance();
  const RedConfig& config = GameConfigManager::Instance().data.redConfig;
  // 1. The start reward of a new game.
  if (red.IsStartRedValid() && LevelManager::curLevel == 1) {
    // This return also ends the whole offer: a valid start reward with nothing to pay does not
    // fall through to the level reward.
    if (!RedManager::HasAmounts(config.startRedAmountConfigs)) return;
    if (auto* popup = PopupManager::Instance().Show<StartRedPopup>()) popup->Init();
    return;
  }
  // 2. The level reward after a listed level.
  if (red.IsPopupLevelRed(LevelManager::curLevel - 1)) {
    if (!RedManager::HasAmounts(config.levelRedAmountConfigs)) return;
    if (auto* popup = PopupManager::Instance().Show<LevelRedPopup>()) popup->Init();
  }
}

void RedOffers::OfferNewUser(engine::Component* owner) {
  if (!RedManager::IsRedVersion() || !RedManager::Instance().IsNuserRedEnable()) return;
  // The edition and the switch are tested before the delay is started, not again when it fires.
  NimboFramework::Utils::DelayInvoke(owner, kNewUserDelay, [] { ShowNewUserRed(); });
}

void RedOffers::ShowNewUserRed() {
  if (auto* popup = PopupManager::Instance().Show<NewUserRedPopup>()) popup->Init();
}

void RedOffers::ShowComment() {
  // Without its template the wait must not hang: the level manager is released at once.
  if (PopupManager::Instance().Show<CommentPopup>() == nullptr) LevelManager::isPopComment = false;
}

}  // namespace NimboBlocks
