#pragma once
// Canvas: the root of a tree of interface elements, drawn as one layer by the render pass.
//
// Render modes:
//  - Overlay: drawn over everything, after every camera. Canvas world space is screen pixels.
//  - ScreenSpaceCamera: drawn by `worldCamera` among its sprites by sorting order, on the plane
//    `planeDistance` in front of the camera; the canvas still covers the camera's screen. Canvas
//    world space is then the camera's world (so effects can sit at an element's world position).
//    Without a camera it behaves as an overlay; with a disabled camera it is not drawn.
// The canvas rectangle is the screen, in canvas units (pixels / ScaleFactor, from a
// CanvasScaler on the same object). A root canvas places its own object: position at the
// screen point of its pivot, scale = pixels per canvas unit (in world units per canvas unit for
// camera canvases), so its children's transforms are in canvas units.
//
// A canvas on an element below another canvas is nested. With overrideSorting it is its own
// layer with its own sorting order (drawn and hit-tested separately; the parent skips it);
// otherwise it is part of its parent. Either way it uses its root canvas's mapping.
//
// Drawing: the subtree in hierarchy order (parents before children, siblings in order), only
// active objects and enabled graphics; CanvasGroup alpha multiplies down the tree; a RectMask
// clips its children to its rectangle; a pressed Button draws its subtree scaled.
// Hit testing (Raycast): the reverse of the drawing order, raycast-target graphics only;
// a CanvasGroup with blocksRaycasts false hides its subtree; a canvas with a disabled
// GraphicRaycaster takes no hits (no GraphicRaycaster: hits are taken).
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera;
class SceneObject;

enum class CanvasRenderMode { Overlay, ScreenSpaceCamera };

class Canvas : public Component, public CanvasDrawer {
 public:
  CanvasRenderMode RenderMode() const { return mode_; }
  void SetRenderMode(CanvasRenderMode m);
  Camera* WorldCamera() const { return camera_; }
  void SetWorldCamera(Camera* camera);
  float PlaneDistance() const { return planeDistance_; }
  void SetPlaneDistance(float d);
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order);
  bool OverrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool on);

  // ---- structure ----
  bool IsRootCanvas() const;
  Canvas* RootCanvas();
  const Canvas* RootCanvas() const;
  // Drawn and hit-tested as a layer of its own (a root canvas, or a nested one with override).
  bool IsLayer() const { return IsRootCanvas() || overrideSorting_; }
  // The layer this canvas's elements are drawn in: itself, or the layer of its parent canvas.
  Canvas* LayerCanvas();

  // ---- mapping ----
  float ScaleFactor() const;  // screen pixels per canvas unit
  Vec2 Size() const;          // canvas units
  Vec2 WorldToScreen(Vec3 world) const;
  Vec3 ScreenToWorld(Vec2 screen) const;
  // The camera that draws it: null for overlays; also null when the camera is not enabled.
  const Camera* DrawingCamera() const;

  // ---- passes ----
  // Puts a root canvas's object where the screen and scale say (cheap; the mapping needs it).
  void PlaceRoot();
  // Places the root object and refreshes every rectangle and layout group of the tree.
  void UpdateLayout();
  static void UpdateAllLayouts();
  // Set by the frame loop's hooks between the layout pass before a render and the render's end,
  // so that drawing does not lay out again; otherwise each canvas lays out as it draws.
  static void SetLayoutFresh(bool fresh) { layoutFresh_ = fresh; }
  bool RaycastEnabled() const;
  // The topmost element of this layer whose raycast-target graphic contains the screen point.
  SceneObject* Raycast(Vec2 screen) const;

  // ---- CanvasDrawer ----
  const Camera* TargetCamera() const override;
  int CanvasSortingOrder() const override;
  bool CanvasVisible() const override;
  int CanvasLayer() const override;
  void DrawCanvas(DrawContext& ctx) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool CameraUsable() const;

  static inline bool layoutFresh_ = false;

  CanvasRenderMode mode_ = CanvasRenderMode::Overlay;
  Camera* camera_ = nullptr;
  float planeDistance_ = 100;
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
};

}  // namespace engine
