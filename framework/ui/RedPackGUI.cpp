/*
 * On wake, outside the red-packet edition, deactivates the listed objects and skips null entries.
 */
#include "framework/ui/RedPackGUI.h"

#include "engine/scene/SceneObject.h"
#include "framework/platform/PlatformDataHelper.h"

namespace NimboFramework {

void RedPackGUI::Awake() {
  if (PlatformDataHelper::IsRedVersion()) return;
  for (engine::SceneObject* gui : guis)
    if (gui != nullptr) gui->SetActive(false);
}

}  // namespace NimboFramework
