/*
 * Tracks whether a panel is showing; closing hides it at once, and closing again does nothing.
 */
#include "app/standin/StandInPanel.h"

#include "engine/scene/SceneObject.h"

namespace standin {

bool StandInPanel::IsOpen() const {
  auto* o = Object();
  // A panel under an inactive parent counts as not open too.
  return !closed_ && o && !o->IsDestroyed() && o->ActiveInHierarchy();
}

void StandInPanel::Close() {
  if (closed_) return;
  closed_ = true;
  Object()->SetActive(false);
  engine::SceneObject::Destroy(Object());
}

}  // namespace standin
