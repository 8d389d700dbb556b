/*
 * Holds the lists of renderers and canvases that the render pass walks, marking a redraw when they
 * change. Both store bare pointers without owning them, so an object must leave its list before it
 * is destroyed.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/Redraw.h"

namespace engine {

namespace {
std::vector<Renderer*>& EnabledRenderers() {
  static std::vector<Renderer*> list;
  return list;
}
std::vector<CanvasDrawer*>& Canvases() {
  static std::vector<CanvasDrawer*> list;
  return list;
}
}  // namespace

void Renderer::SetSortingOrder(int order) {
  // An unchanged order returns early, so setting it every frame requests no redraw.
  if (order == sortingOrder_) return;
  sortingOrder_ = order;
  Redraw::Mark();
}

void Renderer::OnEnable() {
  EnabledRenderers().push_back(this);
  Redraw::Mark();
}

void Renderer::OnDisable() {
  std::erase(EnabledRenderers(), this);
  Redraw::Mark();
}

const std::vector<Renderer*>& Renderer::Enabled() { return EnabledRenderers(); }

void CanvasDrawer::Register(CanvasDrawer* c) {
  // Registering twice keeps one entry; a second would draw the canvas twice.
  if (std::find(Canvases().begin(), Canvases().end(), c) == Canvases().end()) Canvases().push_back(c);
  Redraw::Mark();
}

void CanvasDrawer::Unregister(CanvasDrawer* c) {
  std::erase(Canvases(), c);
  Redraw::Mark();
}

const std::vector<CanvasDrawer*>& CanvasDrawer::All() { return Canvases(); }

}  // namespace engine
