#pragma once
// WithdrawSuccessAnimPopup: the short celebration of a successful withdrawal: the sound "kRedGet",
// the cup with bursting stars and "提现成功", which closes itself when its timeline ends
// (OnAnimEnd).
#include "engine/routine/Routine.h"
#include "framework/popup/PopupBase.h"

namespace NimboBlocks {

class WithdrawSuccessAnimPopup : public NimboFramework::PopupBase {
 public:
  static constexpr float kSeconds = 1.8f;  // the celebration's length, game time

  engine::SceneObject* effect = nullptr;

  void OnAnimEnd();

 protected:
  void OnEnableProc() override;

 private:
  engine::Routine Timeline();
};

}  // namespace NimboBlocks
