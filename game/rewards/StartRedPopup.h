#pragma once
// StartRedPopup: the start reward, offered when a new game's first board has entered. Paid only
// with the video "StartRed": the wait starts (startRedCd seconds from the device's clock), an
// amount is drawn and credited. The close link appears 2 s after the opening; closing gives
// nothing and starts no wait.
//   amountMaxLabel  the most the start table can pay, "{0:0.##}元"
//   closeLabel      the close link
#include "engine/routine/Routine.h"
#include "game/rewards/RedRewardPopup.h"

namespace NimboBlocks {

class StartRedPopup : public RedRewardPopup {
 public:
  static constexpr float kCloseDelay = 2.0f;  // seconds of game time before the close link shows

  engine::Text* amountMaxLabel = nullptr;
  engine::SceneObject* closeLabel = nullptr;

  void Init();
  void OnClickGetBtn();
  void OnClickClose();

 private:
  engine::RoutineHandle _closeDelay;
};

}  // namespace NimboBlocks
