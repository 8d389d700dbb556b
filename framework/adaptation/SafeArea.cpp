/*
 * Turns the screen's safe rectangle into anchor fractions once, on wake, for the RectTransform on
 * the same object.
 */
#include "framework/adaptation/SafeArea.h"

#include "engine/core/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace NimboFramework {

void SafeArea::Awake() {
  float width = static_cast<float>(engine::Screen::Width());
  float height = static_cast<float>(engine::Screen::Height());
  if (width <= 0 || height <= 0) return;  // no screen to take fractions of
  engine::Rect safe = engine::Screen::SafeArea();
  engine::RectTransform* rect = engine::RectTransform::Of(Object());
  // On a 1000 x 2000 screen, a safe rectangle {0, 100, 1000, 1800} gives anchors (0, 0.05) and (1,
  // 0.95).
  rect->SetAnchors({safe.x / width, safe.y / height}, {(safe.x + safe.w) / width, (safe.y + safe.h) / height});
}

}  // namespace NimboFramework
