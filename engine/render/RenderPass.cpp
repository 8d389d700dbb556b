#include "engine/render/RenderPass.h"

#include <algorithm>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {

struct Item {
  int order;
  uint64_t id;
  Renderer* renderer;
  CanvasDrawer* canvas;
};

bool LayerIn(int layer, int mask) { return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0; }

}  // namespace

void RenderScene(RenderDevice& device) {
  std::vector<Camera*> cameras = Camera::All();
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });

  // 1. The first camera that clears with a colour sets the background.
  Color clear = Color::Black();
  for (Camera* c : cameras)
    if (c->clearFlags == CameraClear::SolidColor) {
      clear = c->background;
      break;
    }
  device.BeginFrame(clear);

  // 2. Each camera draws its renderers and its canvases, interleaved by sorting order.
  std::vector<Item> items;
  for (Camera* cam : cameras) {
    items.clear();
    for (Renderer* r : Renderer::Enabled())
      if (LayerIn(r->Object()->Layer(), cam->cullingMask))
        items.push_back({r->SortingOrder(), r->Object()->Id(), r, nullptr});
    for (CanvasDrawer* c : CanvasDrawer::All())
      if (c->CanvasVisible() && c->TargetCamera() == cam && LayerIn(c->CanvasLayer(), cam->cullingMask))
        items.push_back({c->CanvasSortingOrder(), 0, nullptr, c});
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
      if (a.order != b.order) return a.order < b.order;
      return a.id < b.id;
    });
    DrawContext ctx{device, cam};
    if (cam->clearFlags == CameraClear::SolidColor && cam != cameras.front()) device.FillRect({0, 0, float(device.Size().x), float(device.Size().y)}, cam->background);
    for (auto& it : items) {
      if (it.renderer) it.renderer->Draw(ctx);
      else it.canvas->DrawCanvas(ctx);
    }
  }

  // 3. Overlay canvases over everything.
  std::vector<CanvasDrawer*> overlays;
  for (CanvasDrawer* c : CanvasDrawer::All())
    if (c->CanvasVisible() && !c->TargetCamera()) overlays.push_back(c);
  std::stable_sort(overlays.begin(), overlays.end(),
                   [](CanvasDrawer* a, CanvasDrawer* b) { return a->CanvasSortingOrder() < b->CanvasSortingOrder(); });
  DrawContext octx{device, nullptr};
  for (CanvasDrawer* c : overlays) c->DrawCanvas(octx);

  device.EndFrame();
}

}  // namespace engine
