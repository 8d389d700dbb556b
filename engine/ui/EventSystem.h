#pragma once
// EventSystem: routes this frame's pointer events to the interface and, failing that, to the
// world colliders.
//
// Each pointer event, in order:
//  Down - the topmost raycast-target interface element under the pointer takes the press:
//         layers (canvases) from the top: overlay canvases by descending sorting order, then
//         camera canvases by descending camera depth and sorting order (equal orders: the one
//         drawn later first); inside a layer the element drawn last. Inactive objects,
//         CanvasGroups with blocksRaycasts false, masks and disabled GraphicRaycasters are
//         respected. The press goes to the nearest handler wanting presses (PointerHandler.h),
//         the drag to the nearest one wanting drags.
//         When no interface element is hit (or always, with worldPressUnderUI), the world is
//         tried: enabled cameras by descending depth; for each, the point in its world, the
//         colliders on layers it draws and within its clip range; the first camera that hits
//         decides. The topmost hit object (highest sorting order of its Renderer, 0 without
//         one; then the one created last) gets OnMouseDown on every active component.
//  Move - after the drag threshold (in pixels; at once for handlers that use none) the drag
//         begins; a press taken by another element than the drag is then released without a click.
//  Up   - the press target gets OnPointerUp, then OnPointerClick if the pointer is still over
//         it; the drag ends.
//
// Install() hooks it into the frame loop (right after input is read), runs the canvas layout
// before each drawn frame, and tells the headless driver where interface elements are on
// screen. Tests may call ProcessFrame() after Input::BeginFrame() instead.
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Canvas;
class SceneObject;
struct PointerEvent;

class EventSystem {
 public:
  static EventSystem& Instance();

  float dragThreshold = 10;        // pixels
  bool worldPressUnderUI = false;  // true: world colliders get presses under interface elements too

  void Install();
  void Uninstall();
  // Routes every pointer event of the current frame (Input::PointerEvents()).
  void ProcessFrame();
  void HandlePointer(const PointerEvent& e);

  // ---- queries ----
  bool IsPointerOverUI();  // at the pointer's last position
  bool IsPointerOverUI(Vec2 screen);
  SceneObject* RaycastUI(Vec2 screen);     // the object of the topmost raycast-target graphic
  SceneObject* RaycastWorld(Vec2 screen);  // the object of the topmost collider
  // What a press at `screen` reaches in the interface: the nearest press handler above the
  // topmost element there (the element itself when none wants presses); null over no element.
  SceneObject* UIPressTargetAt(Vec2 screen);
  // The screen point of an object: an interface element's rectangle centre, else its world
  // position through the camera of highest depth that draws its layer.
  std::optional<Vec2> ScreenPointOf(SceneObject* object);
  static std::vector<Canvas*> LayersTopFirst();

  // ---- the press in progress ----
  bool Pressing() const { return pressing_; }
  const PointerEventData& CurrentPointer() const { return data_; }
  SceneObject* PressTarget() const { return pressTarget_; }
  SceneObject* DragTarget() const { return dragTarget_; }

  // Queues a Down and an Up at `screen` in the input (routed in the next frame).
  void ClickAt(Vec2 screen);
  // Forgets the press in progress (tests).
  void Reset();

 private:
  EventSystem();
  void Down(Vec2 p);
  void Move(Vec2 p);
  void Up(Vec2 p);
  void Forget(SceneObject* o);

  PointerEventData data_;
  SceneObject* pressTarget_ = nullptr;
  SceneObject* dragTarget_ = nullptr;
  bool pressing_ = false;
  int inputHook_ = 0, layoutHook_ = 0, freshEndHook_ = 0;
};

}  // namespace engine
