#include "game/screens/TopUserInfoUI.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/platform/PlatformDataHelper.h"
#include "framework/platform/PlatformEvent.h"
#include "framework/popup/PopupManager.h"
#include "game/play/LevelManager.h"
#include "game/data/UserDataManager.h"
#include "game/screens/ScreenKit.h"
#include "game/screens/SettingPopup.h"

namespace NimboBlocks {

void TopUserInfoUI::OnEnable() { NimboFramework::PlatformEvent::updateDataEvent.Add(this, &TopUserInfoUI::UpdateInfo); }

void TopUserInfoUI::OnDisable() {
  NimboFramework::PlatformEvent::updateDataEvent.Remove(this, &TopUserInfoUI::UpdateInfo);
}

void TopUserInfoUI::OnStart() {
  UpdateInfo();
  UpdateBestScoreLabel();
  ShowNewRecordTag(LevelManager::newBest && LevelManager::beatRecord);
}

void TopUserInfoUI::UpdateInfo() {
  // The name: the backend's player record (GwUserData.nickname) goes here; until it exists the
  // platform's nickname stands in.
  std::string name = NimboFramework::PlatformDataHelper::GetNickname();
  if (userNameLabel != nullptr) userNameLabel->SetText(name.empty() ? kDefaultName : name);
  // The avatar: shown from `_texture` once loaded; the download of GwUserData.avatarUrl
  // (WebRequestManager.LoadTexture) goes here.
  if (avatarImage != nullptr && _texture.id != 0) avatarImage->SetTexture(_texture);
}

void TopUserInfoUI::UpdateBestScoreLabel() {
  if (bestScoreLabel != nullptr) bestScoreLabel->SetText(ScreenKit::FormatN0(UserDataManager::Instance()->data.bestScore));
}

void TopUserInfoUI::OnSettingClick() { NimboFramework::PopupManager::Instance()->Show<SettingPopup>(); }

void TopUserInfoUI::ShowNewRecordTag(bool show) {
  if (newRecordTag != nullptr) newRecordTag->SetActive(show);
}

}  // namespace NimboBlocks
