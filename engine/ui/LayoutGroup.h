#pragma once
// LayoutGroup: stacks the active children of its object, top to bottom (Vertical) or left to
// right (Horizontal), with padding and spacing, in the layout pass of the canvas. Each child
// keeps its size along the stacking axis; with controlChildCrossSize it is stretched across
// the group's other axis (inside the padding). With fitContent the group's own size along the
// axis becomes the stack's (a scroll list's content grows with its rows). Children are pinned
// to the group's top (or left) edge, so a group whose pivot is on that edge grows away from it.
#include "engine/scene/Component.h"

namespace engine {

enum class LayoutDirection { Vertical, Horizontal };

struct LayoutPadding {
  float left = 0, right = 0, top = 0, bottom = 0;
  bool operator==(const LayoutPadding&) const = default;
};

class LayoutGroup : public Component {
 public:
  LayoutDirection Direction() const { return direction_; }
  void SetDirection(LayoutDirection d);
  float Spacing() const { return spacing_; }
  void SetSpacing(float s);
  LayoutPadding Padding() const { return padding_; }
  void SetPadding(LayoutPadding p);
  bool ControlChildCrossSize() const { return controlCross_; }
  void SetControlChildCrossSize(bool on);
  bool FitContent() const { return fitContent_; }
  void SetFitContent(bool on);

  // Places the children now (the canvas calls it in every layout pass).
  void Arrange();

 private:
  LayoutDirection direction_ = LayoutDirection::Vertical;
  float spacing_ = 0;
  LayoutPadding padding_;
  bool controlCross_ = true;
  bool fitContent_ = true;
};

}  // namespace engine
