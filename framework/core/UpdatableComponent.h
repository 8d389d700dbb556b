#pragma once
// UpdatableComponent: a component whose OnUpdate runs once at once when it is enabled and then on
// every once-per-second tick of the UpdateManager until it is disabled.
//
// Derived classes that override OnEnable or OnDisable call these first.
#include "engine/scene/Component.h"

namespace NimboFramework {

class UpdateManager;

class UpdatableComponent : public engine::Component {
 protected:
  virtual void OnUpdate() = 0;
  void OnEnable() override;
  void OnDisable() override;

  UpdateManager* _manager = nullptr;  // the UpdateManager singleton, filled on the first enable
};

}  // namespace NimboFramework
