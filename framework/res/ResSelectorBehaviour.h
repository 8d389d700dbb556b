#pragma once
// ResSelectorBehaviour: an empty component base for components that pick resources by name
// (AudioPlayer derives from it). It does nothing at run time.
#include "engine/scene/Component.h"

namespace NimboFramework {

class ResSelectorBehaviour : public engine::Component {
 protected:
  ResSelectorBehaviour() = default;
};

}  // namespace NimboFramework
