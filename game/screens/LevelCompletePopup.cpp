/*
 * Builds the dialog shown after a passed level and runs it in a fixed order. Init resets it, the
 * end of the opening animation starts the score count, and the end of the count reveals the
 * continue button, whose press closes the dialog and starts the game manager's next level. The
 * builder must fill in the widget fields before Init runs, since Init uses most of them untested.
 */
#include "game/screens/LevelCompletePopup.h"

#include "engine/effects/Animator.h"
#include "engine/effects/AnimatorController.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "framework/platform/AdManager.h"
#include "framework/res/TemplateRegistration.h"
#include "game/data/GameConfigManager.h"
#include "game/play/GameManager.h"
#include "game/play/LevelManager.h"
#include "game/play/Palette.h"
#include "game/widgets/Celebration.h"
#include "game/widgets/ScreenKit.h"

namespace NimboBlocks {

using engine::UiKit;

void LevelCompletePopup::Init() {
  // Stays hidden until OnCountUpEnd, so the player cannot continue while the score is still
  // counting.
  continueBtn->SetActive(false);
  if (effect != nullptr) effect->SetActive(false);
  _countFinished = false;
  // With curLevel already at 4, the title names level 3.
  levelLabel->SetText(ScreenKit::LevelText(LevelManager::curLevel - 1));
  scoreLabel->SetText("0");
}

void LevelCompletePopup::OnClickContinueBtn() {
  Close();
  if (GameManager* game = GameManager::TryInstance()) game->Init();
}

void LevelCompletePopup::OnPopAnimEnd() {
  ScoreCountPopup::OnPopAnimEnd();
  // Started only now, so the count is not spent while the panel is still opening.
  StartCount(static_cast<float>(LevelManager::curScore));
}

void LevelCompletePopup::OnCountUpEnd() {
  continueBtn->SetActive(true);
  // The button is already active here, so continuing does not depend on the ad switch or on an ad.
  if (GameConfigManager::Instance().data.adCtrl.startGameInterSwitch)
    NimboFramework::AdManager::Instance().ShowOptimizedInter("UI_LevelPass");
}

namespace {

void BuildLevelCompletePopup(engine::SceneObject& root) {
  engine::Text* title = nullptr;
  // The title given here is a placeholder that Init overwrites; DialogBody hands the label back
  // through the last argument.
  engine::SceneObject* body = ScreenKit::DialogBody(root, false, "第1关", &title);
  auto* popup = root.AddComponent<LevelCompletePopup>();
  popup->levelLabel = title;
  // The celebration sits behind the panel and bursts out around it.
  popup->effect = Celebration::Make(&root, {0, 20}, 330);
  popup->effect->SetSiblingIndex(1);
  UiKit::Picture("Stars", body, {0, 80}, {300, 136}, "art/popups/stars3.svg", Palette::kGold)->SetRaycastTarget(false);
  UiKit::Label("ScoreTitle", body, {0, -5}, {500, 44}, "过关得分", 28, Palette::kBrown);
  popup->scoreLabel = UiKit::Label("ScoreLabel", body, {0, -68}, {500, 90}, "0", 70, Palette::kOrange);
  popup->scoreLabel->SetWrap(false);
  engine::Button* next = UiKit::MakeButton("ContinueBtn", body, {0, -165}, {300, 92}, "art/ui/btn_green.svg", Palette::kGreen, "OnClickContinueBtn", {"继续", 42});
  next->onClick.Add([popup] { popup->OnClickContinueBtn(); });
  popup->continueBtn = next->Object();
  root.AddComponent<engine::Animator>(engine::MakePopupController());
}

}  // namespace

NIMBO_TEMPLATE(LevelCompletePopup, BuildLevelCompletePopup);

}  // namespace NimboBlocks
