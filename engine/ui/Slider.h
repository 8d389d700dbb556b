#pragma once
// Slider: a value from 0 to 1 (clamped; a value that is not a number reads 0), shown by a fill
// rectangle stretched from the left edge of its parent to the value (or, when the fill's Image
// is Filled, by its fill amount) and an optional handle at the value. When interactable, a press
// or a drag sets the value from the pointer's place across the fill's parent (else the slider's
// own rectangle); a non-interactable slider (a progress bar) lets presses and drags go on to
// the elements behind it.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

class Slider : public Selectable {
 public:
  Event<float> onValueChanged;

  float Value() const { return value_; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  RectTransform* FillRect() const { return fill_; }
  void SetFillRect(RectTransform* r);
  RectTransform* HandleRect() const { return handle_; }
  void SetHandleRect(RectTransform* r);

  bool WantsPress() const override { return IsInteractable(); }
  bool WantsDrag() const override { return IsInteractable(); }
  bool UsesDragThreshold() const override { return false; }
  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;

 private:
  static float Sanitise(float v);
  void SetFromPointer(Vec2 screen);
  void UpdateVisuals();

  float value_ = 0;
  RectTransform* fill_ = nullptr;
  RectTransform* handle_ = nullptr;
};

}  // namespace engine
