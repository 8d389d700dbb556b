#include "framework/adaptation/AdaptationCanvas.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasScaler.h"
#include "framework/adaptation/AdaptationManager.h"

namespace NimboFramework {

void AdaptationCanvas::Awake() {
  // 1. The scaler first, then the registration, which applies the rule once.
  Init();
  AdaptationBase::Awake();
}

void AdaptationCanvas::Init() {
  _canvasScaler = Object()->GetComponent<engine::CanvasScaler>();
  AdaptationManager* manager = &AdaptationManager::Instance();
  if (_canvasScaler == nullptr || manager == nullptr) return;
  _canvasScaler->SetUiScaleMode(engine::CanvasScaleMode::ScaleWithScreenSize);
  _canvasScaler->SetReferenceResolution(
      {static_cast<float>(manager->defaultWidth), static_cast<float>(manager->defaultHeight)});
  _canvasScaler->SetScreenMatchMode(engine::ScreenMatchMode::MatchWidthOrHeight);
  _canvasScaler->SetMatchWidthOrHeight(0);
}

void AdaptationCanvas::OnScreenResize() {
  // 2. Portrait only: the height on screens wider than the design, otherwise the width.
  AdaptationManager* manager = &AdaptationManager::Instance();
  if (_canvasScaler == nullptr || manager == nullptr || manager->wideMode) return;
  _canvasScaler->SetMatchWidthOrHeight(manager->actualRatio > manager->defaultRatio ? 1.0f : 0.0f);
}

}  // namespace NimboFramework
