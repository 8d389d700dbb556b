/*
 * Marks a redraw when the mask is switched on or off.
 */
#include "engine/ui/RectMask.h"

#include "engine/core/Redraw.h"

namespace engine {

void RectMask::OnEnable() { Redraw::Mark(); }
void RectMask::OnDisable() { Redraw::Mark(); }

}  // namespace engine
