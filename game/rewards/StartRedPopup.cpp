/*
 * Runs the start reward's popup, from its template to its payment. The builder wires the buttons
 * and labels, Init must follow each opening to fill in the maximum and hide the close link, and
 * the get button goes through the base class's video guard before anything is paid. Closing by the
 * link leaves the timer and the balance untouched.
 */
#include "game/rewards/StartRedPopup.h"

#include "engine/effects/Animator.h"
#include "engine/effects/AnimatorController.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "framework/core/Utils.h"
#include "framework/res/TemplateRegistration.h"
#include "framework/time/DateTime.h"
#include "game/data/GameConfigManager.h"
#include "game/data/UserDataManager.h"
#include "game/rewards/RedFormat.h"
#include "game/rewards/RedManager.h"
#include "game/data/GameTrack.h"

namespace NimboBlocks {

void StartRedPopup::Init() {
  amountMaxLabel->SetText(RedFormat::YuanText(RedManager::Instance().GetStartRedMax()));
  // A delay still pending from an earlier opening would show the link too soon: opened at 0 s and
  // reopened at 1.5 s, the old call would fire after only half a second.
  StopRoutine(_closeDelay);
  closeLabel->SetActive(false);
  _closeDelay = NimboFramework::Utils::DelayInvoke(this, kCloseDelay, [this] { closeLabel->SetActive(true); });
  GameTrack::OpenRed("StartRed");
}

void StartRedPopup::OnClickGetBtn() {
  ShowRewardVideo("StartRed", [this] {
    GameTrack::GetRed("StartRed", true);
    UserDataManager::Instance().data.startRedCdEnd =
        NimboFramework::DateTime::DeviceNow().AddSeconds(GameConfigManager::Instance().data.redConfig.startRedCd);
    // The amount is drawn only now, after the video; until then the player has seen just the
    // table's maximum.
    CreditOnce(RedManager::Instance().GetStartRedAmount());
  });
}

void StartRedPopup::OnClickClose() { Close(); }

namespace {

void BuildStartRedPopup(engine::SceneObject& root) {
  auto* popup = root.AddComponent<StartRedPopup>();
  engine::Button* video = nullptr;
  engine::SceneObject* envelope = RedRewardPopup::BuildEnvelope(root, "开局红包", "看视频领取", &popup->amountMaxLabel, &video);
  engine::UiKit::Label("MostTitle", envelope, {0, -65}, {300, 40}, "最高可得", 28, engine::Color::FromRgb(0xffe6c2))->SetWrap(false);
  // BuildEnvelope creates the video button without a handler name, so each popup sets its own name
  // and callback here.
  video->handlerName = "OnClickGetBtn";
  video->onClick.Add([popup] { popup->OnClickGetBtn(); });
  engine::Button* close = RedRewardPopup::BuildLink(envelope, "CloseLabel", "OnClickClose", "放弃", nullptr);
  close->onClick.Add([popup] { popup->OnClickClose(); });
  // Init hides this whole object, so the link can be neither seen nor pressed until the delay
  // ends.
  popup->closeLabel = close->Object();
  root.AddComponent<engine::Animator>(engine::MakePopupController());
}

}  // namespace

NIMBO_TEMPLATE(StartRedPopup, BuildStartRedPopup);

}  // namespace NimboBlocks
