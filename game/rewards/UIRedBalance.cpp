/*
 * Shows the player's cash on the head-up display and flashes each amount added. The figure is
 * derived afresh on each refresh from the backend's player record and the coin animation's
 * in-flight amount, so no balance is stored here that could drift from them. The tick, the start
 * and AddCash all share that one path. The flash is separate and touches only its own label and
 * tweens.
 */
#include "game/rewards/UIRedBalance.h"

#include <algorithm>

#include "backend/GwDataManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "framework/core/UpdateManager.h"
#include "framework/popup/PopupManager.h"
#include "game/rewards/RedFormat.h"
#include "game/rewards/UIGetRedAnim.h"
#include "game/rewards/WithdrawPopup.h"

namespace NimboBlocks {

namespace {
int32_t TotalCash() {
  Gwnet::GwDataManager* gw = &Gwnet::GwDataManager::Instance();
  return gw != nullptr ? gw->data.totalCash : 0;
}
}  // namespace

void UIRedBalance::OnUpdate() {
  // Coins still on their way are counted in when they land.
  const UIGetRedAnim* anim = UIGetRedAnim::Instance();
  const int32_t landing = anim != nullptr ? anim->InFlight() : 0;
  // With totalCash at 250 fen and 30 in flight, the label gets 220 fen, "2.2"; should the amount
  // in flight exceed the total, it shows 0 instead of a negative balance.
  if (balanceLabel != nullptr) balanceLabel->SetText(RedFormat::Yuan(std::max(0, TotalCash() - landing)));
}

// The closing refresh subtracts InFlight again, so the caller has to lower that amount before
// calling, or the label keeps the old figure until a later tick.
void UIRedBalance::AddCash(int32_t amount) {
  if (addLabel != nullptr) {
    // 1. The flash's text, visible.
    addLabel->Object()->SetActive(true);
    addLabel->SetText("+" + RedFormat::Yuan(amount));
    // 2. Whatever flash was still fading goes back to its start.
    engine::TweenManager::Instance().RewindAll(static_cast<engine::ColorTarget*>(addLabel));
    // Killed only after the rewind: a killed tween could no longer be rewound, and one left alive
    // would go on writing the alpha against the new fade.
    engine::TweenManager::Instance().KillAll(static_cast<engine::ColorTarget*>(addLabel));
    // 3. Opaque at once, then a fade over 2 s.
    engine::Text* label = addLabel;
    // The long fade starts from the completion of the zero-length one, so it begins at full
    // opacity. The callback holds the label itself and needs nothing from this component.
    engine::DOFade(label, 1, 0).OnComplete([label] { engine::DOFade(label, 0, kAddFade).SetEase(engine::Ease::InOutCirc); });
  }
  // 4. The balance.
  OnUpdate();
}

void UIRedBalance::OnClickWithdrawBtn() { NimboFramework::PopupManager::Instance().Show<WithdrawPopup>(); }

void UIRedBalance::OnEnable() { NimboFramework::UpdateManager::Instance().AddEvent(this, &UIRedBalance::OnUpdate); }

void UIRedBalance::OnDisable() {
  // TryInstance may yield null, and then there is no listener list left to leave.
  if (auto* tick = NimboFramework::UpdateManager::TryInstance()) tick->RemoveEvent(this, &UIRedBalance::OnUpdate);
}

void UIRedBalance::OnStart() { OnUpdate(); }

UIRedBalance* UIRedBalance::Build(engine::SceneObject* parent, float x, float y) {
  engine::SceneObject* root = engine::UiKit::Element("RedBalance", parent, {x, y}, {210, 60});
  auto* balance = root->AddComponent<UIRedBalance>();
  // The pill is the withdraw button: the envelope icon over its left end, the balance in the
  // middle, a small "提现" tag at its right end.
  engine::Button* pill = engine::UiKit::MakeButton("WithdrawBtn", root, {0, 0}, {200, 52}, "art/game/balance_pill.svg", engine::Color::FromRgb(0x7a1018), "OnClickWithdrawBtn");
  pill->onClick.Add([balance] { balance->OnClickWithdrawBtn(); });
  balance->balanceLabel = engine::UiKit::Label("BalanceLabel", pill->Object(), {-12, 1}, {110, 44}, "0", 30, engine::Color::FromRgb(0xffd23f));
  balance->balanceLabel->SetWrap(false);
  engine::TextStyle s = balance->balanceLabel->Style();
  s.bold = true;
  balance->balanceLabel->SetStyle(s);
  engine::Image* tag = engine::UiKit::Picture("WithdrawTag", pill->Object(), {66, 0}, {62, 34}, "art/ui/btn_pill.svg",
                                          engine::Color::FromRgb(0x7f6fe0));
  tag->SetRaycastTarget(false);
  engine::UiKit::Label("Text", tag->Object(), {0, 1}, {62, 30}, "提现", 20, engine::Color::White())->SetWrap(false);
  balance->redImage = engine::UiKit::Picture("RedImage", root, {-104, 3}, {44, 53}, "art/game/envelope_icon.svg",
                                         engine::Color::FromRgb(0xd8262e));
  balance->redImage->SetRaycastTarget(false);
  // The flash of the amount added, over the pill.
  balance->addLabel = engine::UiKit::Label("AddLabel", root, {-12, 34}, {160, 34}, "+0", 26, engine::Color::FromRgb(0xffd23f));
  balance->addLabel->SetWrap(false);
  s = balance->addLabel->Style();
  s.bold = true;
  s.outline = 2;
  s.outlineColor = engine::Color::FromRgb(0x7a1018);
  balance->addLabel->SetStyle(s);
  // Hidden until the first AddCash, so the placeholder "+0" is not seen.
  balance->addLabel->Object()->SetActive(false);
  return balance;
}

}  // namespace NimboBlocks
