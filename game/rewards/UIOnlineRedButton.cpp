/*
 * Shows the state of the online reward on a button in the game and opens its popup on a tap.
 * OnUpdate reads the reward's state afresh and sets the glow, the grey look and the countdown,
 * while OnClick makes its own checks in order and answers a refused tap with a tip. Build creates
 * the parts and connects the tap.
 */
#include "game/rewards/UIOnlineRedButton.h"

#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "framework/popup/PopupManager.h"
#include "framework/ui/GameTips.h"
#include "game/data/GameConfigManager.h"
#include "game/data/UserDataManager.h"
#include "game/rewards/OnlineRedPopup.h"
#include "game/rewards/RedManager.h"

namespace NimboBlocks {

void UIOnlineRedButton::OnUpdate() {
  RedManager& red = RedManager::Instance();
  const bool valid = red.IsOnlineRedValid();
  if (effect != nullptr) effect->SetActive(valid);
  // Grey() equal to valid means the look is wrong: valid but still grey, or not valid and not yet
  // grey. Only then is it changed.
  if (btnImage != nullptr && btnImage->Grey() == valid) btnImage->SetGrey(!valid);  // a still screen stays still
  const int32_t cd = red.OnlineRedCd();
  if (cdLabel != nullptr) {
    // Once today's cap is reached and the wait has passed, the button is grey without a countdown.
    cdLabel->Object()->SetActive(cd > 0);
    if (cd > 0) cdLabel->SetText(std::to_string(cd));
  }
}

void UIOnlineRedButton::OnClick() {
  RedManager& red = RedManager::Instance();
  UserDataManager* user = &UserDataManager::Instance();
  const RedConfig& config = GameConfigManager::Instance().data.redConfig;
  // 1. The tutorial first.
  if (!user->data.isFinishTutorial) {
    NimboFramework::GameTips::PopTips("请先完成引导！");
    return;
  }
  // 2. The wait.
  if (red.OnlineRedCd() > 0) {
    // The wait is tested before the cap, so a player who has reached the cap sees this tip until
    // the timer runs out.
    NimboFramework::GameTips::PopTips("红包准备中，稍等一会！");
    return;
  }
  // 3. Below today's cap: the popup, which refreshes this button when it closes. A table that
  //    pays nothing is not offered.
  if (user->OnlineRedCount() < config.onlineRedMax) {
    if (!RedManager::HasAmounts(config.onlineRedAmountConfigs)) return;
    if (OnlineRedPopup* popup = NimboFramework::PopupManager::Instance().Show<OnlineRedPopup>()) {
      popup->Init();
      // The refresh on closing shows a newly started wait at once.
      popup->SetCloseListener([this] { OnUpdate(); });
    }
    // Leaves here even when no popup came up, so the cap tip below is kept for players who really
    // reached the cap.
    return;
  }
  // 4. Today's cap.
  NimboFramework::GameTips::PopTips("今日已达领取上限！");
}

UIOnlineRedButton* UIOnlineRedButton::Build(engine::SceneObject* parent, float x, float y) {
  engine::SceneObject* root = engine::UiKit::Element("OnlineRedBtn", parent, {x, y}, {84, 110});
  // The glow sits behind the button.
  engine::Image* glow = engine::UiKit::Picture("Effect", root, {0, 8}, {124, 124}, "art/fx/glow.svg", engine::Color::Clear());
  // The glow is larger than the button, 124 against 80, and must not catch presses meant for what
  // lies around it.
  glow->SetRaycastTarget(false);
  engine::Button* button = engine::UiKit::MakeButton("OnlineRedButton", root, {0, 8}, {80, 80}, "art/game/btn_online_red.svg", engine::Color::FromRgb(0xd8262e), "OnClickOnlineRed");
  auto* online = root->AddComponent<UIOnlineRedButton>();
  online->effect = glow->Object();
  online->btnImage = button->Object()->GetComponent<engine::Image>();
  // Created empty; OnUpdate fills it while a wait runs and hides it otherwise.
  online->cdLabel = engine::UiKit::Label("CdLabel", root, {0, -40}, {96, 30}, "", 22, engine::Color::White());
  online->cdLabel->SetWrap(false);
  engine::TextStyle s = online->cdLabel->Style();
  s.bold = true;
  s.outline = 2;
  s.outlineColor = engine::Color::FromRgb(0x4a2f7a);
  online->cdLabel->SetStyle(s);
  // The tap reaches OnClick through this callback; the name given to MakeButton above differs from
  // the method's.
  button->onClick.Add([online] { online->OnClick(); });
  return online;
}

}  // namespace NimboBlocks
