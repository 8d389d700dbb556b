/*
 * Keeps the pressed and interactable flags of a control and turns them into one tint on its target
 * graphic. Setters, pointer events and enable or disable all end in RefreshState, which works the
 * state out afresh.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Redraw.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::SetInteractable(bool on) {
  if (on == interactable_) return;
  interactable_ = on;
  RefreshState();
}

bool Selectable::IsInteractable() const {
  return interactable_ && Enabled() && CanvasGroup::AllowsInteraction(Object());
}

Graphic* Selectable::TargetGraphic() {
  // Looked up at each call until SetTargetGraphic is used, so a graphic added later is still
  // found; after that, even null is kept as the choice.
  if (!targetSet_) target_ = Object()->GetComponent<Graphic>();
  return target_;
}

void Selectable::SetTargetGraphic(Graphic* g) {
  // The old graphic would otherwise keep its last state tint.
  if (Graphic* old = TargetGraphic(); old && old != g) old->SetStateTint(Color::White());
  target_ = g;
  targetSet_ = true;
  RefreshState();
}

void Selectable::RefreshState() {
  if (Graphic* g = TargetGraphic()) g->SetStateTint(!IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor);
  Redraw::Mark();
}

void Selectable::OnPointerDown(PointerEventData&) {
  pressed_ = true;
  RefreshState();
}

void Selectable::OnPointerUp(PointerEventData&) {
  pressed_ = false;
  RefreshState();
}

void Selectable::OnEnable() { RefreshState(); }

void Selectable::OnDisable() {
  pressed_ = false;
  RefreshState();
}

}  // namespace engine
