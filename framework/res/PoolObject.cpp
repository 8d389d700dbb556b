/*
 * Times a pooled object's life: enabling may start a wait, whose end acts on the object, and
 * disabling cancels it. Recycling and membership are left to PoolManager.
 */
#include "framework/res/PoolObject.h"

#include "engine/scene/SceneObject.h"
#include "framework/res/PoolManager.h"

namespace NimboFramework {

void PoolObject::Recycle() {
  if (PoolManager* manager = PoolManager::TryInstance()) manager->Recycle(this);
}

bool PoolObject::IsInPool() const {
  PoolManager* manager = &PoolManager::Instance();
  return manager != nullptr && manager->Contains(this);
}

void PoolObject::CopySettingsFrom(const PoolObject& other) {
  poolName = other.poolName;
  autoRecycle = other.autoRecycle;
  unscaleTime = other.unscaleTime;
  duration = other.duration;
  stopAction = other.stopAction;
  autoDestroy = other.autoDestroy;
  destroyInterval = other.destroyInterval;
}

void PoolObject::OnEnable() {
  // Each enabling starts a full wait: with `duration` 2, a reused object gets 2 seconds again.
  if (autoRecycle) StartRoutine(AutoEnd());
}

void PoolObject::OnDisable() { StopAllRoutines(); }

engine::Routine PoolObject::AutoEnd() {
  // 1. Its life.
  if (unscaleTime) co_await engine::WaitForSecondsRealtime(duration);
  else co_await engine::WaitForSeconds(duration);
  // 2. Its end.
  switch (stopAction) {
    // Recycling deactivates the object and so leads to OnDisable, which stops this very routine;
    // put nothing that must run after the switch.
    case StopAction::Recycle: Recycle(); break;
    case StopAction::Disable: Object()->SetActive(false); break;
    case StopAction::Destroy: engine::SceneObject::Destroy(Object()); break;
    case StopAction::Callback: break;
  }
}

}  // namespace NimboFramework
