#include "framework/adaptation/AdaptationBase.h"

#include "framework/adaptation/AdaptationManager.h"

namespace NimboFramework {

void AdaptationBase::Awake() {
  // 1. Registered with the manager, then applied once at once.
  if (AdaptationManager* manager = AdaptationManager::TryInstance())
    manager->onScreenResize.Add(this, &AdaptationBase::OnScreenResize);
  OnScreenResize();
}

void AdaptationBase::OnDestroy() {
  // 2. Gone with its object.
  if (AdaptationManager* manager = AdaptationManager::TryInstance())
    manager->onScreenResize.Remove(this, &AdaptationBase::OnScreenResize);
}

}  // namespace NimboFramework
