#pragma once
// GraphicRaycaster: the input switch of a canvas. A canvas takes presses unless it carries a
// GraphicRaycaster that is disabled (so a panel can show without taking input, and take it
// again by enabling its raycaster).
#include "engine/scene/Component.h"

namespace engine {

class GraphicRaycaster : public Component {};

}  // namespace engine
