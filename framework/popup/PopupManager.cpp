/*
 * Builds the overlay camera and canvas when the manager wakes, then keeps track of the popups made
 * under that canvas. The pool holds plain pointers in creation order, while stacking is decided by
 * the order of the canvas's children, so the two can differ. A popup leaves the pool through
 * Forget, called as it is destroyed. Because popup hooks can run in the middle of hiding or
 * closing, those loops walk a copy of the pool and check each entry against the live one.
 */
#include "framework/popup/PopupManager.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "framework/adaptation/AdaptationCamera2D.h"

namespace NimboFramework {

namespace {
constexpr float kOrthographicSize = 6.4f;
constexpr float kCameraDepth = 10;
constexpr float kFarClip = 10;
// The far plane has to stay beyond kPlaneDistance: the canvas lies at 5, inside the limit of 10.
constexpr float kPlaneDistance = 5;
constexpr int kSortingOrder = 6;
constexpr engine::Vec2 kReferenceResolution{720, 1280};
}  // namespace

// ---- creation -----------------------------------------------------------------------------------

void PopupManager::OnAwake() {
  // The camera comes first because MakeCanvas hands uiCamera to the canvas.
  MakeCamera();
  MakeCanvas();
}

void PopupManager::MakeCamera() {
  engine::SceneObject* object = engine::SceneObject::Create("Camera", Object());
  uiCamera = object->AddComponent<engine::Camera>();
  uiCamera->clearFlags = engine::CameraClear::DepthOnly;  // draws over what was drawn before
  uiCamera->orthographicSize = kOrthographicSize;
  uiCamera->depth = kCameraDepth;
  uiCamera->farClip = kFarClip;
  // The mask is copied here, so changing cullingLayer afterwards does not alter what the camera
  // draws.
  uiCamera->cullingMask = cullingLayer;
  object->AddComponent<AdaptationCamera2D>();  // from now on the size follows the screen shape
}

void PopupManager::MakeCanvas() {
  engine::SceneObject* object = engine::SceneObject::Create("Canvas", Object());
  // This layer must have its bit in cullingLayer: layer 10 matches 1 << 10, which is 1024.
  object->SetLayer(kDialogLayer);
  dialogCanvas = object->AddComponent<engine::Canvas>();
  dialogCanvas->SetRenderMode(engine::CanvasRenderMode::ScreenSpaceCamera);
  dialogCanvas->SetWorldCamera(uiCamera);
  dialogCanvas->SetPlaneDistance(kPlaneDistance);
  dialogCanvas->SetSortingOrder(kSortingOrder);
  auto* scaler = object->AddComponent<engine::CanvasScaler>();
  scaler->SetUiScaleMode(engine::CanvasScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution(kReferenceResolution);
  scaler->SetScreenMatchMode(engine::ScreenMatchMode::Expand);
  object->AddComponent<engine::GraphicRaycaster>();
}

engine::SceneObject* PopupManager::CanvasObject() const {
  return dialogCanvas != nullptr ? dialogCanvas->Object() : nullptr;
}

// ---- showing ------------------------------------------------------------------------------------

void PopupManager::Reveal(PopupBase* popup) {
  engine::SceneObject* object = popup->Object();
  object->SetActive(true);  // the enable handling, when it was inactive
  popup->CancelClosing();   // shown while closing: it stays
  // OnEnable already moves a newly activated popup to the top, but it does not run for one that
  // was still active, so the move is made here as well.
  object->SetAsLastSibling();
}

PopupBase* PopupManager::Pooled(const std::string& name) const {
  for (const auto& [key, popup] : _dialogPool)
    if (key == name) return popup;
  return nullptr;
}

// Reads the recorded instance instead of calling Instance(), so that destroying a popup during
// shutdown does not create a new manager. Without the removal, Pooled would go on returning a
// pointer to a destroyed popup.
void PopupManager::Forget(PopupBase* popup) {
  PopupManager* manager = Slot::Recorded();
  if (manager == nullptr) return;  // never made, or gone
  std::erase_if(manager->_dialogPool, [popup](const auto& entry) { return entry.second == popup; });
}

// ---- hiding and closing -------------------------------------------------------------------------

void PopupManager::HideAllDialog() {
  auto popups = _dialogPool;  // hooks may show popups
  // The Pooled check compares pointers before the popup is touched, since a hook run by an earlier
  // step may have destroyed it. Popups first created by a hook are not in the copy and stay open.
  for (const auto& [name, popup] : popups)
    if (Pooled(name) == popup) popup->Object()->SetActive(false);
}

void PopupManager::CloseDialog(const std::string& dialogName) {
  // A popup without an animator runs OnClose inside Close(), thus in the middle of this loop; the
  // pool check therefore comes before ActiveSelf and Name.
  auto popups = _dialogPool;  // OnClose may show popups
  for (const auto& [name, popup] : popups)
    if (Pooled(name) == popup && popup->Object()->ActiveSelf() && popup->Object()->Name() == dialogName)
      popup->Close();
}

// ---- looking ------------------------------------------------------------------------------------

bool PopupManager::IsShowing() const {
  // A popup playing its closing animation is still active and counts as showing until it is
  // deactivated.
  return std::any_of(_dialogPool.begin(), _dialogPool.end(),
                     [](const auto& entry) { return entry.second->Object()->ActiveSelf(); });
}

std::vector<std::string> PopupManager::OpenPopupNames() const {
  std::vector<std::string> names;
  engine::SceneObject* canvas = CanvasObject();
  if (canvas == nullptr) return names;
  // Walks the children, not the pool, to get the stacking order: with A and B created in that
  // order and A shown again, the result is B, A.
  for (engine::SceneObject* child : canvas->Children()) {
    if (!child->ActiveSelf() || child->IsDestroyed()) continue;
    for (const auto& [name, popup] : _dialogPool)
      if (popup->Object() == child) names.push_back(name);
  }
  return names;
}

// ---- projection ---------------------------------------------------------------------------------

bool PopupManager::WorldPointToWorldPointInRectangle(engine::Vec3 worldPoint, engine::RectTransform* rt,
                                                     engine::Vec3& worldPointInRt) const {
  // Set first so that the early returns leave the zero vector.
  worldPointInRt = engine::Vec3::Zero();
  if (uiCamera == nullptr || rt == nullptr || rt->Object() == nullptr) return false;
  // 1. To the screen through the overlay camera.
  engine::Vec3 screen = uiCamera->WorldToScreenPoint(worldPoint);
  // 2. Back along the camera's view (+z; every plane here faces the camera, as rotations are
  //    about z only) onto the rectangle's plane, which must lie in front of the camera.
  const float planeZ = rt->Object()->Position().z;
  const float cameraZ = uiCamera->Object()->Position().z;
  // The plane's distance ahead of the camera: with the camera at z 0, a plane at z 5 gives 5, and
  // one at z -3 gives -3 and is refused. Zero is accepted.
  const float enter = planeZ - cameraZ;
  if (enter < 0) return false;
  worldPointInRt = uiCamera->ScreenToWorldPoint({screen.x, screen.y, enter});
  return true;
}

}  // namespace NimboFramework
