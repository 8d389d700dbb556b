#pragma once
// NewRecordAnim: the new-record animation of the head-up display (GameUIManager.refreshTopAnim):
// a "新纪录" banner bursts in over the board, holds, and fades; its end hands over to
// GameUIManager.OnNewRecordAnimEnd, which flies the badge to the top panel.
#include "engine/scene/Component.h"

namespace engine {
class CanvasGroup;
}

namespace NimboBlocks {

class NewRecordAnim : public engine::Component {
 public:
  static constexpr float kInSeconds = 0.3f, kHoldSeconds = 0.8f, kOutSeconds = 0.3f;

  engine::CanvasGroup* group = nullptr;

  void OnEnable() override;
};

}  // namespace NimboBlocks
