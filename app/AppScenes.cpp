#include "app/AppScenes.h"

#include "app/AppOptions.h"
#include "tests/sample/SampleScene.h"

void RegisterAppScenes(const AppOptions& options) {
  // Until the game's scenes exist, build index 0 is the engine's sample scene.
  RegisterSampleScene(0, options.still);
}
