#pragma once
// RedPackGUI: hides the cash-reward interface outside the red-packet edition. On wake, unless
// the platform data says this is the red-packet edition (PlatformDataHelper::IsRedVersion():
// "kIsRedVersion", true when absent), every object in `guis` is deactivated.
#include <vector>

#include "engine/scene/Component.h"

namespace NimboFramework {

class RedPackGUI : public engine::Component {
 public:
  std::vector<engine::SceneObject*> guis;

  void Awake() override;
};

}  // namespace NimboFramework
