/*
 * Offers one drawn amount through two buttons, one behind a video and one plain. Init must run
 * after the popup is shown: it draws the amount, fills the label and starts the timer for the
 * plain link. Both buttons then end in CreditOnce with the stored _amount.
 */
#include "game/rewards/LevelRedPopup.h"

#include "engine/effects/Animator.h"
#include "engine/effects/AnimatorController.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "framework/core/Utils.h"
#include "framework/res/TemplateRegistration.h"
#include "game/rewards/RedFormat.h"
#include "game/rewards/RedManager.h"
#include "game/data/GameTrack.h"

namespace NimboBlocks {

void LevelRedPopup::Init() {
  RedManager& red = RedManager::Instance();
  // Drawn once and kept, so the choice of button can't change the sum. The label shows the table's
  // maximum, not this value.
  _amount = red.GetLevelRedAmount();
  amountLabel->SetText(RedFormat::YuanText(red.GetLevelRedMax()));
  // The plain link after 2 s, dropped when the popup closes first.
  StopRoutine(_linkDelay);
  // Hidden again on each Init, after the old timer is stopped. A timer left from an opening 1.5 s
  // earlier would otherwise show the link after 0.5 s.
  normalBtn->SetActive(false);
  _linkDelay = NimboFramework::Utils::DelayInvoke(this, kLinkDelay, [this] { normalBtn->SetActive(true); });
  GameTrack::OpenRed("LevelRed");
}

void LevelRedPopup::OnClickDoubleGet() {
  // Reporting and payment sit in the callback, so the press alone pays nothing.
  ShowRewardVideo("LevelRed", [this] {
    GameTrack::GetRed("LevelRed", true);
    CreditOnce(_amount);
  });
}

void LevelRedPopup::OnClickNormalGet() { CreditOnce(_amount); }

namespace {

void BuildLevelRedPopup(engine::SceneObject& root) {
  auto* popup = root.AddComponent<LevelRedPopup>();
  engine::Button* video = nullptr;
  // The envelope builder hands back the amount label and the video button through its last two
  // arguments.
  engine::SceneObject* envelope = RedRewardPopup::BuildEnvelope(root, "过关红包", "看视频领取", &popup->amountLabel, &video);
  engine::Text* most = engine::UiKit::Label("MostTitle", envelope, {0, -65}, {300, 40}, "最高可得", 28, engine::Color::FromRgb(0xffe6c2));
  most->SetWrap(false);
  video->handlerName = "OnClickDoubleGet";
  video->onClick.Add([popup] { popup->OnClickDoubleGet(); });
  popup->doubleBtn = video->Object();
  engine::Button* normal = RedRewardPopup::BuildLink(envelope, "NormalBtn", "OnClickNormalGet", "直接领取", &popup->normalLabel);
  normal->onClick.Add([popup] { popup->OnClickNormalGet(); });
  popup->normalBtn = normal->Object();
  root.AddComponent<engine::Animator>(engine::MakePopupController());
}

}  // namespace

NIMBO_TEMPLATE(LevelRedPopup, BuildLevelRedPopup);

}  // namespace NimboBlocks
