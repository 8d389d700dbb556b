/*
 * Lays out the failed-level dialog and runs it in stages. The builder makes the object tree and
 * stores the labels and objects in the popup's fields, Init fills them from the level and user
 * data, the end of the opening animation starts the score count, and the end of the count brings
 * the restart button. Init therefore needs a built popup and has to run before the count.
 */
#include "game/screens/GameOverPopup.h"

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
#include "game/data/NumberFormat.h"
#include "game/data/UserDataManager.h"
#include "game/play/GameManager.h"
#include "game/play/LevelManager.h"
#include "game/play/Palette.h"
#include "game/widgets/Celebration.h"
#include "game/widgets/ScreenKit.h"

namespace NimboBlocks {

using engine::UiKit;

void GameOverPopup::Init() {
  bestScoreLabel->SetText(NumberFormat::FormatN0(UserDataManager::Instance().data.bestScore));
  curLevelLabel->SetText(ScreenKit::LevelText(LevelManager::curLevel));
  curScoreLabel->SetText("0");
  // The target comes from the live level manager's config when there is one; otherwise it is
  // looked up from the static level number, so the label is filled even without a manager.
  const LevelManager* lm = LevelManager::TryInstance();
  const int target = lm != nullptr ? lm->levelConfig().targetScore : LevelManager::GetLevelTarget(LevelManager::curLevel);
  curTargetLabel->SetText(NumberFormat::FormatN0(target));
  newBestTag->SetActive(LevelManager::beatRecord);
  restartBtn->SetActive(false);
  if (effect != nullptr) effect->SetActive(false);
  _countFinished = false;
}

void GameOverPopup::OnRestartClick() {
  Close();
  // With no game manager present, the press just closes the popup.
  if (GameManager* game = GameManager::TryInstance()) game->Init();
}

void GameOverPopup::OnPopAnimEnd() {
  ScoreCountPopup::OnPopAnimEnd();
  // The score is read here and not in Init, so the count runs to the value held when the opening
  // animation ends.
  StartCount(static_cast<float>(LevelManager::curScore));
}

// Brings back the button that Init hid. It comes on before the interstitial is asked for, so
// restarting does not depend on the ad; the config switch skips the ad alone.
void GameOverPopup::OnCountUpEnd() {
  restartBtn->SetActive(true);
  if (GameConfigManager::Instance().data.adCtrl.gameOverInterSwitch)
    NimboFramework::AdManager::Instance().ShowOptimizedInter("UI_GameOver");
}

namespace {

void BuildGameOverPopup(engine::SceneObject& root) {
  engine::SceneObject* body = ScreenKit::DialogBody(root, true, "游戏结束");
  auto* popup = root.AddComponent<GameOverPopup>();
  popup->effect = Celebration::Make(&root, {0, 60}, 340);
  // The effect is made after the body, so this moves it forward to second place among the root's
  // children.
  popup->effect->SetSiblingIndex(1);
  popup->curLevelLabel = UiKit::Label("CurLevelLabel", body, {0, 228}, {500, 64}, "第1关", 44, Palette::kBrown);
  UiKit::Picture("Cloud", body, {0, 130}, {150, 120}, "art/popups/sad_cloud.svg", engine::Color::FromRgb(0xc9c3e8))
      ->SetRaycastTarget(false);
  UiKit::Label("ScoreTitle", body, {0, 45}, {500, 44}, "本局得分", 28, Palette::kBrown);
  popup->curScoreLabel = UiKit::Label("CurScoreLabel", body, {0, -15}, {500, 86}, "0", 68, Palette::kOrange);
  popup->curScoreLabel->SetWrap(false);
  // The new-record tag beside the score.
  engine::Image* tag = ScreenKit::NewRecordTag("NewBestTag", body, {190, 40}, {150, 56});
  tag->Object()->SetLocalRotation(-12);
  popup->newBestTag = tag->Object();
  // Target and best score, side by side.
  engine::Image* row = UiKit::Panel("Records", body, {0, -125}, {520, 116}, engine::Color::FromRgb(0xffe0b5));
  // Two columns 240 wide centred at -130 and 130 span -250 to -10 and 10 to 250, which leaves a
  // gap of 20 inside the 520 panel.
  UiKit::Label("TargetTitle", row->Object(), {-130, 26}, {240, 40}, "目标分数", 26, Palette::kBrown);
  popup->curTargetLabel = UiKit::Label("CurTargetLabel", row->Object(), {-130, -22}, {240, 52}, "0", 38, Palette::kBrown);
  UiKit::Label("BestTitle", row->Object(), {130, 26}, {240, 40}, "最高分", 26, Palette::kBrown);
  popup->bestScoreLabel = UiKit::Label("BestScoreLabel", row->Object(), {130, -22}, {240, 52}, "0", 38, Palette::kBrown);
  engine::Button* restart = UiKit::MakeButton("RestartBtn", body, {0, -258}, {320, 98}, "art/ui/btn_green.svg", Palette::kGreen, "OnRestartClick", {"重新开始", 42});
  restart->onClick.Add([popup] { popup->OnRestartClick(); });
  popup->restartBtn = restart->Object();
  root.AddComponent<engine::Animator>(engine::MakePopupController());
}

}  // namespace

NIMBO_TEMPLATE(GameOverPopup, BuildGameOverPopup);

}  // namespace NimboBlocks
