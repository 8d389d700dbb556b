/*
 * Flips a flag on click and shows or hides a graphic to match; SetIsOn raises the event after the
 * graphic is updated, and only on a real change.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/Redraw.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  SetIsOnWithoutNotify(on);
  onValueChanged.Raise(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowGraphic();
  Redraw::Mark();
}

void Toggle::SetGraphic(Graphic* g) {
  graphic_ = g;
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (graphic_) graphic_->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (IsActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
  // The base applies the state tint first, then the graphic is matched to the stored flag.
  Selectable::OnEnable();
  ShowGraphic();
}

}  // namespace engine
