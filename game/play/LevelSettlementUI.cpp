/*
 * Builds and animates what a level end shows: the countdown panel, the crown for a cleared board
 * and the bonus particle flying to the score. Create makes the objects once and stores them in the
 * component; the show methods start tweens or a timer and return at once. LevelEnd learns that an
 * animation is over by polling, through clearAnim's active state and IsScoreParticleEmitting. The
 * callbacks that switch the crown off and stop the particle are therefore what lets the level end
 * go on.
 */
#include "game/play/LevelSettlementUI.h"

#include <optional>

#include "engine/effects/ParticlePresets.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/BezierUtils.h"
#include "engine/ui/UiKit.h"
#include "game/play/Palette.h"
#include "game/data/NumberFormat.h"

namespace NimboBlocks {

using engine::UiKit;

// For 5 this gives "剩余5个", meaning "5 left".
std::string LevelSettlementUI::RemainText(int num) { return "剩余" + std::to_string(num) + "个"; }

LevelSettlementUI* LevelSettlementUI::Create(engine::SceneObject* canvas, engine::SceneObject* world) {
  engine::SceneObject* root = UiKit::Element("LevelSettlementUI", canvas, {0, 0}, {720, 1280});
  UiKit::Fill(root);
  // The panel: the blocks left and the bonus.
  engine::SceneObject* panel = UiKit::Picture("Remaining", root, {0, 120}, {440, 210}, "art/game/score_panel.svg", engine::Color{0, 0, 0, 0.55f})->Object();
  engine::Text* remain = UiKit::Label("RemainBlock", panel, {0, 45}, {400, 60}, RemainText(0), 40, engine::Color::White());
  engine::Text* reward = UiKit::Label("ScoreReward", panel, {0, -40}, {400, 80}, "0", 60, Palette::kGold);
  panel->SetActive(false);
  // The board-cleared animation: a golden crown that swells and fades.
  engine::SceneObject* clear = UiKit::Picture("ClearAnim", root, {0, 120}, {260, 200}, "art/game/crown.svg", Palette::kGold)->Object();
  clear->SetActive(false);
  // The bonus particle, in world space.
  engine::SceneObject* particle = engine::SceneObject::Create("ScoreParticle", world, false);
  auto* trail = particle->AddComponent<engine::ParticleSystem>(engine::ParticlePresets::ScoreTrail(Palette::kGold));
  engine::SceneObject* target = engine::SceneObject::Create("ScoreParticleTarget", world);
  // The fallback end of the flight, used by ShowScoreParticle when scoreReach is unset or cannot
  // be turned into a world point.
  target->SetLocalPosition({-2.4f, 4.6f, 0});

  auto* ui = root->AddComponent<LevelSettlementUI>();
  ui->remaining = panel;
  ui->remainBlockLabel = remain;
  ui->scoreRewardLabel = reward;
  ui->clearAnim = clear;
  ui->scoreParticle = trail;
  ui->scoreParticleTarget = target;
  return ui;
}

void LevelSettlementUI::ShowRemaining(int num, int reward) {
  if (remaining == nullptr) return;
  // A hide may still be running on the panel, with its scale anywhere between 1.3 and 0.1, so its
  // tweens are ended and the scale is put back to 1.
  engine::TweenManager::Instance().KillAll(remaining);
  remaining->SetActive(true);
  remaining->SetLocalScale({1, 1, 1});
  if (remainBlockLabel != nullptr) remainBlockLabel->SetText(RemainText(num));
  if (scoreRewardLabel == nullptr) return;
  scoreRewardLabel->SetText(NumberFormat::FormatN0(reward));
  engine::SceneObject* label = scoreRewardLabel->Object();
  // The pulse below takes 0.05 + 0.1 = 0.15 s and the countdown calls every 0.2 s, so it normally
  // finishes in time; the reset keeps a quicker call from starting at a half-grown size.
  engine::TweenManager::Instance().KillAll(label);
  label->SetLocalScale({1, 1, 1});
  engine::DOSequence()
      .Append(engine::DOScale(label, 1.3f, 0.05f).SetEase(engine::Ease::Linear))
      .Append(engine::DOScale(label, 1.0f, 0.1f).SetEase(engine::Ease::Linear))
      .SetUpdate(true);
}

void LevelSettlementUI::HideRemaining() {
  if (remaining == nullptr) return;
  // The callback captures the panel itself, so it does not go through this component when the 0.2
  // s shrink ends.
  engine::SceneObject* panel = remaining;
  engine::TweenManager::Instance().KillAll(panel);
  engine::DOSequence()
      .Append(engine::DOScale(panel, 1.3f, 0.1f).SetEase(engine::Ease::Linear))
      .Append(engine::DOScale(panel, 0.1f, 0.1f).SetEase(engine::Ease::Linear))
      .OnComplete([panel] { panel->SetActive(false); })
      .SetUpdate(true);
}

void LevelSettlementUI::ShowClearAnim() {
  if (clearAnim == nullptr) return;
  clearAnim->SetActive(true);
  clearAnim->SetLocalScale({0.2f, 0.2f, 1});
  // Grows from 0.2 to 1.2 in the first 40% of the time, briefly overshooting with OutBack, then
  // holds that size until the timer below hides it.
  engine::DOScale(clearAnim, 1.2f, kClearAnimSeconds * 0.4f).SetEase(engine::Ease::OutBack);
  // This timer is what ends the wait in LevelEnd::Run, which watches for the crown to become
  // inactive.
  DelayCall(kClearAnimSeconds, [this] { OnClearAnimEnd(); });
}

void LevelSettlementUI::OnClearAnimEnd() {
  if (clearAnim != nullptr) clearAnim->SetActive(false);
}

void LevelSettlementUI::ShowScoreParticle() {
  if (scoreParticle == nullptr) return;
  engine::SceneObject* particle = scoreParticle->Object();
  // The head-up display's target marker, when there is one: the world point under it on the
  // screen (an interface element's own coordinates are canvas units).
  engine::SceneObject* reach = scoreReach;
  // The destination is chosen in steps: the world origin if there is nothing else, the fixed
  // target object if it exists, and the display's marker if both a camera and a screen point are
  // available.
  engine::Vec3 target = scoreParticleTarget != nullptr ? scoreParticleTarget->Position() : engine::Vec3{};
  if (reach != nullptr) {
    const engine::Camera* camera = engine::Camera::Main();
    const std::optional<engine::Vec2> screen = engine::EventSystem::Instance().ScreenPointOf(reach);
    if (camera != nullptr && screen) {
      target = camera->ScreenToWorldPoint({screen->x, screen->y, 0});
      // The depth that comes out of the screen conversion is dropped, so the flight ends at z = 0
      // like its control point.
      target.z = 0;
    }
  }
  particle->SetActive(true);
  particle->SetLocalPosition({0, 0, 0});
  // Done after the move back to the start and before Play, so that no trail from an earlier flight
  // is drawn across the screen.
  scoreParticle->ClearTrails();
  scoreParticle->Play();
  const engine::Vec3 start = particle->Position();
  // Half the target's x at half the start's height bends the path. From (0, 0) to (-2.4, 4.6) the
  // control point is (-1.2, 0), so the particle leaves sideways and then climbs.
  const engine::Vec3 control{target.x * 0.5f, start.y * 0.5f, 0};
  engine::ParticleSystem* trail = scoreParticle;
  NimboFramework::BezierUtils::DoBezier(particle, control, target, kParticleFlightSeconds, 10)
      .SetEase(engine::Ease::InQuart)
      .OnComplete([trail, reach] {
        // Stopping the emitter makes IsScoreParticleEmitting false, which releases the level end
        // to add the bonus; the marker's pulse then plays alongside.
        trail->Stop();
        if (reach == nullptr) return;
        engine::DOSequence().Append(engine::DOScale(reach, 1.3f, 0.1f)).Append(engine::DOScale(reach, 1.0f, 0.2f));
      });
}

// A missing or inactive particle counts as not emitting, so a wait on this ends at once when there
// is nothing to show.
bool LevelSettlementUI::IsScoreParticleEmitting() const {
  return scoreParticle != nullptr && scoreParticle->Object()->ActiveInHierarchy() && scoreParticle->IsEmitting();
}

}  // namespace NimboBlocks
