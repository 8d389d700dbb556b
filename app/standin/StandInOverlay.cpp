/*
 * Keeps a single overlay canvas and orders what is drawn on it. Get builds the canvas and its
 * toast layer on first use, and OnDestroy clears the shared pointer so that a later Get builds a
 * new one. Panels are children of the root, and their sibling order is both the drawing order and
 * the order OpenPanels reports.
 */
#include "app/standin/StandInOverlay.h"

#include "app/standin/StandInPanel.h"
#include "app/standin/ToastLayer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace standin {

using namespace engine;

StandInOverlay& StandInOverlay::Get() {
  if (current_) return *current_;
  // 1. The root object with its canvas, kept across scene loads.
  auto* root = SceneObject::Create(kObjectName);
  RectTransform::Of(root);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->SetRenderMode(CanvasRenderMode::Overlay);
  canvas->SetSortingOrder(kSortingOrder);
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->SetUiScaleMode(CanvasScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({720, 1280});
  scaler->SetScreenMatchMode(ScreenMatchMode::Expand);
  root->DontDestroyOnLoad();
  current_ = root->AddComponent<StandInOverlay>();
  // 2. The toast layer, always on top.
  auto* toasts = SceneObject::Create("Toasts", root);
  RectTransform::Of(toasts)->Stretch();
  current_->toasts_ = toasts->AddComponent<ToastLayer>();
  return *current_;
}

void StandInOverlay::OnDestroy() {
  if (current_ == this) current_ = nullptr;
}

void StandInOverlay::Place(StandInPanel* panel) {
  SceneObject* o = panel->Object();
  // The phone's own dialogs make none of the game's interface sounds.
  std::vector<Button*> buttons;
  // Only buttons that exist now are silenced, so a panel must be fully built before it is placed.
  o->GetComponentsInChildren<Button>(buttons);
  for (Button* b : buttons) b->pressSound = false;
  if (panel->Kind() == "banner") {
    o->SetAsFirstSibling();
    return;
  }
  // With children banner, A, Toasts, a new panel first goes last, then Toasts moves behind it:
  // banner, A, panel, Toasts.
  o->SetAsLastSibling();
  toasts_->Object()->SetAsLastSibling();
}

std::vector<StandInPanel*> StandInOverlay::OpenPanels() const {
  std::vector<StandInPanel*> open;
  for (SceneObject* child : Object()->Children())
    if (auto* p = child->GetComponent<StandInPanel>(); p && p->IsOpen()) open.push_back(p);
  return open;
}

// Compares the text, not the pointer. It is defined here because the header only declares
// StandInPanel.
bool StandInOverlay::Matches(const StandInPanel* panel, const char* kind) { return panel->Kind() == kind; }

}  // namespace standin
