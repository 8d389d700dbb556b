#pragma once
// Grid: a cell anchor. Only its world position is used: it is the resting place of a block in
// that cell. GameField places one per cell, in cell-index order.
#include "engine/scene/Component.h"

namespace NimboBlocks {

class Grid : public engine::Component {};

}  // namespace NimboBlocks
