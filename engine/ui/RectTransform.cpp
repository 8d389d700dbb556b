/*
 * Computes an element's rectangle from its parent's rectangle, its anchors, pivot and size delta,
 * and converts between that rectangle and the screen. Sizes are worked out on demand, up through
 * the parents to one without a rectangle or to a root canvas, which supplies its own size. The
 * position is stored in the object's local position; lastReference_ remembers the anchor point it
 * was measured from, and Refresh must bring both up to date before either is used.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Redraw.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiParts.h"

namespace engine {

// Null gives null; an object without a rectangle gets one added, so this call can change the
// object.
RectTransform* RectTransform::Of(SceneObject* object) {
  if (!object) return nullptr;
  if (auto* rt = UiParts::Of(object).rect) return rt;
  return object->AddComponent<RectTransform>();
}

// ---- the rule -----------------------------------------------------------------------------------

bool RectTransform::DrivenByCanvas() const {
  auto* c = UiParts::Of(Object()).canvas;
  return c && c->IsRootCanvas();
}

// Without a parent rectangle the result is empty, so the anchors have no effect and the size is
// just sizeDelta_.
Rect RectTransform::ParentRect() const {
  SceneObject* parent = Object()->Parent();
  if (!parent) return {};
  auto* prt = UiParts::Of(parent).rect;
  return prt ? prt->GetRect() : Rect{};
}

// For a parent 400 wide, anchors 0.25 to 0.75 and a delta of -20, the width is 400 * 0.5 - 20 =
// 180.
Vec2 RectTransform::Size() const {
  if (DrivenByCanvas()) return UiParts::Of(Object()).canvas->Size();
  Rect p = ParentRect();
  return {p.w * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x, p.h * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

// The local origin is the pivot: width 180 with pivot 0.5 starts at x = -90.
Rect RectTransform::GetRect() const {
  Vec2 s = Size();
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vec2 RectTransform::AnchorReference() const {
  Rect p = ParentRect();
  return {p.x + p.w * Lerp(anchorMin_.x, anchorMax_.x, pivot_.x), p.y + p.h * Lerp(anchorMin_.y, anchorMax_.y, pivot_.y)};
}

// Shifts the object by as much as its anchor point moved, which keeps the anchored position. If
// the reference goes from 100 to 150, a local x of 120 becomes 170, still 20 from it.
void RectTransform::Refresh() {
  if (DrivenByCanvas()) return;
  Vec2 ref = AnchorReference();
  if (!referenceKnown_) {
    // The first look adopts the object's local position as it stands.
    lastReference_ = ref;
    referenceKnown_ = true;
    return;
  }
  if (ref == lastReference_) return;
  Vec3 p = Object()->LocalPosition();
  Object()->SetLocalPosition({p.x + ref.x - lastReference_.x, p.y + ref.y - lastReference_.y, p.z});
  lastReference_ = ref;
}

// ---- properties ---------------------------------------------------------------------------------

Vec2 RectTransform::AnchoredPosition() {
  Refresh();
  return Object()->LocalPosition().XY() - lastReference_;
}

Vec3 RectTransform::AnchoredPosition3D() {
  Vec2 a = AnchoredPosition();
  return {a.x, a.y, Object()->LocalPosition().z};
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
  Refresh();
  Object()->SetLocalPosition({lastReference_.x + v.x, lastReference_.y + v.y, Object()->LocalPosition().z});
}

void RectTransform::SetAnchoredPosition3D(Vec3 v) {
  Refresh();
  Object()->SetLocalPosition({lastReference_.x + v.x, lastReference_.y + v.y, v.z});
}

void RectTransform::SetAnchorMin(Vec2 v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(Vec2 v) { SetAnchors(anchorMin_, v); }

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  // Settles any parent change under the old anchors and makes sure a reference is known. Otherwise
  // the Refresh after the change could be the first look, and would adopt the new reference
  // without moving the object.
  Refresh();
  if (min == anchorMin_ && max == anchorMax_) return;
  anchorMin_ = min;
  anchorMax_ = max;
  Refresh();  // keeps the anchored position
  Redraw::Mark();
}

// The anchored position survives a pivot change, so the rectangle itself can shift in the parent.
void RectTransform::SetPivot(Vec2 v) {
  Refresh();
  if (v == pivot_) return;
  pivot_ = v;
  Refresh();
  Redraw::Mark();
}

void RectTransform::SetSizeDelta(Vec2 v) {
  if (v == sizeDelta_) return;
  sizeDelta_ = v;
  Redraw::Mark();
}

Vec2 RectTransform::OffsetMin() {
  Vec2 a = AnchoredPosition();
  return {a.x - sizeDelta_.x * pivot_.x, a.y - sizeDelta_.y * pivot_.y};
}

Vec2 RectTransform::OffsetMax() {
  Vec2 a = AnchoredPosition();
  return {a.x + sizeDelta_.x * (1 - pivot_.x), a.y + sizeDelta_.y * (1 - pivot_.y)};
}

void RectTransform::SetOffsetMin(Vec2 v) {
  // Read before the size changes, because it depends on sizeDelta_. With offsets 10 and 110 and
  // pivot 0.5, a new minimum of 30 gives size 80 and position 70, so the maximum stays 110.
  Vec2 max = OffsetMax();
  Vec2 size = max - v;
  SetSizeDelta(size);
  SetAnchoredPosition({v.x + size.x * pivot_.x, v.y + size.y * pivot_.y});
}

void RectTransform::SetOffsetMax(Vec2 v) {
  Vec2 min = OffsetMin();
  Vec2 size = v - min;
  SetSizeDelta(size);
  SetAnchoredPosition({min.x + size.x * pivot_.x, min.y + size.y * pivot_.y});
}

void RectTransform::Stretch() {
  SetAnchors({0, 0}, {1, 1});
  SetSizeDelta({0, 0});
  SetAnchoredPosition({0, 0});
}

// In a parent 400 wide with anchors 0 to 1, a size of 300 needs a delta of -100.
void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  Rect p = ParentRect();
  Vec2 d = sizeDelta_;
  if (axis == RectAxis::Horizontal) d.x = size - p.w * (anchorMax_.x - anchorMin_.x);
  else d.y = size - p.h * (anchorMax_.y - anchorMin_.y);
  SetSizeDelta(d);
}

// Both anchors of the chosen axis collapse onto the edge; the other axis keeps its anchors, size
// and anchored position. For Top with inset 10, size 40 and pivot 0.5, a.y is -10 - 20 = -30,
// which puts the upper edge 10 below the parent's.
void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
  const bool horizontal = edge == RectEdge::Left || edge == RectEdge::Right;
  const float end = (edge == RectEdge::Right || edge == RectEdge::Top) ? 1.f : 0.f;
  Vec2 min = anchorMin_, max = anchorMax_;
  Vec2 d = sizeDelta_;
  Vec2 a = AnchoredPosition();
  if (horizontal) {
    min.x = max.x = end;
    d.x = size;
    a.x = end == 0 ? inset + size * pivot_.x : -inset - size * (1 - pivot_.x);
  } else {
    min.y = max.y = end;
    d.y = size;
    a.y = end == 0 ? inset + size * pivot_.y : -inset - size * (1 - pivot_.y);
  }
  SetAnchors(min, max);
  SetSizeDelta(d);
  SetAnchoredPosition(a);
}

// ---- world and screen ---------------------------------------------------------------------------

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
  Rect r = GetRect();
  out[0] = Object()->TransformPoint({r.x, r.y, 0});
  out[1] = Object()->TransformPoint({r.x, r.y + r.h, 0});
  out[2] = Object()->TransformPoint({r.x + r.w, r.y + r.h, 0});
  out[3] = Object()->TransformPoint({r.x + r.w, r.y, 0});
}

// The search starts at the object itself and passes over disabled canvases.
Canvas* RectTransform::GetCanvas() const {
  for (SceneObject* o = Object(); o; o = o->Parent())
    if (auto* c = UiParts::Of(o).canvas; c && c->Enabled()) return c;
  return nullptr;
}

// Returns false and leaves local untouched when no enabled canvas is found.
bool RectTransform::ScreenToLocal(Vec2 screen, Vec2& local) const {
  Canvas* c = GetCanvas();
  if (!c) return false;
  c->PlaceRoot();
  local = Object()->InverseTransformPoint(c->RootCanvas()->ScreenToWorld(screen)).XY();
  return true;
}

bool RectTransform::LocalToScreen(Vec2 local, Vec2& screen) const {
  Canvas* c = GetCanvas();
  if (!c) return false;
  c->PlaceRoot();
  screen = c->RootCanvas()->WorldToScreen(Object()->TransformPoint({local.x, local.y, 0}));
  return true;
}

// Tested in local space, so a rotated element is hit by its true shape, not by its ScreenRect.
bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
  Vec2 local;
  return ScreenToLocal(screen, local) && GetRect().Contains(local);
}

Rect RectTransform::ScreenRect() const {
  Canvas* c = GetCanvas();
  if (!c) return {};
  c->PlaceRoot();
  Vec3 w[4];
  GetWorldCorners(w);
  // Inverted start values, so the first corner replaces them. The result is the axis-aligned box
  // around all four corners, larger than the element when it is rotated.
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (Vec3 p : w) {
    Vec2 s = c->RootCanvas()->WorldToScreen(p);
    lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
    hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace engine
