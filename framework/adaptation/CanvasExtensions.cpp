/*
 * Forwards the pointer question to the event system's single instance, keeping no state.
 */
#include "framework/adaptation/CanvasExtensions.h"

#include "engine/ui/EventSystem.h"

namespace NimboFramework {

bool CanvasExtensions::IsPointerOverUIObject() { return engine::EventSystem::Instance().IsPointerOverUI(); }

}  // namespace NimboFramework
