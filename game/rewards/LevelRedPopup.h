#pragma once
// LevelRedPopup: the level reward, offered when a level starts whose predecessor is listed. The
// amount is drawn when the popup opens and paid the same with or without the video; the label
// shows the most the table can pay. The plain link appears 2 s after the opening.
//   amountLabel  the table's maximum, "{0:0.##}元"
//   doubleBtn    the video "LevelRed", then the drawn amount ("rp_reward" LevelRed, video)
//   normalBtn    the drawn amount without a video (no "rp_reward"); normalLabel is its text
//   _amount      fen, drawn in Init
#include <cstdint>

#include "engine/routine/Routine.h"
#include "game/rewards/RedRewardPopup.h"

namespace NimboBlocks {

class LevelRedPopup : public RedRewardPopup {
 public:
  static constexpr float kLinkDelay = 2.0f;  // seconds of game time before the plain link shows

  engine::Text* amountLabel = nullptr;
  engine::SceneObject* doubleBtn = nullptr;
  engine::SceneObject* normalBtn = nullptr;
  engine::Text* normalLabel = nullptr;

  void Init();
  void OnClickDoubleGet();
  void OnClickNormalGet();
  int32_t Amount() const { return _amount; }

 private:
  int32_t _amount = 0;
  engine::RoutineHandle _linkDelay;
};

}  // namespace NimboBlocks
