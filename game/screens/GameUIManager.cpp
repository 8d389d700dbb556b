/*
 * Keeps the game scene's display in step with the score and level that LevelManager holds, and
 * places the widgets that follow a block. Init prepares a level and re-arms the target effect;
 * later score changes go through UpdateScoreLabel, which redraws by InitLabel and fires that
 * effect once. The selector, the preview and the pops share WorldToRect, which carries a world
 * point through the main camera's screen space into a rectangle's local units. The new-record
 * badge is a separate path: its flight ends by showing the tag that UpdateScoreLabel held back.
 */
#include "game/screens/GameUIManager.h"

#include <algorithm>

#include "engine/effects/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/audio/AudioManager.h"
#include "framework/platform/PlatformDataHelper.h"
#include "framework/res/PoolManager.h"
#include "game/board/Block.h"
#include "game/data/GameDataManager.h"
#include "game/data/NumberFormat.h"
#include "game/play/ColorSelector.h"
#include "game/play/CrushScore.h"
#include "game/play/GameManager.h"
#include "game/play/LevelManager.h"
#include "game/screens/PopScore.h"
#include "game/screens/TopUserInfoUI.h"
#include "game/widgets/ScreenKit.h"


namespace NimboBlocks {

using engine::SceneObject;
using engine::Vec3;

void GameUIManager::OnAwake() {
  // Taken before any flight moves the badge; OnNewRecordAnimEnd puts it back here before and after
  // each flight.
  if (newRecordAnim != nullptr) newRecordAnimStart_ = newRecordAnim->LocalPosition();
}

// ---- level start and labels ------------------------------------------------------------------

int GameUIManager::CurrentTarget() {
  // The running level's own configuration comes first; without a LevelManager instance the target
  // is looked up by level number.
  const LevelManager* lm = LevelManager::TryInstance();
  return lm != nullptr ? lm->levelConfig().targetScore : LevelManager::GetLevelTarget(LevelManager::curLevel);
}

// On level 5 the bar starts at level 4's target.
int GameUIManager::CurrentBase() { return LevelManager::GetLevelTarget(LevelManager::curLevel - 1); }

void GameUIManager::Init() {
  // 1.
  _isShowEffReach = false;
  // 2.
  curLevelLabel->SetText(std::to_string(LevelManager::curLevel));
  // InitLabel does not write the target text, so it needs its own call at level start.
  UpdateTargetLabel();
  // 3.
  if (topUserInfoUI != nullptr) topUserInfoUI->ShowNewRecordTag(LevelManager::beatRecord);
  // 4. The red-packet widgets of the red-packet edition.
  const bool red = NimboFramework::PlatformDataHelper::IsRedVersion();
  if (redBalance != nullptr) redBalance->SetActive(red);
  if (onlineRedBtn != nullptr) onlineRedBtn->SetActive(red);
  // 5.
  InitLabel();
}

float GameUIManager::ScoreBarValue(int curScore, int base, int target) {
  // This also takes a target below the base, where the division would have a negative divisor and
  // run the bar backwards.
  if (target <= base) return curScore >= target ? 1.f : 0.f;
  // The casts keep the fraction that integer division would drop. With base 1000 and target 3000,
  // a score of 1500 gives 500 / 2000 = 0.25; a score of 800 gives -0.1, clamped to 0.
  const float v = static_cast<float>(curScore - base) / static_cast<float>(target - base);
  return std::clamp(v, 0.f, 1.f);
}

void GameUIManager::InitLabel() {
  const int score = LevelManager::curScore;
  const int target = CurrentTarget();
  curScoreLabel->SetText(NumberFormat::FormatN0(score));
  scoreSlider->SetValue(ScoreBarValue(score, CurrentBase(), target));
  // A score equal to the target already counts as reached, the same test as in UpdateScoreLabel.
  scoreReach->SetInteractable(score >= target);
  if (topUserInfoUI != nullptr) topUserInfoUI->UpdateBestScoreLabel();
}

void GameUIManager::UpdateScoreLabel(bool isNewRecord) {
  InitLabel();
  // On a new record the tag stays as it is, because OnNewRecordAnimEnd shows it when the badge
  // arrives.
  if (!isNewRecord && topUserInfoUI != nullptr) topUserInfoUI->ShowNewRecordTag(LevelManager::beatRecord);
  // The flag makes this a one-time step: the score stays above the target for later calls, and
  // only Init clears the flag. It is set even without a particle system, so the sound does not
  // repeat either.
  if (LevelManager::curScore >= CurrentTarget() && !_isShowEffReach) {
    NimboFramework::AudioManager::Instance().PlaySound("kScoreReach");
    _isShowEffReach = true;
    if (effReach != nullptr) {
      // Moved to the marker in world space first, so the restarted burst begins at the marker's
      // current place.
      effReach->Object()->SetPosition(scoreReach->Object()->Position());
      effReach->Object()->SetActive(true);
      effReach->Restart();
    }
  }
}

void GameUIManager::UpdateTargetLabel() { targetScoreLabel->SetText(NumberFormat::FormatN0(CurrentTarget())); }

// ---- colour selector and props ----------------------------------------------------------------

void GameUIManager::ShowColorSelector(Block* block) {
  if (colorSelectorObject == nullptr || block == nullptr) return;
  // 1. The pivot at the block, kept within the selector's width.
  PlaceColorSelector(block);
  // 2. The colours for this block, then the selector.
  if (colorSelector != nullptr) colorSelector->ShowColors(block);
  // Activated last, so the panel first appears with its new place and colours.
  colorSelectorObject->SetActive(true);
}

void GameUIManager::PlaceColorSelector(Block* block) {
  if (colorSelectorObject == nullptr || block == nullptr) return;
  if (colorSelectorPivot != nullptr) {
    Vec3 local = WorldToRect(block->Object()->Position(), colorSelectorObject);
    // Only x is limited; y follows the block. A block at x = 350 puts the pivot at 280.
    local.x = std::clamp(local.x, -kSelectorHalfRange, kSelectorHalfRange);
    colorSelectorPivot->SetLocalPosition({local.x, local.y, 0});
    KeepPanelOnScreen(local.x);
  }
}

// The resting places are recorded on the first call and kept. Each shift is added to them, not to
// the current position, so repeated calls do not add up. Panel children added after that first
// call would not be moved.
void GameUIManager::KeepPanelOnScreen(float pivotX) {
  // The pointer stays at the block; the rest of the panel slides back towards the middle so that
  // its whole width stays on the screen.
  if (panelHomes_.empty())
    for (SceneObject* child : colorSelectorPivot->Children())
      if (child->Name() != "Pointer") panelHomes_.emplace_back(child, engine::RectTransform::Of(child)->AnchoredPosition());
  // At pivotX = 280 the shift is 60 - 280 = -220, so a child resting at x = 0 lands 60 from the
  // selector's middle. Between -60 and 60 the shift is 0 and the panel sits at its resting place.
  const float shift = std::clamp(pivotX, -kPanelHalfRange, kPanelHalfRange) - pivotX;
  for (auto& [child, home] : panelHomes_)
    engine::RectTransform::Of(child)->SetAnchoredPosition({home.x + shift, home.y});
}

void GameUIManager::HideColorSelector() {
  if (colorSelectorObject != nullptr) colorSelectorObject->SetActive(false);
}

bool GameUIManager::IsColorSelectorShown() const {
  // Tests the whole parent chain, so a selector under a hidden parent counts as not shown.
  return colorSelectorObject != nullptr && colorSelectorObject->ActiveInHierarchy();
}

// Clears everything before choosing, so at most one button is raised, and a status other than BOMB
// or BRUSH leaves none. The entries of propSelect must not be null.
void GameUIManager::PropSelect(PropStatus ps) {
  // 1. Every mark hidden, every button down.
  for (SceneObject* mark : propSelect) {
    mark->SetActive(false);
    // The mark's parent is what moves, and its resting place is taken to be its own parent's
    // origin.
    if (mark->Parent() != nullptr) mark->Parent()->SetLocalPosition({0, 0, 0});
  }
  // 2. The bomb's or the brush's mark.
  SceneObject* chosen = nullptr;
  if (ps == PropStatus::BOMB && propSelect.size() > 0) chosen = propSelect[0];
  if (ps == PropStatus::BRUSH && propSelect.size() > 1) chosen = propSelect[1];
  if (chosen == nullptr) return;
  // 3. Shown, its button raised.
  chosen->SetActive(true);
  if (chosen->Parent() != nullptr) chosen->Parent()->SetLocalPosition({0, kPropRise, 0});
}

void GameUIManager::ClickBomb() {
  // Only hands the choice to GameManager; the marks change when PropSelect is called.
  if (GameManager* gm = GameManager::TryInstance()) gm->SetPropStatus(PropStatus::BOMB);
}

void GameUIManager::ClickBrush() {
  if (GameManager* gm = GameManager::TryInstance()) gm->SetPropStatus(PropStatus::BRUSH);
}

// ---- new record -------------------------------------------------------------------------------

void GameUIManager::ShowNewRecordAnim() {
  NimboFramework::AudioManager::Instance().PlaySound("kNewRecord");
  if (refreshTopAnim != nullptr) refreshTopAnim->SetActive(true);
}

void GameUIManager::OnNewRecordAnimEnd() {
  SceneObject* tag = topUserInfoUI != nullptr ? topUserInfoUI->NewRecordTag() : nullptr;
  // Without a badge or a tag there is no flight, so the tag is shown at once where the top panel
  // exists.
  if (newRecordAnim == nullptr || tag == nullptr) {
    if (topUserInfoUI != nullptr) topUserInfoUI->ShowNewRecordTag(true);
    return;
  }
  // The badge flies from the banner to the top panel's tag, which then shows.
  engine::TweenManager::Instance().RewindAll(newRecordAnim);
  // Set after the rewind, so an earlier flight that was cut short cannot decide where this one
  // starts.
  newRecordAnim->SetLocalPosition(newRecordAnimStart_);
  newRecordAnim->SetActive(true);
  // The target is a world position, since badge and tag may have different parents; the start is
  // kept in local units.
  engine::DOMove(newRecordAnim, tag->Position(), 0.4f).OnComplete([this] {
    // Hidden before it is moved back, so the jump to the start is not seen.
    newRecordAnim->SetActive(false);
    if (topUserInfoUI != nullptr) topUserInfoUI->ShowNewRecordTag(true);
    newRecordAnim->SetLocalPosition(newRecordAnimStart_);
  });
}

// ---- pops -------------------------------------------------------------------------------------

Vec3 GameUIManager::WorldToRect(Vec3 world, SceneObject* rectObject) {
  engine::Camera* cam = engine::Camera::Main();
  // Here and after a failed conversion the result is the zero vector. Callers cannot tell it from
  // a real point and place their widget at the origin.
  if (cam == nullptr || rectObject == nullptr) return {};
  const Vec3 screen = cam->WorldToScreenPoint(world);
  engine::Vec2 local;
  if (!engine::RectTransform::Of(rectObject)->ScreenToLocal(screen.XY(), local)) return {};
  return {local.x, local.y, 0};
}

Vec3 GameUIManager::WorldToDisplay(Vec3 world) const { return WorldToRect(world, Object()); }

void GameUIManager::ShowScore(int crushNum, BlockColor color, Vec3 pos) {
  auto* crush = NimboFramework::PoolManager::Instance().CreateObject<CrushScore>(CrushScore::kTemplateName, true, Object());
  if (crush == nullptr) return;
  SceneObject* o = crush->Object();
  // A pooled object may still carry the transform of its last use, so scale, rotation and position
  // are all written before Show.
  o->SetLocalScale({1, 1, 1});
  o->SetLocalRotation(0);
  o->SetLocalPosition(WorldToDisplay(pos));
  crush->Show(crushNum, color);
}

void GameUIManager::ShowGroupPreview(int points, Vec3 pos) {
  if (previewLabel == nullptr) return;
  previewLabel->SetText("+" + NumberFormat::FormatN0(points));
  // The rise is added after the conversion, so it is 70 display units whatever the camera's scale.
  previewLabel->Object()->SetLocalPosition(WorldToDisplay(pos) + Vec3{0, kPreviewRise, 0});
  previewLabel->Object()->SetActive(true);
}

void GameUIManager::HideGroupPreview() {
  if (previewLabel != nullptr) previewLabel->Object()->SetActive(false);
}

void GameUIManager::PopScore(int score, Block* block) {
  if (block == nullptr) return;
  // The namespace is needed: inside this class the bare name PopScore finds this method, not the
  // pooled type.
  auto* pop = NimboFramework::PoolManager::Instance().CreateObject<NimboBlocks::PopScore>(true, Object());
  if (pop == nullptr) return;
  SceneObject* o = pop->Object();
  o->SetLocalPosition(WorldToDisplay(block->Object()->Position()) + Vec3{0, kPopRise, 0});
  o->SetLocalRotation(0);
  o->SetLocalScale({1, 1, 1});
  pop->Popup(score, block->color);
}

}  // namespace NimboBlocks
