#pragma once
// RectTransform: the rectangle of an interface element inside its parent's rectangle.
//
// Units are canvas units (screen pixels divided by the canvas scale factor). All rectangles are
// in the owner's local space with the pivot at (0, 0), y up.
//
// The rule, in one place:
//  - anchorMin / anchorMax are fractions of the parent's rectangle. Equal anchors pin the element
//    to a point of the parent; different anchors stretch it with the parent.
//  - size = parent size * (anchorMax - anchorMin) + sizeDelta, per axis.
//  - pivot is the fraction of the element's own rectangle that sits at its position:
//    GetRect() = {-pivot.x * w, -pivot.y * h, w, h}.
//  - The anchor reference point is the point of the parent's rectangle at
//    lerp(anchorMin, anchorMax, pivot); anchoredPosition is the pivot's offset from it.
//  - The object's localPosition IS the pivot relative to the parent's pivot:
//    localPosition.xy = anchor reference point + anchoredPosition (z is free). Moving the object
//    through the SceneObject setters (position tweens) therefore moves the anchored position.
//  - When the parent's rectangle changes (its size, its pivot, the screen), the next layout pass
//    (every canvas runs one before it draws and before pointer events are routed; any setter or
//    getter here also runs it for this element) keeps anchoredPosition and sizeDelta and moves
//    localPosition to match. Changing anchors or the pivot also keeps anchoredPosition.
//  - Without a parent rectangle (a root object, or a parent without RectTransform), the parent
//    rectangle is an empty one at the parent's origin. A root canvas's rectangle is the screen.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Canvas;

enum class RectAxis { Horizontal, Vertical };
enum class RectEdge { Left, Right, Bottom, Top };

class RectTransform : public Component {
 public:
  // The object's RectTransform, added when it has none.
  static RectTransform* Of(SceneObject* object);

  Vec2 AnchorMin() const { return anchorMin_; }
  Vec2 AnchorMax() const { return anchorMax_; }
  Vec2 Pivot() const { return pivot_; }
  Vec2 SizeDelta() const { return sizeDelta_; }
  Vec2 AnchoredPosition();
  Vec3 AnchoredPosition3D();
  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 v);
  void SetSizeDelta(Vec2 v);
  void SetAnchoredPosition(Vec2 v);
  void SetAnchoredPosition3D(Vec3 v);
  // Edges relative to the anchor corners: offsetMin is the bottom-left corner of the rectangle
  // minus the anchorMin corner, offsetMax the top-right corner minus the anchorMax corner.
  Vec2 OffsetMin();
  Vec2 OffsetMax();
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);
  // Fills the parent: anchors (0,0)-(1,1), sizeDelta and anchoredPosition zero.
  void Stretch();

  // The rectangle in local units, pivot at (0, 0).
  Rect GetRect() const;
  Vec2 Size() const;
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);
  // Pins the element to a parent edge: anchors on that edge, `inset` from it, `size` along the axis.
  void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

  // World corners: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vec3 out[4]) const;
  // The canvas that draws this element (the nearest enabled one above it, or on it).
  Canvas* GetCanvas() const;
  // Screen mapping through that canvas; false when the element is on no canvas.
  bool ScreenToLocal(Vec2 screen, Vec2& local) const;
  bool LocalToScreen(Vec2 local, Vec2& screen) const;
  bool ContainsScreenPoint(Vec2 screen) const;
  // The axis-aligned screen rectangle around the element (zero when on no canvas).
  Rect ScreenRect() const;

  // Moves localPosition when the parent's rectangle changed since the last pass (see above).
  void Refresh();

  void Awake() override { Refresh(); }

 private:
  Rect ParentRect() const;
  Vec2 AnchorReference() const;
  bool DrivenByCanvas() const;  // a root canvas places itself

  Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f}, sizeDelta_{100, 100};
  Vec2 lastReference_;
  bool referenceKnown_ = false;
};

}  // namespace engine
