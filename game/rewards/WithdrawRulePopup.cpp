/*
 * Shows the withdrawRule text of the game configuration in a dialog with a confirm button that
 * closes it.
 */
#include "game/rewards/WithdrawRulePopup.h"

#include "engine/effects/Animator.h"
#include "engine/effects/AnimatorController.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "framework/res/TemplateRegistration.h"
#include "game/data/GameConfigManager.h"
#include "game/play/Palette.h"
#include "game/widgets/ScreenKit.h"

namespace NimboBlocks {

void WithdrawRulePopup::OnEnableProc() {
  PopupBase::OnEnableProc();
  // Read on each enabling, so a changed configuration shows at the next opening; a popup that is
  // already open keeps its text.
  contentLabel->SetText(GameConfigManager::Instance().data.withdrawRule);
}

namespace {

void BuildWithdrawRulePopup(engine::SceneObject& root) {
  engine::SceneObject* body = ScreenKit::DialogBody(root, true, "提现规则");
  auto* popup = root.AddComponent<WithdrawRulePopup>();
  // Created empty because OnEnableProc supplies the text; the label must exist before the popup is
  // enabled.
  popup->contentLabel = engine::UiKit::Label("ContentLabel", body, {0, 20}, {520, 470}, "", 28, engine::Color::FromRgb(0x4a2f7a));
  popup->contentLabel->SetAlignment(engine::TextAlign::Left);
  engine::Button* ok = engine::UiKit::MakeButton("ConfirmBtn", body, {0, -270}, {300, 92}, "art/ui/btn_green.svg", Palette::kGreen, "ClickClose", {"知道了", 38, engine::Color::White()});
  ok->onClick.Add([popup] { popup->ClickClose(); });
  root.AddComponent<engine::Animator>(engine::MakePopupController());
}

}  // namespace

NIMBO_TEMPLATE(WithdrawRulePopup, BuildWithdrawRulePopup);

}  // namespace NimboBlocks
