/*
 * Turns queued pointer events into presses, clicks and drags on interface handlers, and into
 * OnMouseDown on world colliders. Install hooks ProcessFrame into the input phase, and each event
 * then goes to Down, Move or Up. These share one press at a time: pressTarget_ and dragTarget_ are
 * chosen at Down and kept until Up, while data_ carries positions and flags to the handlers.
 * Interface hits come from laying out the canvases and asking the layers from the top down.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <climits>
#include <functional>

#include "engine/app/Engine.h"
#include "engine/core/Redraw.h"
#include "engine/driver/HeadlessDriver.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneGraph.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Collider2D.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiParts.h"

namespace engine {

namespace {

// The range test comes first because shifting by a negative count or by 32 and more is undefined.
bool LayerIn(int layer, int mask) { return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0; }

// The nearest object, from `from` up, with an enabled handler wanting presses (or drags).
SceneObject* FindHandlerObject(SceneObject* from, bool press) {
  for (SceneObject* o = from; o; o = o->Parent())
    for (const UiParts::Handler& h : UiParts::Of(o).handlers)
      if (h.component->IsActiveAndEnabled() && (press ? h.handler->WantsPress() : h.handler->WantsDrag())) return o;
  return nullptr;
}

// Calls `fn` on every enabled handler of the object.
void Send(SceneObject* o, const std::function<void(PointerHandler&)>& fn) {
  if (!o) return;
  const std::vector<UiParts::Handler> handlers = UiParts::Of(o).handlers;  // a handler may add components
  for (const UiParts::Handler& h : handlers)
    if (h.component->IsActiveAndEnabled()) fn(*h.handler);
}

// The first active handler that wants drags decides for the whole object.
bool UsesThreshold(SceneObject* o) {
  for (const UiParts::Handler& h : UiParts::Of(o).handlers)
    if (h.component->IsActiveAndEnabled() && h.handler->WantsDrag()) return h.handler->UsesDragThreshold();
  return true;
}

// Sorts a copy, leaving the camera list itself untouched; cameras of equal depth keep their listed
// order.
std::vector<Camera*> CamerasTopFirst() {
  std::vector<Camera*> cams = Camera::All();
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth > b->depth; });
  return cams;
}

}  // namespace

EventSystem& EventSystem::Instance() {
  static EventSystem es;
  return es;
}

EventSystem::EventSystem() {
  // The targets and data_.hit are raw pointers held between frames, so a destroyed object has to
  // be cleared from them at once.
  SceneGraph::Instance().ObjectDestroyed.Add([this](SceneObject* o) { Forget(o); }, this);
}

void EventSystem::Install() {
  Engine& engine = Engine::Instance();
  // Removes earlier hooks first, so installing twice does not process each event twice.
  Uninstall();
  inputHook_ = engine.AddHook(FramePhase::Input, [this] { ProcessFrame(); });
  layoutHook_ = engine.AddHook(FramePhase::BeforeRender, [] {
    // With no redraw due, the fresh flag stays false and a canvas drawn anyway lays itself out.
    if (!Redraw::Needed()) return;
    Canvas::UpdateAllLayouts();  // changes made here still reach this frame's render
    Canvas::SetLayoutFresh(true);
  });
  freshEndHook_ = engine.AddHook(FramePhase::AfterRender, [] { Canvas::SetLayoutFresh(false); });
  HeadlessDriver::Instance().SetScreenPointResolver([this](SceneObject* o) { return ScreenPointOf(o); });
}

void EventSystem::Uninstall() {
  Engine& engine = Engine::Instance();
  if (inputHook_) engine.RemoveHook(inputHook_);
  if (layoutHook_) engine.RemoveHook(layoutHook_);
  if (freshEndHook_) engine.RemoveHook(freshEndHook_);
  inputHook_ = layoutHook_ = freshEndHook_ = 0;
  Canvas::SetLayoutFresh(false);
}

// Drops an open press silently: no handler gets a pointer-up or an end of drag.
void EventSystem::Reset() {
  data_ = {};
  pressTarget_ = dragTarget_ = nullptr;
  pressing_ = false;
}

void EventSystem::Forget(SceneObject* o) {
  if (pressTarget_ == o) pressTarget_ = nullptr;
  if (dragTarget_ == o) dragTarget_ = nullptr;
  if (data_.hit == o) data_.hit = nullptr;
}

// ---- routing ------------------------------------------------------------------------------------

void EventSystem::ProcessFrame() {
  // Works on a copy, so events that a handler queues, for example through ClickAt, do not disturb
  // the loop.
  auto events = Input::Instance().PointerEvents();
  if (events.empty()) return;
  for (const PointerEvent& e : events) HandlePointer(e);
}

void EventSystem::HandlePointer(const PointerEvent& e) {
  switch (e.phase) {
    case PointerPhase::Down: Down(e.position); break;
    case PointerPhase::Move: Move(e.position); break;
    case PointerPhase::Up: Up(e.position); break;
  }
}

void EventSystem::Down(Vec2 p) {
  // 1. A press still open (its Up was lost) ends first.
  if (pressing_) Up(data_.position);
  // 2. The interface element under the pointer, its press and drag handlers.
  SceneObject* hit = RaycastUI(p);
  // Cleared only after any open press was ended above, since that step still reads the old data.
  data_ = {};
  data_.position = data_.pressPosition = p;
  data_.hit = hit;
  data_.eligibleForClick = hit != nullptr;
  pressing_ = true;
  if (hit) {
    pressTarget_ = FindHandlerObject(hit, true);
    dragTarget_ = FindHandlerObject(hit, false);
    // The potential drag is announced before the press. Either target may be null, which Send
    // ignores.
    Send(dragTarget_, [this](PointerHandler& h) { h.OnInitializePotentialDrag(data_); });
    Send(pressTarget_, [this](PointerHandler& h) { h.OnPointerDown(data_); });
  }
  // 3. The world, when the interface took nothing.
  if (hit && !worldPressUnderUI) return;
  SceneObject* target = RaycastWorld(p);
  if (!target) return;
  auto& comps = target->Components();
  // Indexed with the size read again each time, because OnMouseDown may add components.
  for (size_t i = 0; i < comps.size(); ++i)
    if (comps[i]->IsActiveAndEnabled()) comps[i]->OnMouseDown();
}

void EventSystem::Move(Vec2 p) {
  if (!pressing_) return;
  data_.delta = p - data_.position;
  data_.position = p;
  // 1. The drag begins past the threshold; the press goes if another element drags.
  if (dragTarget_ && !data_.dragging) {
    // The distance is straight from the press point, not along the path: a press at (100, 100)
    // moved to (103, 104) has gone 5.
    bool past = !UsesThreshold(dragTarget_) || (p - data_.pressPosition).Length() >= dragThreshold;
    if (past) {
      // This same move also goes on to send the first OnDrag below.
      data_.dragging = true;
      Send(dragTarget_, [this](PointerHandler& h) { h.OnBeginDrag(data_); });
      // When one object takes both press and drag, it keeps its press and can still be clicked
      // after dragging.
      if (pressTarget_ && pressTarget_ != dragTarget_) {
        Send(pressTarget_, [this](PointerHandler& h) { h.OnPointerUp(data_); });
        data_.eligibleForClick = false;
        pressTarget_ = nullptr;
      }
    }
  }
  // 2. Then every move is a drag step.
  if (data_.dragging) Send(dragTarget_, [this](PointerHandler& h) { h.OnDrag(data_); });
}

void EventSystem::Up(Vec2 p) {
  if (!pressing_) return;
  // A release at a new place counts as a move first, so a drag can begin or take its last step
  // there.
  if (p != data_.position) Move(p);
  data_.delta = {};
  // 1. Release, and click when the pointer is still over the element that took the press.
  if (SceneObject* target = pressTarget_) {
    Send(target, [this](PointerHandler& h) { h.OnPointerUp(data_); });
    // OnPointerUp may have destroyed the target; Forget then nulls pressTarget_ and the click is
    // dropped.
    if (data_.eligibleForClick && pressTarget_ == target) {
      // Tested afresh at the release point. Landing on a different child still clicks, as long as
      // the search upward reaches the same target.
      SceneObject* now = RaycastUI(p);
      if (now && FindHandlerObject(now, true) == target)
        Send(target, [this](PointerHandler& h) { h.OnPointerClick(data_); });
    }
  }
  // 2. End the drag.
  if (data_.dragging && dragTarget_) Send(dragTarget_, [this](PointerHandler& h) { h.OnEndDrag(data_); });
  pressTarget_ = dragTarget_ = nullptr;
  data_.dragging = false;
  pressing_ = false;
}

// Only queues the two events; the click happens when ProcessFrame reads them.
void EventSystem::ClickAt(Vec2 screen) {
  Input::Instance().PushPointer(PointerPhase::Down, screen);
  Input::Instance().PushPointer(PointerPhase::Up, screen);
}

// ---- queries ------------------------------------------------------------------------------------

std::vector<Canvas*> EventSystem::LayersTopFirst() {
  struct Entry {
    Canvas* canvas;
    // Place in the drawer list, which settles ties that std::sort would otherwise leave in no
    // fixed order.
    size_t index;
  };
  std::vector<Entry> layers;
  const auto& all = CanvasDrawer::All();
  for (size_t i = 0; i < all.size(); ++i)
    if (auto* c = dynamic_cast<Canvas*>(all[i]); c && c->CanvasVisible()) layers.push_back({c, i});
  std::sort(layers.begin(), layers.end(), [](const Entry& a, const Entry& b) {
    const Camera* ca = a.canvas->DrawingCamera();
    const Camera* cb = b.canvas->DrawingCamera();
    // True when exactly one of the two has a camera.
    if (!ca != !cb) return !ca;  // overlays above camera canvases
    if (ca && cb && ca->depth != cb->depth) return ca->depth > cb->depth;
    if (a.canvas->CanvasSortingOrder() != b.canvas->CanvasSortingOrder())
      return a.canvas->CanvasSortingOrder() > b.canvas->CanvasSortingOrder();
    // On a full tie the canvas later in the list counts as the upper one.
    return a.index > b.index;
  });
  std::vector<Canvas*> out;
  for (auto& e : layers) out.push_back(e.canvas);
  return out;
}

SceneObject* EventSystem::RaycastUI(Vec2 screen) {
  // Laid out on each query, so changes made by an earlier handler in the same frame are already
  // seen.
  Canvas::UpdateAllLayouts();
  for (Canvas* c : LayersTopFirst())
    if (SceneObject* hit = c->Raycast(screen)) return hit;
  return nullptr;
}

SceneObject* EventSystem::UIPressTargetAt(Vec2 screen) {
  SceneObject* hit = RaycastUI(screen);
  if (hit == nullptr) return nullptr;
  SceneObject* handler = FindHandlerObject(hit, true);
  // Falls back to the element itself, so null means that no interface element was hit.
  return handler != nullptr ? handler : hit;
}

bool EventSystem::IsPointerOverUI() { return IsPointerOverUI(Input::Instance().PointerPosition()); }

bool EventSystem::IsPointerOverUI(Vec2 screen) { return RaycastUI(screen) != nullptr; }

SceneObject* EventSystem::RaycastWorld(Vec2 screen) {
  for (Camera* cam : CamerasTopFirst()) {
    Vec2 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0}).XY();
    float camZ = cam->Object()->Position().z;
    SceneObject* best = nullptr;
    int bestOrder = INT_MIN;
    for (Collider2D* col : Collider2D::Enabled()) {
      SceneObject* o = col->Object();
      if (!col->IsActiveAndEnabled() || o->IsDestroyed() || !LayerIn(o->Layer(), cam->cullingMask)) continue;
      // Depth is measured along +z from the camera, and colliders outside its clip range are
      // ignored.
      float dz = o->Position().z - camZ;
      if (dz < cam->nearClip || dz > cam->farClip || !col->OverlapPoint(w)) continue;
      auto* r = o->GetComponent<Renderer>();
      int order = r ? r->SortingOrder() : 0;
      // Sorting order decides, with 0 for an object without a renderer; at equal order the higher
      // Id wins. Distance from the camera plays no part.
      if (!best || order > bestOrder || (order == bestOrder && o->Id() > best->Id())) {
        best = o;
        bestOrder = order;
      }
    }
    // A hit under an upper camera ends the search, whatever the sorting orders under the cameras
    // below.
    if (best) return best;
  }
  return nullptr;
}

std::optional<Vec2> EventSystem::ScreenPointOf(SceneObject* o) {
  if (!o) return std::nullopt;
  if (auto* rt = o->GetComponent<RectTransform>(); rt && rt->GetCanvas()) {
    // Laid out first, so the point matches the current tree and not the last drawn frame.
    rt->GetCanvas()->UpdateLayout();
    Vec2 s;
    Rect r = rt->GetRect();
    if (rt->LocalToScreen(r.Center(), s)) return s;
  }
  // Used for world objects and for elements whose mapping failed. The first camera that draws the
  // object's layer answers, even if the point lies off the screen.
  for (Camera* cam : CamerasTopFirst())
    if (LayerIn(o->Layer(), cam->cullingMask)) return cam->WorldToScreenPoint(o->Position()).XY();
  return std::nullopt;
}

}  // namespace engine
