#pragma once
// UIRedBalance: the balance on the head-up display of the red-packet edition: the envelope icon
// (the target of the flying coins), the balance in yuan, the flash of the amount just added, and
// the withdraw button that opens the withdrawal popup. Placed in the game scene (Build).
//   redImage      the envelope icon
//   balanceLabel  totalCash of the backend's player record, "0.##"
//   addLabel      "+{0.##}" of the last amount added; shown at once, fades out over 2 s
// The balance follows totalCash on every once-per-second tick while enabled, before the first
// frame, and at once after each coin flight (AddCash); an amount whose coins are still flying
// (UIGetRedAnim::InFlight) is shown when they land, not before.
#include <cstdint>

#include "framework/core/MonoSimpleSingleton.h"

namespace engine {
class Image;
class SceneObject;
class Text;
}  // namespace engine

namespace NimboBlocks {

class UIRedBalance : public NimboFramework::MonoSimpleSingleton<UIRedBalance> {
 public:
  static constexpr float kAddFade = 2.0f;  // seconds of the flash's fade

  engine::Image* redImage = nullptr;
  engine::Text* balanceLabel = nullptr;
  engine::Text* addLabel = nullptr;

  // balanceLabel = totalCash.
  void OnUpdate();
  // The flash of `amount` fen, then the balance.
  void AddCash(int32_t amount);
  // Shows the withdrawal popup.
  void OnClickWithdrawBtn();

  // Builds the balance pill with its withdraw button under `parent` at `pos` (canvas units).
  static UIRedBalance* Build(engine::SceneObject* parent, float x, float y);

  void OnEnable() override;
  void OnDisable() override;

 protected:
  void OnStart() override;
};

}  // namespace NimboBlocks
