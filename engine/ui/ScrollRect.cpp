/*
 * Scrolls a content rectangle inside a viewport by pointer drag, by normalized position and by
 * inertia. A drag runs from OnInitializePotentialDrag, which stops a glide, through OnBeginDrag
 * and OnDrag to OnEndDrag, which turns Update on if enough speed is left; Update then glides until
 * StopMovement turns it off. These moves go through MoveContentTo, which places the content,
 * measures it against the viewport and pushes it back inside. velocity_ links the drag to the
 * glide and loses an axis when that axis is clamped.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Redraw.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Called for its side effect: with no viewport set, this object becomes the viewport and gets its
// mask.
void ScrollRect::Awake() { Viewport(); }

void ScrollRect::SetContent(RectTransform* content) {
  content_ = content;
  velocity_ = {};
}

RectTransform* ScrollRect::Viewport() {
  if (!viewport_) SetViewport(RectTransform::Of(Object()));
  return viewport_;
}

// Null is accepted: the next Viewport() call then falls back to this object's own rectangle. A
// mask added to an earlier viewport stays there.
void ScrollRect::SetViewport(RectTransform* viewport) {
  viewport_ = viewport;
  if (viewport_ && !viewport_->Object()->GetComponent<RectMask>()) viewport_->Object()->AddComponent<RectMask>();
}

// ---- geometry -----------------------------------------------------------------------------------

void ScrollRect::Bounds(Rect& view, Rect& content) {
  RectTransform* vp = Viewport();
  view = vp->GetRect();
  Vec3 corners[4];
  content_->GetWorldCorners(corners);
  // The box starts inside out, so the first corner replaces both ends. Going through world corners
  // takes the content's own scale and rotation into account. content_ must not be null here.
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (Vec3 c : corners) {
    Vec2 p = vp->Object()->InverseTransformPoint(c).XY();
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  content = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Worked case for x: with a view from 0 to 100 and content 300 wide, a left edge at 20 gives -20,
// and a left edge at -250 puts the right edge at 50 and gives +50. An axis that is switched off
// gives 0, so it is not held to its limits.
Vec2 ScrollRect::ClampOffset() {
  Rect v, c;
  Bounds(v, c);
  Vec2 d;
  if (horizontal) {
    if (c.w <= v.w || c.x > v.x) d.x = v.x - c.x;                 // left edges meet
    else if (c.x + c.w < v.x + v.w) d.x = (v.x + v.w) - (c.x + c.w);  // right edges meet
  }
  if (vertical) {
    if (c.h <= v.h || c.y + c.h < v.y + v.h) d.y = (v.y + v.h) - (c.y + c.h);  // tops meet
    else if (c.y > v.y) d.y = v.y - c.y;                                       // bottoms meet
  }
  return d;
}

void ScrollRect::Clamp() {
  if (!content_) return;
  MoveContentTo(content_->AnchoredPosition());
}

void ScrollRect::MoveContentTo(Vec2 anchored) {
  Vec2 before = content_->AnchoredPosition();
  // The content has to be moved before ClampOffset, which measures where it really is. The event
  // compares the final place with the first one, so a push against an end that changes nothing
  // raises no event.
  content_->SetAnchoredPosition(anchored);
  Vec2 d = ClampOffset();
  if (d.x != 0 || d.y != 0) content_->SetAnchoredPosition(anchored + d);
  if (d.x != 0) velocity_.x = 0;
  if (d.y != 0) velocity_.y = 0;
  if (content_->AnchoredPosition() != before) onValueChanged.Raise(NormalizedPosition());
}

Vec2 ScrollRect::NormalizedPosition() {
  if (!content_) return {0, 1};
  Rect v, c;
  Bounds(v, c);
  Vec2 n;
  // With a view from 0 to 100 and content 300 wide starting at -50, this gives 50 / 200 = 0.25.
  // Content that fits has no range to divide by, so it reads as 0 or 1.
  n.x = c.w > v.w ? (v.x - c.x) / (c.w - v.w) : (v.x > c.x ? 1.f : 0.f);
  n.y = c.h > v.h ? (v.y - c.y) / (c.h - v.h) : (v.y > c.y ? 1.f : 0.f);
  return n;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
  if (!content_) return;
  Rect v, c;
  Bounds(v, c);
  Vec2 move;
  // The inverse of NormalizedPosition: 0.25 with 200 units of overflow puts the content's left
  // edge 50 units left of the view's. An axis whose content fits is not moved.
  if (c.w > v.w) move.x = (v.x - Clamp01(p.x) * (c.w - v.w)) - c.x;
  if (c.h > v.h) move.y = (v.y - Clamp01(p.y) * (c.h - v.h)) - c.y;
  MoveContentTo(content_->AnchoredPosition() + move);
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, NormalizedPosition().y}); }
void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({NormalizedPosition().x, y}); }

void ScrollRect::StopMovement() {
  velocity_ = {};
  SetUpdateEnabled(false);
}

// ---- dragging -----------------------------------------------------------------------------------

bool ScrollRect::PointerLocal(Vec2 screen, Vec2& local) {
  SceneObject* parent = content_ ? content_->Object()->Parent() : nullptr;
  auto* prt = parent ? parent->GetComponent<RectTransform>() : nullptr;
  return prt && prt->ScreenToLocal(screen, local);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { StopMovement(); }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  // From the press point, so the content stays under the finger through the drag threshold.
  Vec2 local;
  if (!content_ || !PointerLocal(e.pressPosition, local)) return;
  dragging_ = true;
  pointerStart_ = local;
  contentStart_ = content_->AnchoredPosition();
  velocity_ = {};
  lastDragPosition_ = contentStart_;
  lastDragTime_ = Time::unscaledTime();
}

void ScrollRect::OnDrag(PointerEventData& e) {
  Vec2 local;
  // dragging_ is still false when OnBeginDrag could not map the press point, so such a drag moves
  // nothing.
  if (!dragging_ || !PointerLocal(e.position, local)) return;
  // 1. Follow the pointer along the enabled axes, within the limits.
  Vec2 move = local - pointerStart_;
  if (!horizontal) move.x = 0;
  if (!vertical) move.y = 0;
  MoveContentTo(contentStart_ + move);
  // 2. Track the speed, smoothed over the frames of the drag.
  double now = Time::unscaledTime();
  float dt = float(now - lastDragTime_);
  Vec2 pos = content_->AnchoredPosition();
  if (dt > 0) {
    Vec2 v = (pos - lastDragPosition_) / dt;
    // The weight grows with the time step: 8 units in 0.02 s is 400 units/s, weighted 0.2, so a
    // speed of 0 becomes 80. From 0.1 s up, the new speed replaces the old one. With no time
    // passed the last position is kept, and the distance counts in the next step.
    float k = std::min(1.f, dt * 10);
    velocity_ = velocity_ + (v - velocity_) * k;
    lastDragPosition_ = pos;
    lastDragTime_ = now;
  }
}

void ScrollRect::OnEndDrag(PointerEventData&) {
  dragging_ = false;
  if (!inertia || velocity_.Length() < 1) {
    velocity_ = {};
    return;
  }
  SetUpdateEnabled(true);
}

void ScrollRect::Update() {
  // Inertia: glide, slow down, stop at the ends or when slow.
  float dt = Time::unscaledDeltaTime();
  if (dragging_ || !content_ || dt <= 0) return;
  MoveContentTo(content_->AnchoredPosition() + velocity_ * dt);
  // The power makes the slowdown independent of the frame rate: at 0.135, a speed of 1000 is 135
  // after one second and about 18 after two, however many frames that took.
  velocity_ = velocity_ * std::pow(decelerationRate, dt);
  if (velocity_.Length() < 1) StopMovement();
  Redraw::Mark();
}

}  // namespace engine
