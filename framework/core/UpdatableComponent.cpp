#include "framework/core/UpdatableComponent.h"

#include "framework/core/UpdateManager.h"

namespace NimboFramework {

void UpdatableComponent::OnEnable() {
  // 1. Find the manager once, register the tick handler, then run it at once.
  if (_manager == nullptr) _manager = &UpdateManager::Instance();
  if (_manager != nullptr) _manager->AddEvent(this, &UpdatableComponent::OnUpdate);
  OnUpdate();
}

void UpdatableComponent::OnDisable() {
  // 2. Unregister, unless the manager is gone already (the end of the run).
  if (_manager != nullptr && UpdateManager::TryInstance() == _manager)
    _manager->RemoveEvent(this, &UpdatableComponent::OnUpdate);
}

}  // namespace NimboFramework
