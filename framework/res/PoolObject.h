#pragma once
// PoolObject: the component on every pooled object. Its settings belong to the template (set by
// the template's builder); `destroyStartTime` is kept by the pool.
//
// When enabled with `autoRecycle` set, it waits `duration` seconds (real time with
// `unscaleTime`, game time otherwise) and then acts on `stopAction`. Disabling it (recycling or
// deactivating the object earlier) stops that wait, so a pending end is cancelled.
#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "framework/res/StopAction.h"

namespace NimboFramework {

class PoolObject : public engine::Component {
 public:
  std::string poolName;  // group: idle and parentless objects live in a child object of that name
  bool autoRecycle = false;
  bool unscaleTime = false;
  float duration = 0;  // seconds
  StopAction stopAction = StopAction::Recycle;
  bool autoDestroy = false;
  float destroyInterval = 0;   // seconds idle after which an auto-destroying object goes
  double destroyStartTime = 0;  // game time of its last recycling

  // PoolManager::Recycle on itself.
  void Recycle();
  // PoolManager::Contains on itself.
  bool IsInPool() const;
  // The template's settings (not destroyStartTime), for copies of a template made in code.
  void CopySettingsFrom(const PoolObject& other);

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine AutoEnd();
};

}  // namespace NimboFramework
