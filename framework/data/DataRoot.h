#pragma once
// DataRoot: the scene object that holds every data manager, kept across scene loads, so that the
// managers live for the whole run. It also does their automatic saving: when the application is
// paused and when it quits, every active manager under it is asked what to do (DataSingletonBase::
// PrepareAutoSave) and all the records are written in one transaction of the save store, all or
// nothing; the keys of managers whose class was cleared are deleted. Resuming does nothing.
#include <vector>

#include "framework/core/AutoSingleton.h"

namespace NimboFramework {

class DataSingletonBase;

class DataRoot : public AutoSingleton<DataRoot> {
 public:
  // Makes `data` a child of the root.
  void AddData(engine::SceneObject* data);
  // The automatic save, also callable at any time. False when a write failed (logged by the store).
  bool SaveAll();
  // The same for the given managers only, in one transaction: what belongs together (a passed
  // level and what the player earned with it) is stored together or not at all.
  bool Save(const std::vector<DataSingletonBase*>& managers);

 protected:
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
};

}  // namespace NimboFramework
