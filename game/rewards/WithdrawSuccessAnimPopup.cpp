/*
 * Plays a sound and a timed celebration, then closes itself. Enabling the popup starts the
 * Timeline routine, which restarts the effect, waits kSeconds and ends in OnAnimEnd. No button is
 * built here, so the routine is what ends the show.
 */
#include "game/rewards/WithdrawSuccessAnimPopup.h"

#include "engine/effects/Animator.h"
#include "engine/effects/AnimatorController.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "framework/audio/AudioManager.h"
#include "framework/res/TemplateRegistration.h"
#include "game/play/Palette.h"
#include "game/widgets/Celebration.h"

namespace NimboBlocks {

void WithdrawSuccessAnimPopup::OnEnableProc() {
  PopupBase::OnEnableProc();
  NimboFramework::AudioManager::Instance().PlaySound("kRedGet");
  StartRoutine(Timeline());
}

engine::Routine WithdrawSuccessAnimPopup::Timeline() {
  if (effect != nullptr) {
    // Switching off and on again makes the effect go through a fresh enable even when it was
    // already active, as it is when the popup is shown a second time.
    effect->SetActive(false);
    effect->SetActive(true);
  }
  co_await engine::WaitForSeconds(kSeconds);
  OnAnimEnd();
}

void WithdrawSuccessAnimPopup::OnAnimEnd() { Close(); }

namespace {

void BuildWithdrawSuccessAnimPopup(engine::SceneObject& root) {
  engine::RectTransform::Of(&root);
  root.AddComponent<engine::CanvasGroup>();
  auto* popup = root.AddComponent<WithdrawSuccessAnimPopup>();
  engine::UiKit::Panel("Shade", &root, {0, 0}, {1400, 2400}, engine::Color(0.04f, 0.03f, 0.16f, 0.5f));
  popup->effect = Celebration::Make(&root, {0, 80}, 300);
  // Placed on the same centre as the effect and added after it, so the bursts spread from behind
  // the cup.
  engine::UiKit::Picture("Trophy", &root, {0, 80}, {240, 260}, "art/popups/trophy.svg", Palette::kGold)->SetRaycastTarget(false);
  engine::Text* text = engine::UiKit::Label("Text", &root, {0, -110}, {500, 80}, "提现成功", 56, engine::Color::FromRgb(0xffd23f));
  // Style is edited in a local copy, so the changes reach the label only through SetStyle below.
  engine::TextStyle s = text->Style();
  s.bold = true;
  s.outline = 3;
  s.outlineColor = engine::Color::FromRgb(0x8e1a4a);
  text->SetStyle(s);
  root.AddComponent<engine::Animator>(engine::MakePopupController());
}

}  // namespace

NIMBO_TEMPLATE(WithdrawSuccessAnimPopup, BuildWithdrawSuccessAnimPopup);

}  // namespace NimboBlocks
