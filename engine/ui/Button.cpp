#include "engine/ui/Button.h"

#include <vector>

#include "engine/json/Json.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool Button::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return false;
  pressed.Raise(this);
  onClick.Raise();
  return true;
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

Button* Button::FindVisible(std::string_view name) {
  // Layers from the top down; in a layer the last one in drawing order is the topmost.
  for (Canvas* layer : EventSystem::LayersTopFirst()) {
    std::vector<Button*> buttons;
    layer->Object()->GetComponentsInChildren<Button>(buttons);
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
      Button* b = *it;
      if (b->handlerName != name || !b->IsActiveAndEnabled()) continue;
      Canvas* c = RectTransform::Of(b->Object())->GetCanvas();
      if (!c || c->LayerCanvas() != layer) continue;  // found again in its own layer
      if (CanvasGroup::InheritedAlpha(b->Object()) <= 0) continue;
      return b;
    }
  }
  return nullptr;
}

void Button::Describe(Json& out) const {
  out["handler"] = handlerName;
  out["interactable"] = IsInteractable();
}

}  // namespace engine
