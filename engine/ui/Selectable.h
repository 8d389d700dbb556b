#pragma once
// Selectable: base of the controls (Button, Toggle, Slider). It is interactable when its own
// flag is on and no CanvasGroup above says otherwise; it tints its target graphic (by default
// the graphic on its own object) with the colour of its state, and a pressed control may draw
// its subtree scaled by `pressScale` (drawing only: hit tests use the unscaled rectangles).
// A non-interactable control still takes the presses that land on it (they go no further up),
// and ignores them.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Graphic;

class Selectable : public Component, public PointerHandler {
 public:
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float pressScale = 1;

  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on);
  bool IsInteractable() const;  // own flag, enabled, and every CanvasGroup above allows it
  Graphic* TargetGraphic();
  void SetTargetGraphic(Graphic* g);
  bool IsPressed() const { return pressed_; }
  float VisualScale() const { return pressed_ && IsInteractable() ? pressScale : 1.f; }
  // Re-applies the state tint (after a change of interactable, press or CanvasGroup).
  void RefreshState();

  bool WantsPress() const override { return true; }
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;

  void OnEnable() override;
  void OnDisable() override;

 private:
  Graphic* target_ = nullptr;
  bool targetSet_ = false;
  bool interactable_ = true;
  bool pressed_ = false;
};

}  // namespace engine
