#pragma once
// NewUserRedPopup: the new-user reward, offered once when the tutorial ends. With a video it pays
// nuserRedAmount, without one nuserTinyAmount ("只领{0:0.##}元").
//   amountLabel  the amount with a video, "{0:0.##}元"
//   doubleBtn    watch the video ("NuserRedDouble") and take nuserRedAmount
//   normalBtn    take nuserTinyAmount without a video; normalLabel is its text
#include "game/rewards/RedRewardPopup.h"

namespace NimboBlocks {

class NewUserRedPopup : public RedRewardPopup {
 public:
  engine::Text* amountLabel = nullptr;
  engine::SceneObject* doubleBtn = nullptr;
  engine::SceneObject* normalBtn = nullptr;
  engine::Text* normalLabel = nullptr;

  // Fills the labels and reports the opening ("rp_trigger" NewUserRed).
  void Init();
  void OnClickDoubleGet();
  void OnClickNormalGet();
};

}  // namespace NimboBlocks
