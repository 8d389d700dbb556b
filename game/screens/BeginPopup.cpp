/*
 * Announces the current level and its target score, then gives way to the board. Init fills the
 * labels; the end of the opening animation starts a delay that closes the popup, and closing
 * builds the board.
 */
#include "game/screens/BeginPopup.h"

#include "engine/effects/Animator.h"
#include "engine/effects/AnimatorController.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "framework/core/Utils.h"
#include "framework/res/TemplateRegistration.h"
#include "game/data/NumberFormat.h"
#include "game/data/UserDataManager.h"
#include "game/play/GameManager.h"
#include "game/play/LevelManager.h"
#include "game/play/Palette.h"
#include "game/widgets/ScreenKit.h"

namespace NimboBlocks {

using engine::UiKit;

// Until this runs, the labels keep the builder's placeholders, level 1 and a target of 0.
void BeginPopup::Init() {
  levelLabel->SetText(ScreenKit::LevelText(LevelManager::curLevel));
  const LevelManager* lm = LevelManager::TryInstance();
  // The live LevelManager's configuration is preferred; without an instance, the target is looked
  // up from the static current level.
  const int target = lm != nullptr ? lm->levelConfig().targetScore : LevelManager::GetLevelTarget(LevelManager::curLevel);
  targetScoreLabel->SetText(TargetText(target));
}

std::string BeginPopup::TargetText(int targetScore) {
  return "目标 <size=48><color=#FFCC00>" + NumberFormat::FormatN0(targetScore) + "</color></size> 分";
}

void BeginPopup::OnPopAnimEnd() {
  PopupBase::OnPopAnimEnd();
  // The delay counts from the end of the animation, so a longer animation does not shorten the
  // reading time.
  NimboFramework::Utils::DelayInvoke(this, kShowSeconds, [this] { Close(); });
}

// Building hangs on the closing itself rather than on the delay, so the board also appears when
// the popup is closed sooner.
void BeginPopup::OnClose() {
  PopupBase::OnClose();
  // The board: the level's own blocks, or the tutorial's board while it is unfinished.
  GameManager::BuildBoard();
}

namespace {

void BuildBeginPopup(engine::SceneObject& root) {
  engine::Text* title = nullptr;
  // The dialog hands its title label back through the last argument, and that label then serves as
  // levelLabel.
  engine::SceneObject* body = ScreenKit::DialogBody(root, false, "第1关", &title);
  auto* popup = root.AddComponent<BeginPopup>();
  popup->levelLabel = title;
  UiKit::Picture("Stars", body, {0, 70}, {330, 150}, "art/popups/stars3.svg", Palette::kGold)->SetRaycastTarget(false);
  popup->targetScoreLabel =
      UiKit::Label("TargetScoreLabel", body, {0, -70}, {540, 90}, BeginPopup::TargetText(0), 40, Palette::kBrown);
  popup->targetScoreLabel->SetWrap(false);
  UiKit::Label("Hint", body, {0, -150}, {540, 50}, "消除相同颜色的方块，达到目标分数过关", 26, engine::Color::FromRgb(0x9a6a45));
  root.AddComponent<engine::Animator>(engine::MakePopupController());
}

}  // namespace

NIMBO_TEMPLATE(BeginPopup, BuildBeginPopup);

}  // namespace NimboBlocks
