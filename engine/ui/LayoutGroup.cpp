#include "engine/ui/LayoutGroup.h"

#include <vector>

#include "engine/core/Redraw.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutGroup::SetDirection(LayoutDirection d) {
  direction_ = d;
  Redraw::Mark();
}
void LayoutGroup::SetSpacing(float s) {
  spacing_ = s;
  Redraw::Mark();
}
void LayoutGroup::SetPadding(LayoutPadding p) {
  padding_ = p;
  Redraw::Mark();
}
void LayoutGroup::SetControlChildCrossSize(bool on) {
  controlCross_ = on;
  Redraw::Mark();
}
void LayoutGroup::SetFitContent(bool on) {
  fitContent_ = on;
  Redraw::Mark();
}

void LayoutGroup::Arrange() {
  const bool vertical = direction_ == LayoutDirection::Vertical;
  RectTransform* self = RectTransform::Of(Object());
  // 1. The rows: active children with a rectangle, and their sizes along the axis.
  std::vector<RectTransform*> rows;
  for (SceneObject* c : Object()->Children())
    if (c->ActiveSelf() && !c->IsDestroyed())
      if (auto* rt = c->GetComponent<RectTransform>()) rows.push_back(rt);
  float total = vertical ? padding_.top + padding_.bottom : padding_.left + padding_.right;
  for (size_t i = 0; i < rows.size(); ++i) {
    Vec2 s = rows[i]->Size();
    total += (vertical ? s.y : s.x) + (i > 0 ? spacing_ : 0);
  }
  // 2. The group's own size first, so that the rows are placed in their final frame.
  if (fitContent_) self->SetSizeWithCurrentAnchors(vertical ? RectAxis::Vertical : RectAxis::Horizontal, total);
  Vec2 size = self->Size();
  // 3. Each row pinned to the leading edge, one after the other.
  float cursor = vertical ? padding_.top : padding_.left;
  for (RectTransform* rt : rows) {
    Vec2 s = rt->Size();
    if (vertical) {
      rt->SetInsetAndSizeFromParentEdge(RectEdge::Top, cursor, s.y);
      if (controlCross_) rt->SetInsetAndSizeFromParentEdge(RectEdge::Left, padding_.left, size.x - padding_.left - padding_.right);
      cursor += s.y + spacing_;
    } else {
      rt->SetInsetAndSizeFromParentEdge(RectEdge::Left, cursor, s.x);
      if (controlCross_) rt->SetInsetAndSizeFromParentEdge(RectEdge::Top, padding_.top, size.y - padding_.top - padding_.bottom);
      cursor += s.x + spacing_;
    }
  }
}

}  // namespace engine
