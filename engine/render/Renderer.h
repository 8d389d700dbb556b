#pragma once
// Renderer: base of every world-space drawing component (sprites, particle effects).
// Enabled renderers are listed for the render pass; a camera draws those whose object's layer
// is in its culling mask, by ascending sortingOrder, then by creation order.
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class Camera;
class RenderDevice;

struct DrawContext {
  RenderDevice& device;
  const Camera* camera = nullptr;  // null for screen-space overlay canvases
};

class Renderer : public Component {
 public:
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order);
  virtual void Draw(DrawContext& ctx) = 0;

  void OnEnable() override;
  void OnDisable() override;
  static const std::vector<Renderer*>& Enabled();

 private:
  int sortingOrder_ = 0;
};

// What a canvas offers to the render pass (implemented by the interface toolkit's Canvas).
class CanvasDrawer {
 public:
  virtual ~CanvasDrawer() = default;
  virtual const Camera* TargetCamera() const = 0;  // null: drawn over everything, after the cameras
  virtual int CanvasSortingOrder() const = 0;
  virtual bool CanvasVisible() const = 0;
  virtual int CanvasLayer() const = 0;
  virtual void DrawCanvas(DrawContext& ctx) = 0;

  static void Register(CanvasDrawer* c);
  static void Unregister(CanvasDrawer* c);
  static const std::vector<CanvasDrawer*>& All();
};

}  // namespace engine
