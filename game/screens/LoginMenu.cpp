/*
 * Runs the start menu: it shows the version, decides whether the WeChat login is offered, and
 * opens the game scene or a popup on a press. A login starts in OnLoginClick and comes back
 * through the platform's login event to OnLogin, which stores the id, asks for the binding and
 * hides the button.
 */
#include "game/screens/LoginMenu.h"

#include "backend/GwDataManager.h"
#include "backend/GwHttpRequest.h"
#include "engine/scene/SceneGraph.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/util/DeviceInfo.h"
#include "framework/core/Debugger.h"
#include "framework/platform/AdManager.h"
#include "framework/platform/PlatformDataHelper.h"
#include "framework/platform/PlatformEvent.h"
#include "framework/platform/PlatformManager.h"
#include "framework/popup/PopupManager.h"
#include "game/data/GameConfigManager.h"
#include "game/data/UserDataManager.h"
#include "game/screens/BestScoresPopup.h"
#include "game/screens/SettingPopup.h"

namespace NimboBlocks {

using NimboFramework::LoginType;
using NimboFramework::PlatformDataHelper;

std::string LoginMenu::VersionText() {
  // Application version 1.2.0 with configuration version 7 reads "v1.2.0_7".
  return "v" + engine::DeviceInfo::Version() + "_" + GameConfigManager::Instance().data.version;
}

void LoginMenu::OnEnable() {
  UpdatableComponent::OnEnable();
  // Paired with the removal in OnDisable, so a disabled menu ignores logins and enabling it again
  // does not add a second handler.
  NimboFramework::PlatformEvent::loginEvent.Add(this, &LoginMenu::OnLogin);
}

void LoginMenu::OnDisable() {
  UpdatableComponent::OnDisable();
  NimboFramework::PlatformEvent::loginEvent.Remove(this, &LoginMenu::OnLogin);
}

void LoginMenu::Start() {
  // The login button: the red-packet edition, no WeChat login yet, and not the "OPPO" channel.
  const bool showLogin = PlatformDataHelper::IsRedVersion() && !UserDataManager::Instance().isLoginWx() &&
                         PlatformDataHelper::GetChannel() != "OPPO";
  loginBtn->SetActive(showLogin);
  // Called directly so the label has its text before the first tick.
  OnUpdate();
  if (UserDataManager::Instance().data.isFinishTutorial) NimboFramework::AdManager::Instance().ShowBanner(false);
}

void LoginMenu::OnUpdate() {
  if (versionLabel != nullptr) versionLabel->SetText(VersionText());
}

void LoginMenu::OnLogin(LoginType t, const std::string& id) {
  if (t != LoginType::WECHAT) return;
  if (id.empty()) {
    // Nothing to bind: the button stays for another try.
    NimboFramework::Debugger::Log("LoginMenu: the WeChat login gave no open id");
    return;
  }
  // Stored before the request, which takes no argument and so is not handed the id.
  Gwnet::GwDataManager::Instance().data.openId = id;
  Gwnet::GwHttpRequest::RequestBindWx();
  // Hidden as soon as the request is made, without looking at its outcome.
  loginBtn->SetActive(false);
}

void LoginMenu::OnStartGameClick() { engine::SceneGraph::Instance().LoadScene(kGameSceneIndex); }

void LoginMenu::OnLoginClick() { NimboFramework::PlatformManager::Instance().Login(LoginType::WECHAT); }

void LoginMenu::OnBestScoresClick() { NimboFramework::PopupManager::Instance().Show<BestScoresPopup>(); }

void LoginMenu::OnSettingClick() { NimboFramework::PopupManager::Instance().Show<SettingPopup>(); }

}  // namespace NimboBlocks
