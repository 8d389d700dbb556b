#pragma once
// PopupManager: shows the popups, one instance per popup class, drawn on an overlay layer of
// their own and stacked by showing order.
//
// Index: creation · showing · hiding and closing · looking · projection
//
// Creation (on the first Instance(), usually the first Show):
//   "Camera"  a camera clearing depth only, orthographic size 6.4, depth 10, far plane 10,
//             drawing only the layers in `cullingLayer` (layer 10), with an AdaptationCamera2D
//             of default sizes, so that its size follows the screen shape (6.4 on 9:16).
//   "Canvas"  on layer 10: a canvas drawn through that camera at plane distance 5, sorting order
//             6, scaled with the screen against 720 x 1280 by the expand rule, with a raycaster.
// Show<T>():
//   1. the popup of class T already made: activated (its enable handling runs when it was
//      inactive; when it was closing, the close is called off), moved on top, returned;
//   2. otherwise the catalogue template named after T is cloned under the canvas (its wake and
//      enable handling run then) and kept; null when there is no such template, and nothing is
//      kept, so a later Show tries the catalogue again.
//   Call the popup's own Init on the result after checking it for null.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "framework/core/AutoSingleton.h"
#include "framework/core/TypeName.h"
#include "framework/popup/PopupBase.h"

namespace engine {
class Camera;
class Canvas;
class RectTransform;
}  // namespace engine

namespace NimboFramework {

class PopupManager : public AutoSingleton<PopupManager> {
 public:
  static constexpr int kDialogLayer = 10;

  engine::Camera* uiCamera = nullptr;      // the overlay camera, made on creation
  engine::Canvas* dialogCanvas = nullptr;  // the parent of every popup, made on creation
  int cullingLayer = 1 << kDialogLayer;    // the layers the overlay camera draws

  // ---- showing ----
  template <class T>
  T* Show() {
    static_assert(std::is_base_of_v<PopupBase, T>, "Show<T>() takes a popup class (derived from PopupBase)");
    // 1. The short class name.
    const std::string& name = ShortTypeName<T>();
    // 2. Made before: shown again.
    if (PopupBase* pooled = Pooled(name)) {
      Reveal(pooled);
      return dynamic_cast<T*>(pooled);
    }
    // 3. Made from the template, and kept.
    T* made = CreateFromTemplate<T>(name);
    if (made != nullptr) _dialogPool.emplace_back(name, made);
    return made;
  }

  // ---- hiding and closing ----
  // Deactivates every popup at once, without animation and without OnClose.
  void HideAllDialog();
  // Close() on every active popup whose scene-object name is `dialogName` (its class name).
  void CloseDialog(const std::string& dialogName);

  // ---- looking ----
  // Whether any popup is active.
  bool IsShowing() const;
  // The active popups' names, bottom first (the last one is on top).
  std::vector<std::string> OpenPopupNames() const;
  // The popup kept under `name`, or null.
  PopupBase* Pooled(const std::string& name) const;

  // ---- projection ----
  // Projects `worldPoint` to the screen through the overlay camera, then casts the screen point
  // back through that camera onto the plane of `rt`. False, with the zero vector, when the ray
  // misses that plane (it lies behind the camera) or there is no rectangle.
  bool WorldPointToWorldPointInRectangle(engine::Vec3 worldPoint, engine::RectTransform* rt,
                                         engine::Vec3& worldPointInRt) const;

  // A popup that is being destroyed leaves the pool (it is never made twice otherwise).
  static void Forget(PopupBase* popup);

 protected:
  void OnAwake() override;

 private:
  void MakeCamera();
  void MakeCanvas();
  void Reveal(PopupBase* popup);
  engine::SceneObject* CanvasObject() const;

  template <class T>
  T* CreateFromTemplate(const std::string& name);

  std::vector<std::pair<std::string, PopupBase*>> _dialogPool;  // in order of creation
};

}  // namespace NimboFramework

#include "framework/res/ResManager.h"

namespace NimboFramework {

template <class T>
T* PopupManager::CreateFromTemplate(const std::string& name) {
  return ResManager::Instance()->CreateEntity<T>(name, CanvasObject());
}

}  // namespace NimboFramework
