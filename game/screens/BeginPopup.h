#pragma once
// BeginPopup: the level start popup. It shows the level and its target, closes itself one second
// after its opening animation, and when it has closed the board is built: the level's blocks,
// or the tutorial board while the tutorial is unfinished.
#include "framework/popup/PopupBase.h"

namespace engine {
class Text;
}

namespace NimboBlocks {

class BeginPopup : public NimboFramework::PopupBase {
 public:
  static constexpr float kShowSeconds = 1.0f;  // game time after the opening animation

  engine::Text* levelLabel = nullptr;
  engine::Text* targetScoreLabel = nullptr;

  // Fills the labels: "第{0}关" with the current level, and the level's target.
  void Init();
  // "目标 <size=48><color=#FFCC00>{0}</color></size> 分".
  static std::string TargetText(int targetScore);

 protected:
  void OnPopAnimEnd() override;
  void OnClose() override;
};

}  // namespace NimboBlocks
