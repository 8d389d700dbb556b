#pragma once
// Toggle: an on/off switch. A click flips it when interactable; `graphic` (the check mark) is
// shown exactly when it is on. onValueChanged gets the new value on every change.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;

class Toggle : public Selectable {
 public:
  Event<bool> onValueChanged;

  bool IsOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  Graphic* GetGraphic() const { return graphic_; }
  void SetGraphic(Graphic* g);

  void OnPointerClick(PointerEventData& e) override;
  void OnEnable() override;

 private:
  void ShowGraphic();

  bool isOn_ = false;
  Graphic* graphic_ = nullptr;
};

}  // namespace engine
