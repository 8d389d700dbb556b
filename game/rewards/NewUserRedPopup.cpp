/*
 * Offers the new-user reward at two sizes, the larger one behind a video. Labels and payments read
 * the same redConfig fields, so the sums shown match the sums credited as long as the
 * configuration stays unchanged. Both paths report to analytics first and then go through
 * CreditOnce.
 */
#include "game/rewards/NewUserRedPopup.h"

#include "engine/effects/Animator.h"
#include "engine/effects/AnimatorController.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/res/TemplateRegistration.h"
#include "game/data/GameConfigManager.h"
#include "game/rewards/RedFormat.h"
#include "game/data/GameTrack.h"

namespace NimboBlocks {

namespace {
const RedConfig& Red() { return GameConfigManager::Instance().data.redConfig; }
}  // namespace

void NewUserRedPopup::Init() {
  amountLabel->SetText(RedFormat::YuanText(Red().nuserRedAmount));
  normalLabel->SetText("只领" + RedFormat::YuanText(Red().nuserTinyAmount));
  GameTrack::OpenRed("NewUserRed");
}

void NewUserRedPopup::OnClickDoubleGet() {
  // The video's name differs from the "NewUserRed" used in the reward reports, so the two must not
  // be merged.
  ShowRewardVideo("NuserRedDouble", [this] {
    GameTrack::GetRed("NewUserRed", true);
    CreditOnce(Red().nuserRedAmount);
  });
}

void NewUserRedPopup::OnClickNormalGet() {
  // The report below comes before CreditOnce, so this check is what keeps a press after payment
  // from reporting a second reward.
  if (IsCredited()) return;
  GameTrack::GetRed("NewUserRed", false);
  CreditOnce(Red().nuserTinyAmount);
}

namespace {

void BuildNewUserRedPopup(engine::SceneObject& root) {
  auto* popup = root.AddComponent<NewUserRedPopup>();
  engine::Button* video = nullptr;
  engine::SceneObject* envelope = RedRewardPopup::BuildEnvelope(root, "新人红包", "看视频领取", &popup->amountLabel, &video);
  video->handlerName = "OnClickDoubleGet";
  video->onClick.Add([popup] { popup->OnClickDoubleGet(); });
  popup->doubleBtn = video->Object();
  // The zero in the link's text is a placeholder that Init replaces with the configured small
  // amount.
  engine::Button* normal = RedRewardPopup::BuildLink(envelope, "NormalBtn", "OnClickNormalGet", "只领0元", &popup->normalLabel);
  normal->onClick.Add([popup] { popup->OnClickNormalGet(); });
  popup->normalBtn = normal->Object();
  root.AddComponent<engine::Animator>(engine::MakePopupController());
}

}  // namespace

NIMBO_TEMPLATE(NewUserRedPopup, BuildNewUserRedPopup);

}  // namespace NimboBlocks
