#pragma once
// SafeArea: on wake, sets the anchors of the rectangle on its object to the screen's safe area
// (the part free of notches and rounded corners), as fractions of the screen:
//   min = (safe x / width, safe y / height), max = ((safe x + w) / width, (safe y + h) / height).
// Once only: later changes of the safe area are not followed.
#include "engine/scene/Component.h"

namespace NimboFramework {

class SafeArea : public engine::Component {
 public:
  void Awake() override;
};

}  // namespace NimboFramework
