#pragma once
// RectMask: clips the drawing of its object's children to its rectangle (as seen on screen,
// axis-aligned), and lets presses reach them only inside it. Scroll views use it on their viewport.
#include "engine/scene/Component.h"

namespace engine {

class RectMask : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
