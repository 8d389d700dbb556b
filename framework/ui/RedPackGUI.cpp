#include "framework/ui/RedPackGUI.h"

#include "engine/scene/SceneObject.h"

namespace NimboFramework {

void RedPackGUI::SetRedVersionProvider(std::function<bool()> provider) { provider_ = std::move(provider); }

bool RedPackGUI::IsRedVersion() { return provider_ ? provider_() : true; }

void RedPackGUI::Awake() {
  if (IsRedVersion()) return;
  for (engine::SceneObject* gui : guis)
    if (gui != nullptr) gui->SetActive(false);
}

}  // namespace NimboFramework
