/*
 * Draws a canvas layer, hit-tests it and lays out its tree. Nested canvases borrow the camera,
 * scale and mapping of the outermost enabled canvas, so those queries start at RootCanvas().
 * Layout runs downward from the root: PlaceRoot sets the root object's transform, then LayoutNode
 * refreshes the rectangles. DrawCanvas and Raycast walk the same hierarchy in opposite orders,
 * Painter parents first and HitTester last child first. Both need current rectangles; DrawCanvas
 * runs the layout itself unless layoutFresh_ is set, while Raycast leaves it to the caller.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <optional>

#include "engine/core/Redraw.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiParts.h"

namespace engine {

namespace {

Canvas* EnabledCanvasOn(const SceneObject* o) {
  auto* c = UiParts::Of(o).canvas;
  return c && c->Enabled() ? c : nullptr;
}

// Folds "missing" and "disabled" into null, so callers need a single test for a part that counts.
template <class T>
T* Enabled(T* c) {
  return c && c->Enabled() ? c : nullptr;
}

// No `a` means nothing clips yet. Areas that do not meet give a zero size, not a negative one: x
// spans 0..100 and 150..200 give x0 = 150, x1 = 100 and width 0.
std::optional<Rect> Intersect(std::optional<Rect> a, Rect b) {
  if (!a) return b;
  float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
  float x1 = std::min(a->x + a->w, b.x + b.w), y1 = std::min(a->y + a->h, b.y + b.h);
  return Rect{x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// The axis-aligned screen rectangle of an element as the paint maps it.
Rect PaintedRect(const GraphicPaint& p, const SceneObject* o, RectTransform* rt) {
  Rect r = rt->GetRect();
  // All four corners are mapped because a rotated element's extremes can lie at any of them; the
  // result is the box around the rotated shape.
  Vec2 c[4] = {p.ToScreen(o->TransformPoint({r.x, r.y, 0})), p.ToScreen(o->TransformPoint({r.x + r.w, r.y, 0})),
               p.ToScreen(o->TransformPoint({r.x, r.y + r.h, 0})), p.ToScreen(o->TransformPoint({r.x + r.w, r.y + r.h, 0}))};
  Vec2 lo = c[0], hi = c[0];
  for (Vec2 v : c) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

struct Painter {
  const Canvas& layer;  // the canvas being drawn (its subtree minus separate layers)
  RenderDevice& device;

  // `paint` and `clip` are passed by value, so what a node changes reaches its own subtree but not
  // its siblings.
  void Node(SceneObject* o, GraphicPaint paint, std::optional<Rect> clip) {
    // 1. Skip what is hidden, going at the end of the frame, or drawn as a layer of its own.
    if (!o->ActiveSelf() || o->IsDestroyed()) return;
    const UiParts& parts = UiParts::Of(o);
    // The layer's own object is exempt, or a nested canvas with override sorting would skip itself
    // when its own turn to draw comes.
    if (o != layer.Object())
      if (Canvas* c = Enabled(parts.canvas); c && c->OverrideSorting()) return;
    // 2. Inherited state: group opacity, press feedback scale.
    if (auto* g = Enabled(parts.group)) paint.alpha *= g->Alpha();
    // Alpha multiplies downward, so nothing below a fully transparent node could show.
    if (paint.alpha <= 0) return;
    if (auto* s = parts.selectable; s && s->IsActiveAndEnabled() && s->VisualScale() != 1) {
      float k = s->VisualScale();
      Vec2 centre = paint.ToScreen(o->Position());
      // Scales about the object's position, which stays fixed on screen. With k = 0.95 and the
      // centre at x = 100, a point at 120 moves to 120 * 0.95 + 100 * 0.05 = 119.
      paint.offset = paint.offset * k + centre * (1 - k);
      paint.scale *= k;
    }
    // 3. The object's own graphics, in component order (a copy: painting may add a component).
    bool masks = Enabled(parts.mask) != nullptr;
    const std::vector<Graphic*> graphics = parts.graphics;
    for (Graphic* g : graphics)
      if (g->Enabled()) g->Paint(paint);
    // 4. Children, clipped by this object's mask.
    std::optional<Rect> childClip = clip;
    if (masks) {
      childClip = Intersect(clip, PaintedRect(paint, o, RectTransform::Of(o)));
      // Returns before the device's clip is touched, so there is nothing to restore on this path.
      if (childClip->w <= 0 || childClip->h <= 0) return;
      device.SetClipRect(&*childClip);
    }
    // The size is read again at each step, so the loop stays in range if painting changes the
    // child list.
    for (size_t i = 0; i < o->Children().size(); ++i) Node(o->Children()[i], paint, childClip);
    if (childClip != clip) device.SetClipRect(clip ? &*clip : nullptr);
  }
};

// Finds the topmost hit for one world point, which Raycast maps once for the whole walk. Neither
// group alpha nor the press feedback scale is consulted, so a pressed button keeps its full-size
// press area.
struct HitTester {
  const Canvas& layer;
  Vec3 world;

  SceneObject* Node(SceneObject* o) const {
    // 1. Hidden, going, separate, input-off and pass-through subtrees take no hits.
    if (!o->ActiveSelf() || o->IsDestroyed()) return nullptr;
    const UiParts& parts = UiParts::Of(o);
    if (o != layer.Object()) {
      Canvas* c = Enabled(parts.canvas);
      // A nested canvas without override sorting is still walked as part of this layer, so its own
      // disabled raycaster has to be honoured here.
      if (c && (c->OverrideSorting() || !c->RaycastEnabled())) return nullptr;
    }
    if (auto* g = Enabled(parts.group); g && !g->BlocksRaycasts()) return nullptr;
    RectTransform* rt = parts.rect;
    Vec2 local = o->InverseTransformPoint(world).XY();
    // An object without a rectangle cannot be hit itself, but its children can, unless it has an
    // enabled mask.
    bool inside = rt && rt->GetRect().Contains(local);
    bool masks = Enabled(parts.mask) != nullptr;
    // 2. Children first, last sibling first (it is drawn on top); a mask limits them.
    if (inside || !masks) {
      auto& ch = o->Children();
      for (size_t i = ch.size(); i-- > 0;)
        if (SceneObject* hit = Node(ch[i])) return hit;
    }
    // 3. Then the object's own raycast-target graphics.
    if (!inside) return nullptr;
    for (Graphic* g : UiParts::Of(o).graphics)
      if (g->Enabled() && g->RaycastTarget()) return o;
    return nullptr;
  }
};

}  // namespace

// This setter and those below mark a redraw because the layout hook that runs before a render does
// nothing when none is needed.
void Canvas::SetRenderMode(CanvasRenderMode m) {
  mode_ = m;
  Redraw::Mark();
}
void Canvas::SetWorldCamera(Camera* camera) {
  camera_ = camera;
  Redraw::Mark();
}
void Canvas::SetPlaneDistance(float d) {
  planeDistance_ = d;
  Redraw::Mark();
}
void Canvas::SetSortingOrder(int order) {
  sortingOrder_ = order;
  Redraw::Mark();
}
void Canvas::SetOverrideSorting(bool on) {
  overrideSorting_ = on;
  Redraw::Mark();
}

// ---- structure ----------------------------------------------------------------------------------

bool Canvas::IsRootCanvas() const {
  // Disabled canvases above do not count, so switching off an outer canvas can turn a nested one
  // into a root.
  for (SceneObject* o = Object()->Parent(); o; o = o->Parent())
    if (EnabledCanvasOn(o)) return false;
  return true;
}

Canvas* Canvas::RootCanvas() {
  // Keeps climbing after the first match, so the outermost enabled canvas wins.
  Canvas* root = this;
  for (SceneObject* o = Object()->Parent(); o; o = o->Parent())
    if (Canvas* c = EnabledCanvasOn(o)) root = c;
  return root;
}

Canvas* Canvas::LayerCanvas() {
  if (IsLayer()) return this;
  // Asks the nearest enabled canvas above, which may itself be part of a larger layer. The
  // recursion ends at the root at the latest, since a root is a layer.
  for (SceneObject* o = Object()->Parent(); o; o = o->Parent())
    if (Canvas* c = EnabledCanvasOn(o)) return c->LayerCanvas();
  return this;
}

const Canvas* Canvas::RootCanvas() const { return const_cast<Canvas*>(this)->RootCanvas(); }

// ---- mapping ------------------------------------------------------------------------------------

bool Canvas::CameraUsable() const {
  const Canvas* root = RootCanvas();
  if (root->mode_ != CanvasRenderMode::ScreenSpaceCamera || !root->camera_) return true;
  // The stored pointer is only compared with the listed cameras, not followed, before it is
  // accepted.
  const auto& cams = Camera::All();
  return std::find(cams.begin(), cams.end(), root->camera_) != cams.end();
}

const Camera* Canvas::DrawingCamera() const {
  const Canvas* root = RootCanvas();
  // Null stands both for an overlay and for an unusable camera. CanvasVisible tells them apart
  // through CameraUsable, so the second is not drawn as an overlay.
  if (root->mode_ != CanvasRenderMode::ScreenSpaceCamera || !root->camera_ || !CameraUsable()) return nullptr;
  return root->camera_;
}

float Canvas::ScaleFactor() const {
  const Canvas* root = RootCanvas();
  auto* scaler = UiParts::Of(root->Object()).scaler;  // on the root only
  float f = scaler && scaler->Enabled() ? scaler->ScaleFactor() : 1.f;
  // The result is kept above zero because Size() divides by it.
  return f > 0 ? f : 1.f;
}

Vec2 Canvas::Size() const {
  float f = ScaleFactor();
  // A 1080 x 1920 screen at factor 1.5 is 720 x 1280 canvas units.
  return {Screen::Width() / f, Screen::Height() / f};
}

Vec2 Canvas::WorldToScreen(Vec3 world) const {
  if (const Camera* cam = DrawingCamera()) return cam->WorldToScreenPoint(world).XY();
  return world.XY();
}

Vec3 Canvas::ScreenToWorld(Vec2 screen) const {
  if (const Camera* cam = DrawingCamera()) return cam->ScreenToWorldPoint({screen.x, screen.y, RootCanvas()->planeDistance_});
  return {screen.x, screen.y, 0};
}

// ---- passes -------------------------------------------------------------------------------------

void Canvas::PlaceRoot() {
  Canvas* root = RootCanvas();
  if (root != this) return root->PlaceRoot();
  // 1. The pivot goes to its point of the screen; one canvas unit spans ScaleFactor pixels.
  RectTransform* rt = RectTransform::Of(Object());
  Vec2 pivot = rt->Pivot();
  Vec3 world = ScreenToWorld({Screen::Width() * pivot.x, Screen::Height() * pivot.y});
  float unit = ScaleFactor();
  // Under a camera the scale is in world units: factor 1.5 at 150 pixels per world unit gives
  // 0.01.
  if (const Camera* cam = DrawingCamera()) unit /= cam->PixelsPerUnit();
  // 2. Compensate whatever the parent does to position, scale and rotation.
  SceneObject* parent = Object()->Parent();
  Vec3 ps = parent ? parent->LossyScale() : Vec3::One();
  Object()->SetPosition(world);
  // Dividing by the parent's scale cancels it: unit 1.5 under a parent scaled by 2 gives a local
  // 0.75. A zero parent scale cannot be cancelled, so the unit is used as it is.
  Object()->SetLocalScale({ps.x ? unit / ps.x : unit, ps.y ? unit / ps.y : unit, ps.z ? unit / ps.z : unit});
  Object()->SetLocalRotation(parent ? -parent->Rotation() : 0.f);
}

namespace {
// The order matters: a node's own rectangle is refreshed before its layout group arranges from it,
// and the children are refreshed after that. Inactive subtrees are left as they were.
void LayoutNode(SceneObject* o) {
  if (!o->ActiveSelf()) return;
  const UiParts& parts = UiParts::Of(o);
  LayoutGroup* lg = Enabled(parts.layout);
  if (parts.rect) parts.rect->Refresh();
  if (lg) lg->Arrange();
  for (size_t i = 0; i < o->Children().size(); ++i) LayoutNode(o->Children()[i]);
}
}  // namespace

void Canvas::UpdateLayout() {
  Canvas* root = RootCanvas();
  if (root != this) return root->UpdateLayout();
  PlaceRoot();
  LayoutNode(Object());
}

void Canvas::UpdateAllLayouts() {
  // Iterates over a copy, so canvases registered or unregistered during layout do not disturb the
  // loop. Only roots are laid out, as each pass covers the canvases nested below.
  auto all = CanvasDrawer::All();
  for (CanvasDrawer* d : all)
    if (auto* c = dynamic_cast<Canvas*>(d); c && c->IsRootCanvas() && c->IsActiveAndEnabled()) c->UpdateLayout();
}

bool Canvas::RaycastEnabled() const {
  auto* r = UiParts::Of(Object()).raycaster;
  return !r || r->Enabled();
}

SceneObject* Canvas::Raycast(Vec2 screen) const {
  if (!CanvasVisible() || !RaycastEnabled()) return nullptr;
  // The hit tester starts at this object and cannot see groups above it, so they are checked here.
  if (!CanvasGroup::AllowsRaycasts(Object())) return nullptr;
  HitTester t{*this, RootCanvas()->ScreenToWorld(screen)};
  return t.Node(Object());
}

// ---- CanvasDrawer -------------------------------------------------------------------------------

const Camera* Canvas::TargetCamera() const { return DrawingCamera(); }

int Canvas::CanvasSortingOrder() const { return IsLayer() ? sortingOrder_ : RootCanvas()->sortingOrder_; }

// A nested canvas that is not a layer reports itself invisible because its parent layer's walk
// already draws it.
bool Canvas::CanvasVisible() const { return IsActiveAndEnabled() && IsLayer() && CameraUsable(); }

int Canvas::CanvasLayer() const { return Object()->Layer(); }

void Canvas::DrawCanvas(DrawContext& ctx) {
  if (!layoutFresh_) UpdateLayout();
  const Canvas* root = RootCanvas();
  GraphicPaint paint{ctx.device, *root, root->DrawingCamera(), root->ScaleFactor(), 1.f, 1.f, Vec2{}};
  // Starts from the parent because Painter applies this object's own group; including it here
  // would count it twice, turning 0.5 into 0.25.
  paint.alpha = Object()->Parent() ? CanvasGroup::InheritedAlpha(Object()->Parent()) : 1.f;
  Painter p{*this, ctx.device};
  p.Node(Object(), paint, std::nullopt);
  ctx.device.SetClipRect(nullptr);
}

void Canvas::Awake() { RectTransform::Of(Object()); }

void Canvas::OnEnable() {
  RectTransform::Of(Object());
  CanvasDrawer::Register(this);
}

void Canvas::OnDisable() { CanvasDrawer::Unregister(this); }

}  // namespace engine
