#pragma once
// ScrollRect: a scroll view. `content` (a child of the viewport) is moved inside `viewport`
// (default: the scroll view's own rectangle, which then gets the RectMask that clips it) by
// dragging, along the enabled axes, and held so that it never leaves a gap: content shorter
// than the viewport sits at the top (or left) edge; longer content stops at both ends.
// With inertia the content glides on after a drag, slowing by `decelerationRate` (the part of the
// speed kept after one second, real time) and stopping at the ends.
// Normalized positions: vertical 1 = top shown, 0 = bottom shown; horizontal 0 = left, 1 = right.
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component, public PointerHandler {
 public:
  bool horizontal = false;
  bool vertical = true;
  bool inertia = true;
  float decelerationRate = 0.135f;
  Event<Vec2> onValueChanged;  // the normalized position after a move

  RectTransform* Content() const { return content_; }
  void SetContent(RectTransform* content);
  RectTransform* Viewport();
  void SetViewport(RectTransform* viewport);  // adds a RectMask to it when it has none

  Vec2 NormalizedPosition();
  void SetNormalizedPosition(Vec2 p);
  float HorizontalNormalizedPosition() { return NormalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float x);
  float VerticalNormalizedPosition() { return NormalizedPosition().y; }
  void SetVerticalNormalizedPosition(float y);
  Vec2 Velocity() const { return velocity_; }  // content units per second
  void StopMovement();
  bool Dragging() const { return dragging_; }
  // Moves the content back inside the limits (after its size changed, for example).
  void Clamp();

  bool WantsDrag() const override { return true; }
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;

  void Awake() override;
  void Update() override;

 private:
  void Bounds(Rect& view, Rect& content);  // both in the viewport's local units
  Vec2 ClampOffset();                      // the move that puts the content back in its limits
  bool PointerLocal(Vec2 screen, Vec2& local);  // in the content parent's units
  void MoveContentTo(Vec2 anchored);       // with clamping; raises onValueChanged on a change

  RectTransform* content_ = nullptr;
  RectTransform* viewport_ = nullptr;
  bool dragging_ = false;
  Vec2 pointerStart_, contentStart_;
  Vec2 velocity_;
  Vec2 lastDragPosition_;
  double lastDragTime_ = 0;
};

}  // namespace engine
