#pragma once
// UIGetRedAnim: the won-amount animation after a credit: the opened envelope pops up and counts
// the amount up ("￥0.##"), then seven pooled coins fly to the balance icon (UIRedBalance) and the
// balance flashes the amount. Placed in the game scene above the display (Build).
//   getRedAnim  the opened envelope with moneyLabel; its timeline ends in OnGetRedAnimEnd
//   moneyLabel  "￥" and the amount counted so far
//   redImage    the coin template name of the pool ("RedCoin")
//   _amount     fen
//
// Count-up: up to 12 fen it counts one fen per 0.05 s; a larger amount in 12 equal steps (the
// value shown after step k is amount × k / 12, whole fen, so the last step shows the amount
// exactly). The animation only shows a credit already made: pausing or quitting in the middle
// changes no balance.
#include <cstdint>

#include "engine/routine/Routine.h"
#include "framework/core/MonoSimpleSingleton.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace NimboBlocks {

class UIGetRedAnim : public NimboFramework::MonoSimpleSingleton<UIGetRedAnim> {
 public:
  static constexpr float kCountStep = 0.05f;      // seconds between two count-up steps
  static constexpr float kMaxDuration = 0.6f;     // the longest count-up
  static constexpr float kShowSeconds = 1.5f;     // the envelope's time on screen
  static constexpr int kCoins = 7;
  static constexpr float kCoinInterval = 0.07f;
  static constexpr float kCoinFlight = 0.5f;
  static constexpr const char* kCoinTemplate = "RedCoin";

  engine::SceneObject* getRedAnim = nullptr;
  engine::Text* moneyLabel = nullptr;

  // Starts the animation for `amount` fen.
  void Show(int32_t amount);
  // The end of the envelope's timeline: hide it, fly the coins.
  void OnGetRedAnimEnd();
  int32_t Amount() const { return _amount; }
  // Fen credited whose coins have not reached the balance yet: the balance shows them when they
  // land (display only; the credit itself is made before the animation starts).
  int32_t InFlight() const { return _inFlight; }
  bool IsFlying() const { return _flying; }

  // The fen shown after each step of the count-up of `amount` (the steps of the routine).
  static std::vector<int32_t> CountSteps(int32_t amount, float maxDuration = kMaxDuration);

  // Builds the animation's layer under `parent` (a canvas filling the screen).
  static UIGetRedAnim* Build(engine::SceneObject* parent);

  void OnDisable() override;

 private:
  engine::Routine CountUp(float maxDuration);
  engine::Routine Timeline();
  engine::Routine CoinFlight();

  int32_t _amount = 0;
  int32_t _inFlight = 0;
  bool _flying = false;
  engine::RoutineHandle _count, _timeline, _flight;
};

}  // namespace NimboBlocks
