/*
 * Shows the most the online reward can pay and, once the video has earned it, updates the day's
 * count, the waiting time and the credit in one callback. No amount is fixed at opening; it is
 * requested only at payment.
 */
#include "game/rewards/OnlineRedPopup.h"

#include "engine/effects/Animator.h"
#include "engine/effects/AnimatorController.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "framework/res/TemplateRegistration.h"
#include "framework/time/DateTime.h"
#include "game/data/GameConfigManager.h"
#include "game/data/UserDataManager.h"
#include "game/rewards/RedFormat.h"
#include "game/rewards/RedManager.h"
#include "game/data/GameTrack.h"

namespace NimboBlocks {

void OnlineRedPopup::Init() {
  amountMaxLabel->SetText(RedFormat::YuanText(RedManager::Instance().GetOnlineRedMax()));
  GameTrack::OpenRed("OnlineRed");
}

void OnlineRedPopup::OnClickGetBtn() {
  ShowRewardVideo("OnlineRed", [this] {
    GameTrack::GetRed("OnlineRed", true);
    UserDataManager* user = &UserDataManager::Instance();
    user->SetOnlineRedCount(user->OnlineRedCount() + 1);
    // The wait runs from the moment of the reward, not from the opening: with onlineRedCd at 300,
    // a reward at 12:00:00 sets the end to 12:05:00.
    user->data.onlineRedCdEnd =
        NimboFramework::DateTime::DeviceNow().AddSeconds(GameConfigManager::Instance().data.redConfig.onlineRedCd);
    CreditOnce(RedManager::Instance().GetOnlineRedAmount());
  });
}

namespace {

void BuildOnlineRedPopup(engine::SceneObject& root) {
  auto* popup = root.AddComponent<OnlineRedPopup>();
  engine::Button* video = nullptr;
  engine::SceneObject* envelope = RedRewardPopup::BuildEnvelope(root, "在线红包", "看视频领取", &popup->amountMaxLabel, &video);
  engine::UiKit::Label("MostTitle", envelope, {0, -65}, {300, 40}, "最高可得", 28, engine::Color::FromRgb(0xffe6c2))->SetWrap(false);
  video->handlerName = "OnClickGetBtn";
  video->onClick.Add([popup] { popup->OnClickGetBtn(); });
  // No label address is passed because this text never changes. The link goes to the inherited
  // ClickClose and not through OnClickGetBtn, so giving up doesn't touch the count or the wait set
  // there.
  engine::Button* close = RedRewardPopup::BuildLink(envelope, "CloseBtn", "ClickClose", "放弃", nullptr);
  close->onClick.Add([popup] { popup->ClickClose(); });
  root.AddComponent<engine::Animator>(engine::MakePopupController());
}

}  // namespace

NIMBO_TEMPLATE(OnlineRedPopup, BuildOnlineRedPopup);

}  // namespace NimboBlocks
