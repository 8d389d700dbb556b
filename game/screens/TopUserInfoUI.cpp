/*
 * Keeps the player panel in step with the player record. While enabled, it listens for platform
 * data changes and for the backend's player data, and both lead to UpdateInfo, which sets the name
 * and either applies the stored avatar or starts its download. The best score and the record tag
 * are set at start, and afterwards only when their methods are called.
 */
#include "game/screens/TopUserInfoUI.h"

#include "backend/GwDataManager.h"
#include "backend/GwHttpResponseEvent.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/platform/PlatformEvent.h"
#include "framework/popup/PopupManager.h"
#include "framework/time/WebRequestManager.h"
#include "game/data/GameDataManager.h"
#include "game/data/NumberFormat.h"
#include "game/data/UserDataManager.h"
#include "game/play/LevelManager.h"
#include "game/screens/SettingPopup.h"
#include "game/widgets/ScreenKit.h"

namespace NimboBlocks {

void TopUserInfoUI::OnEnable() {
  NimboFramework::PlatformEvent::updateDataEvent.Add(this, &TopUserInfoUI::UpdateInfo);
  Gwnet::GwHttpResponseEvent::onGetPlayerData.Add(this, &TopUserInfoUI::OnPlayerData);
}

// Mirrors OnEnable; a handler left registered would be called on a disabled or destroyed panel.
void TopUserInfoUI::OnDisable() {
  NimboFramework::PlatformEvent::updateDataEvent.Remove(this, &TopUserInfoUI::UpdateInfo);
  Gwnet::GwHttpResponseEvent::onGetPlayerData.Remove(this, &TopUserInfoUI::OnPlayerData);
}

// The payload is ignored because UpdateInfo reads the record from GwDataManager.
void TopUserInfoUI::OnPlayerData(const engine::Json&) { UpdateInfo(); }

void TopUserInfoUI::OnStart() {
  UpdateInfo();
  UpdateBestScoreLabel();
  ShowNewRecordTag(LevelManager::newBest && LevelManager::beatRecord);
}

void TopUserInfoUI::UpdateInfo() {
  const Gwnet::GwUserData& player = Gwnet::GwDataManager::Instance().data;
  if (userNameLabel != nullptr) userNameLabel->SetText(player.nickname.empty() ? kDefaultName : player.nickname);
  // Once a picture is loaded it is reused, so a later change of avatarUrl starts no new download.
  if (_texture.id != 0) {
    if (avatarImage != nullptr) avatarImage->SetTexture(_texture);
  } else {
    LoadAvatar(player.avatarUrl);
  }
}

void TopUserInfoUI::LoadAvatar(const std::string& url) {
  // UpdateInfo can run again before the download ends; the flag keeps a second request from
  // starting.
  if (url.empty() || _avatarLoading) return;
  _avatarLoading = true;
  // The callback holds only a weak reference, so it expires with the panel. It has to be tested
  // before any member is touched, since `this` may be gone by then.
  std::weak_ptr<bool> alive = _alive;
  NimboFramework::WebRequestManager::Instance().LoadTexture(url, [this, alive](const NimboFramework::WebImage& image) {
    if (alive.expired()) return;
    // Cleared on failure too, so the next UpdateInfo can try again.
    _avatarLoading = false;
    if (image.textureId == 0) return;  // no decoder on this platform: the placeholder stays
    _texture = engine::Texture{image.textureId, image.width, image.height};
    if (avatarImage != nullptr) avatarImage->SetTexture(_texture);
  });
}

void TopUserInfoUI::UpdateBestScoreLabel() {
  if (bestScoreLabel != nullptr) bestScoreLabel->SetText(NumberFormat::FormatN0(UserDataManager::Instance().data.bestScore));
}

void TopUserInfoUI::OnSettingClick() { NimboFramework::PopupManager::Instance().Show<SettingPopup>(); }

void TopUserInfoUI::ShowNewRecordTag(bool show) {
  if (newRecordTag != nullptr) newRecordTag->SetActive(show);
}

}  // namespace NimboBlocks
