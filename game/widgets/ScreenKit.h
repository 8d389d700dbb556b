#pragma once
// ScreenKit: the look that the game's screens and reward popups share on top of the interface
// builder (engine/ui/UiKit.h): the popup dialog, the new-record ribbon and the screens' number
// formats.
//
// Index: dialog · ribbon · formats
//
// Positions and sizes are canvas units of the 720 x 1280 reference canvas.
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Image;
class SceneObject;
class Text;
}  // namespace engine

namespace NimboBlocks {

class ScreenKit {
 public:
  // ---- dialog ----
  // The look every popup shares, built on a popup template's root: a dim backdrop over the whole
  // screen (it takes the presses meant for the game behind) and the dialog panel, 600 x 720
  // (`tall`) or 600 x 480, with its title in the ribbon over its top edge; returns the panel.
  // The panel's body (below the ribbon) spans y from kBodyTop down to -height / 2 + 24.
  static engine::SceneObject* DialogBody(engine::SceneObject& root, bool tall, const std::string& title,
                                         engine::Text** titleLabel = nullptr);
  static constexpr float kPanelWidth = 600, kTallHeight = 720, kSmallHeight = 480;
  // The ribbon's centre lies this far below the panel's top edge.
  static constexpr float kRibbonDrop = 52;

  // ---- ribbon ----
  // The new-record ribbon with "新纪录" written on it (the picture is the ribbon alone).
  static engine::Image* NewRecordTag(const std::string& name, engine::SceneObject* parent, engine::Vec2 pos,
                                     engine::Vec2 size);

  // ---- formats ----
  // "第{0}关".
  static std::string LevelText(int level);
};

}  // namespace NimboBlocks
