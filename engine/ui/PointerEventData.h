#pragma once
// PointerEventData: what the event system tells an interface element about one pointer event of
// the press in progress.
#include "engine/core/Math.h"

namespace engine {

class SceneObject;

struct PointerEventData {
  Vec2 position;               // screen pixels, (0, 0) bottom-left
  Vec2 pressPosition;          // where the pointer went down
  Vec2 delta;                  // movement since the previous event of this press
  SceneObject* hit = nullptr;  // the interface object under the pointer when it went down
  bool dragging = false;
  bool eligibleForClick = false;  // false once a drag went to another element than the press
};

}  // namespace engine
