#include "framework/adaptation/AdaptationCamera2D.h"

#include "engine/core/Redraw.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "framework/adaptation/AdaptationManager.h"

namespace NimboFramework {

void AdaptationCamera2D::OnScreenResize() {
  if (_camera == nullptr) _camera = Object()->GetComponent<engine::Camera>();
  AdaptationManager* manager = &AdaptationManager::Instance();
  if (_camera == nullptr || manager == nullptr) return;
  // Portrait: the width fits on screens narrower than the design, the design height otherwise.
  if (!manager->wideMode) {
    _camera->orthographicSize = manager->actualRatio < manager->defaultRatio
                                    ? width / manager->actualRatio / 2
                                    : width / manager->defaultRatio / 2;
    engine::Redraw::Mark();
    return;
  }
  // Landscape, with the screen's height / width read now.
  if (engine::Screen::Width() <= 0 || engine::Screen::Height() <= 0) return;
  float r = static_cast<float>(engine::Screen::Height()) / static_cast<float>(engine::Screen::Width());
  _camera->orthographicSize = r < manager->defaultRatio ? height / 2 : height * (r / manager->defaultRatio) / 2;
  engine::Redraw::Mark();
}

}  // namespace NimboFramework
