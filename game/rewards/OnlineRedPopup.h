#pragma once
// OnlineRedPopup: the timed online reward, opened by the online button. Paid only with the video
// "OnlineRed": the day's count goes up, the wait starts (onlineRedCd seconds from the device's
// clock), an amount is drawn and credited.
//   amountMaxLabel  the most the online table can pay, "{0:0.##}元"
#include "game/rewards/RedRewardPopup.h"

namespace NimboBlocks {

class OnlineRedPopup : public RedRewardPopup {
 public:
  engine::Text* amountMaxLabel = nullptr;

  void Init();
  void OnClickGetBtn();
};

}  // namespace NimboBlocks
