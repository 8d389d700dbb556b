#pragma once
// LevelSettlementUI: the level end's display: the panel with the blocks left and the bonus, the
// board-cleared animation, and the particle that carries the bonus to the score bar. Placed in
// the game scene (LevelSettlementUI::Create).
//
//   remaining            the panel "剩余{0}个" and the bonus
//   remainBlockLabel     "剩余{0}个"
//   scoreRewardLabel     the bonus in decimal
//   clearAnim            the board-cleared animation; it ends itself (OnClearAnimEnd)
//   scoreParticle        a glowing point with a trail (world space)
//   scoreParticleTarget  the point it flies to (the head-up display's target marker when set)
#include <string>

#include "framework/core/MonoSimpleSingleton.h"

namespace engine {
class ParticleSystem;
class SceneObject;
class Text;
}  // namespace engine

namespace NimboBlocks {

class LevelSettlementUI : public NimboFramework::MonoSimpleSingleton<LevelSettlementUI> {
 public:
  static constexpr float kClearAnimSeconds = 1.2f;
  static constexpr float kParticleFlightSeconds = 1.3f;

  engine::SceneObject* remaining = nullptr;
  engine::Text* remainBlockLabel = nullptr;
  engine::Text* scoreRewardLabel = nullptr;
  engine::SceneObject* clearAnim = nullptr;
  engine::ParticleSystem* scoreParticle = nullptr;
  engine::SceneObject* scoreParticleTarget = nullptr;
  // The head-up display's target marker (an interface element), set by the display: when there
  // is one, the bonus flies to the world point under it.
  engine::SceneObject* scoreReach = nullptr;

  // The display under `canvas` (an interface element filling the screen) with its particle
  // under `world` (at the root when null).
  static LevelSettlementUI* Create(engine::SceneObject* canvas, engine::SceneObject* world = nullptr);

  // "剩余{0}个" with `num` and the bonus `reward`; the panel at scale 1; the bonus pops
  // (1.3 in 0.05 s, back in 0.1 s, real time, linear).
  void ShowRemaining(int num, int reward);
  // The panel grows to 1.3 in 0.1 s, shrinks to 0.1 in 0.1 s (real time, linear), then goes.
  void HideRemaining();
  void ShowClearAnim();
  void OnClearAnimEnd();
  // The particle from the board's centre to the target along a quadratic curve (control
  // (target x * 0.5, start y * 0.5, 0)), 1.3 s, ease-in-quart; on arrival it stops emitting and
  // the target marker punches (1.3 in 0.1 s, back in 0.2 s).
  void ShowScoreParticle();
  // Whether the particle is still emitting (the level end waits for it).
  bool IsScoreParticleEmitting() const;

  // "剩余{0}个".
  static std::string RemainText(int num);
};

}  // namespace NimboBlocks
