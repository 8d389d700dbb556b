#pragma once
// RedPackGUI: hides the cash-reward interface outside the red-packet edition. On wake, unless
// the platform data says this is the red-packet edition ("kIsRedVersion", true when absent),
// every object in `guis` is deactivated.
//
// The platform manager tells it how to ask (SetRedVersionProvider); with no provider set the
// flag counts as absent, that is true.
#include <functional>
#include <vector>

#include "engine/scene/Component.h"

namespace NimboFramework {

class RedPackGUI : public engine::Component {
 public:
  std::vector<engine::SceneObject*> guis;

  static void SetRedVersionProvider(std::function<bool()> provider);
  static bool IsRedVersion();

  void Awake() override;

 private:
  static inline std::function<bool()> provider_;
};

}  // namespace NimboFramework
