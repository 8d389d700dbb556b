#pragma once
// Button: raises onClick when a press that began on it ends on it (and it is interactable).
// `handlerName` names the game's press handler ("OnStartGameClick"), so that scripts and dumps
// can find "the visible button whose handler is X".
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/json/JsonFwd.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
 public:
  Button() { pressScale = 0.95f; }

  Event<> onClick;
  std::string handlerName;
  // The interface's click sound plays on a press (see `pressed`); the phone's own dialogs have
  // none.
  bool pressSound = true;
  // Raised for every press of any button, before its onClick: the interface's click sound.
  static inline Event<Button*> pressed;

  // Raises onClick when the button is active and interactable; returns whether it did.
  bool Press();
  void OnPointerClick(PointerEventData& e) override;

  // The topmost active, enabled button with this handler on a visible canvas, or null.
  static Button* FindVisible(std::string_view handlerName);
  // {"handler": ..., "interactable": ...} for dumps.
  void Describe(Json& out) const;
};

}  // namespace engine
