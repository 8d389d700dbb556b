#pragma once
// GameHud: the layout of the game scene's head-up display, built in code on the display canvas:
// the top panel, the level, score and target row with the score bar, the new-record banner, the
// three prop buttons with their badges and selection marks, and the brush's colour selector.
// It makes the GameUIManager and TopUserInfoUI components and fills their fields.
//
// Index: building · the parts the driver presses
#include "game/data/BlockColor.h"
#include "game/data/PropType.h"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

namespace NimboBlocks {

class GameUIManager;

class GameHud {
 public:
  // ---- building ----
  // Builds the display under `canvas` (a canvas filling the screen) and returns its manager.
  static GameUIManager* Build(engine::SceneObject* canvas);

  // ---- the parts the driver presses (looked up in the loaded scene; null when not there) ----
  static constexpr const char* kCanvasName = "HudCanvas";
  static engine::Button* PropButtonOf(PropType type);
  static engine::Button* ColorButtonOf(BlockColor color);
  static engine::Button* ColorSelectorClose();
  // "PropRefresh", "PropBomb", "PropBrush".
  static const char* PropObjectName(PropType type);
};

}  // namespace NimboBlocks
