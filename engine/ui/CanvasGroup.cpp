/*
 * Applies opacity and input switches to a subtree. The static queries climb from an object to the
 * top of the hierarchy on each call and skip disabled groups, so nothing is cached here. Controls
 * are told to refresh when interactability changes or a group is enabled or disabled.
 */
#include "engine/ui/CanvasGroup.h"

#include <vector>

#include "engine/core/Redraw.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiParts.h"

namespace engine {

void CanvasGroup::SetAlpha(float a) {
  a = Clamp01(a);
  // Compared after clamping, so setting 1.5 on a group already at 1 asks for no redraw.
  if (a == alpha_) return;
  alpha_ = a;
  Redraw::Mark();
}

void CanvasGroup::SetInteractable(bool on) {
  if (on == interactable_) return;
  interactable_ = on;
  RefreshControls();
}

void CanvasGroup::OnEnable() { RefreshControls(); }
void CanvasGroup::OnDisable() { RefreshControls(); }

void CanvasGroup::RefreshControls() {
  std::vector<Selectable*> controls;
  Object()->GetComponentsInChildren<Selectable>(controls, true);
  for (Selectable* s : controls) s->RefreshState();
  Redraw::Mark();
}

bool CanvasGroup::AllowsInteraction(const SceneObject* object) {
  for (const SceneObject* o = object; o; o = o->Parent())
    if (auto* g = UiParts::Of(o).group; g && g->Enabled() && !g->interactable_) return false;
  return true;
}

bool CanvasGroup::AllowsRaycasts(const SceneObject* object) {
  for (const SceneObject* o = object; o; o = o->Parent())
    if (auto* g = UiParts::Of(o).group; g && g->Enabled() && !g->blocksRaycasts_) return false;
  return true;
}

float CanvasGroup::InheritedAlpha(const SceneObject* object) {
  float a = 1;
  // Two nested groups at 0.5 give 0.25.
  for (const SceneObject* o = object; o; o = o->Parent())
    if (auto* g = UiParts::Of(o).group; g && g->Enabled()) a *= g->alpha_;
  return a;
}

}  // namespace engine
