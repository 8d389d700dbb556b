#pragma once
// LoadingManager: the scene loader with a smoothed progress value: the shown progress never
// moves by more than one percent a frame, so a load takes at least 100 frames. Kept across scene
// loads. (A framework service; the game's own screens load scenes directly.)
//
// LoadScene(index | name): ignored for an index outside the build or an empty name; otherwise
// the load routine: LoadStartEvent; the scene loads in the background with its activation held;
// each frame the shown percentage goes up by one towards the load's own (100 once it reports
// 0.9), LoadProcessEvent with it / 100; at 100 the activation is allowed, the load completes, one
// more frame, end. LoadEndEvent is raised when the scene that the last LoadScene asked for has
// loaded (by index or by name, as it was asked).
#include <string>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneGraph.h"
#include "framework/core/AutoSingleton.h"

namespace NimboFramework {

class LoadingManager : public AutoSingleton<LoadingManager> {
 public:
  static engine::Event<> LoadStartEvent;
  static engine::Event<> LoadEndEvent;
  static engine::Event<float> LoadProcessEvent;

  void LoadScene(int index);
  void LoadScene(const std::string& sceneName);

  bool _byName = false;
  std::string _sceneName;
  int _index = -1;

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::Routine LoadRoutine(engine::SceneInfo target);
  void OnSceneLoaded(engine::SceneInfo scene);
  bool subscribed_ = false;
};

}  // namespace NimboFramework
