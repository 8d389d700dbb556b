/*
 * Maps an element's local rectangle through its object's transform and the canvas's mapping to a
 * quad on the screen, and works out the colour it is drawn with. Image::Paint calls MapRect and
 * PaintColor with the same GraphicPaint. The colour setters ask for a redraw only when the value
 * changes.
 */
#include "engine/ui/Graphic.h"

#include <cmath>
#include <numbers>

#include "engine/core/Redraw.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Vec2 GraphicPaint::ToScreen(Vec3 world) const {
  Vec2 s = camera ? camera->WorldToScreenPoint(world).XY() : world.XY();
  return s * scale + offset;
}

void Graphic::SetColor(Color c) {
  if (c == color_) return;
  color_ = c;
  Redraw::Mark();
}

void Graphic::SetStateTint(Color c) {
  if (c == stateTint_) return;
  stateTint_ = c;
  Redraw::Mark();
}

RectTransform* Graphic::GetRectTransform() { return RectTransform::Of(Object()); }

void Graphic::Awake() { RectTransform::Of(Object()); }
void Graphic::OnEnable() { Redraw::Mark(); }
void Graphic::OnDisable() { Redraw::Mark(); }

ScreenQuad Graphic::MapRect(const GraphicPaint& paint, Rect local) const {
  // 1. Three corners to the screen.
  const SceneObject* o = Object();
  Vec2 bl = paint.ToScreen(o->TransformPoint({local.x, local.y, 0}));
  Vec2 br = paint.ToScreen(o->TransformPoint({local.x + local.w, local.y, 0}));
  Vec2 tl = paint.ToScreen(o->TransformPoint({local.x, local.y + local.h, 0}));
  // 2. Edge lengths, the direction of the bottom edge, and whether the frame is mirrored.
  Vec2 ex = br - bl, ey = tl - bl;
  float w = ex.Length(), h = ey.Length();
  Vec2 centre = (br + tl) * 0.5f;
  ScreenQuad q;
  // The rectangle is unrotated about the centre, the midpoint of two opposite corners. Edges (0,
  // 100) and (-50, 0) give w 100, h 50 and 90 degrees.
  q.dst = {centre.x - w / 2, centre.y - h / 2, w, h};
  q.degrees = (w > 0) ? std::atan2(ex.y, ex.x) * 180.f / std::numbers::pi_v<float> : 0.f;
  if (std::fabs(q.degrees) < 1e-3f) q.degrees = 0;
  // A negative cross product means mirrored. A left-right mirror, edges (-100, 0) and (0, 50),
  // gives -5000: 180 degrees plus a vertical flip.
  q.flipY = ex.x * ey.y - ex.y * ey.x < 0;
  return q;
}

Color Graphic::PaintColor(const GraphicPaint& paint) const {
  return {color_.r * stateTint_.r, color_.g * stateTint_.g, color_.b * stateTint_.b,
          color_.a * stateTint_.a * paint.alpha};
}

}  // namespace engine
