#pragma once
// The render pass of a frame: every enabled camera in ascending depth draws its world renderers
// and the canvases drawn through it, together by ascending sorting order; then the overlay
// canvases by ascending sorting order.

namespace engine {

class RenderDevice;

void RenderScene(RenderDevice& device);

}  // namespace engine
