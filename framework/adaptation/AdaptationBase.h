#pragma once
// AdaptationBase: a component that applies a screen-shape rule to something on its object. On
// wake it registers with the AdaptationManager (made if needed) and applies its rule once; it
// leaves the manager when destroyed. Enabling and disabling keep the registration.
#include "engine/scene/Component.h"

namespace NimboFramework {

class AdaptationBase : public engine::Component {
 public:
  // Applies the rule to the current screen shape.
  virtual void OnScreenResize() = 0;

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace NimboFramework
