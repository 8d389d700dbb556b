#include "engine/render/RenderPass.h"

#include <algorithm>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SceneGraph.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {

struct Item {
  int order;
  uint64_t id;  // creation order breaks ties; canvases (0) go before renderers of their order
  Renderer* renderer;
  CanvasDrawer* canvas;
};

bool LayerIn(int layer, int mask) { return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0; }

Color Opaque(Color c) {
  c.a = 1;
  return c;
}

// Everything one camera draws, in drawing order.
void CollectItems(const Camera* cam, std::vector<Item>& items) {
  items.clear();
  for (Renderer* r : Renderer::Enabled())
    if (LayerIn(r->Object()->Layer(), cam->cullingMask)) items.push_back({r->SortingOrder(), r->Object()->Id(), r, nullptr});
  for (CanvasDrawer* c : CanvasDrawer::All())
    if (c->CanvasVisible() && c->TargetCamera() == cam && LayerIn(c->CanvasLayer(), cam->cullingMask))
      items.push_back({c->CanvasSortingOrder(), 0, nullptr, c});
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.order != b.order) return a.order < b.order;
    return a.id < b.id;
  });
}

}  // namespace

void RenderScene(RenderDevice& device) {
  std::vector<Camera*> cameras = Camera::All();
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  const Rect whole{0, 0, float(device.Size().x), float(device.Size().y)};
  TextureCache::Instance().BeginFrame(SceneGraph::Instance().ActiveScene().buildIndex);

  // 1. The frame starts cleared to the first camera's colour, or black when it clears depth only.
  bool firstClears = !cameras.empty() && cameras.front()->clearFlags == CameraClear::SolidColor;
  device.BeginFrame(firstClears ? Opaque(cameras.front()->background) : Color::Black());

  // 2. Each camera, by ascending depth: a solid-colour camera wipes what the cameras before it
  //    drew (a depth-only one draws over it); then its renderers and canvases by sorting order.
  std::vector<Item> items;
  for (size_t i = 0; i < cameras.size(); ++i) {
    Camera* cam = cameras[i];
    CollectItems(cam, items);
    if (i > 0 && cam->clearFlags == CameraClear::SolidColor) device.FillRect(whole, Opaque(cam->background));
    DrawContext ctx{device, cam};
    for (auto& it : items) {
      if (it.renderer) {
        it.renderer->Draw(ctx);
      } else {
        it.canvas->DrawCanvas(ctx);
        device.SetClipRect(nullptr);  // a canvas's masks end with it
      }
    }
  }

  // 3. Overlay canvases over everything, by sorting order.
  std::vector<CanvasDrawer*> overlays;
  for (CanvasDrawer* c : CanvasDrawer::All())
    if (c->CanvasVisible() && !c->TargetCamera()) overlays.push_back(c);
  std::stable_sort(overlays.begin(), overlays.end(),
                   [](CanvasDrawer* a, CanvasDrawer* b) { return a->CanvasSortingOrder() < b->CanvasSortingOrder(); });
  DrawContext octx{device, nullptr};
  for (CanvasDrawer* c : overlays) {
    c->DrawCanvas(octx);
    device.SetClipRect(nullptr);
  }

  device.EndFrame();
  TextureCache::Instance().EndFrame();
}

}  // namespace engine
