/*
 * Holds a value from 0 to 1 and mirrors it in the fill and the handle. Pointer input is mapped to
 * the track and goes through SetValue, which cleans the value, updates the visuals and only then
 * raises the event.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/Redraw.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Slider::Sanitise(float v) { return std::isnan(v) ? 0.f : Clamp01(v); }

void Slider::SetValue(float v) {
  // Cleaned before the comparison, so SetValue(1.5) on a full slider counts as no change and
  // raises nothing.
  v = Sanitise(v);
  if (v == value_) return;
  SetValueWithoutNotify(v);
  onValueChanged.Raise(value_);
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Sanitise(v);
  UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* r) {
  fill_ = r;
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
  handle_ = r;
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  if (fill_) {
    auto* image = fill_->Object()->GetComponent<Image>();
    if (image && image->GetImageType() == ImageType::Filled) {
      image->SetFillAmount(value_);
    } else {
      // Only the horizontal anchors follow the value; the vertical ones keep their layout.
      fill_->SetAnchors({0, fill_->AnchorMin().y}, {value_, fill_->AnchorMax().y});
    }
  }
  if (handle_) handle_->SetAnchors({value_, handle_->AnchorMin().y}, {value_, handle_->AnchorMax().y});
  Redraw::Mark();
}

void Slider::SetFromPointer(Vec2 screen) {
  // The track is the fill's parent, else the handle's parent, else the slider itself.
  RectTransform* track = nullptr;
  for (RectTransform* r : {fill_, handle_})
    if (!track && r && r->Object()->Parent()) track = r->Object()->Parent()->GetComponent<RectTransform>();
  if (!track) track = RectTransform::Of(Object());
  Vec2 local;
  if (!track->ScreenToLocal(screen, local)) return;
  Rect r = track->GetRect();
  if (r.w <= 0) return;
  // With a track from -100 and 200 wide, a pointer at 50 gives 150 / 200 = 0.75. Points beyond the
  // ends are clamped by SetValue.
  SetValue((local.x - r.x) / r.w);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
  if (IsInteractable()) SetFromPointer(e.position);
}

}  // namespace engine
