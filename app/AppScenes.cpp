#include "app/AppScenes.h"

#include "app/AppOptions.h"
#include "game/screens/GameDriver.h"
#include "game/screens/GameScene.h"
#include "game/screens/LoginScene.h"
#include "app/sample/SampleScene.h"

void RegisterAppScenes(const AppOptions& options) {
  // --sample: the engine's sample scene alone, as build index 0.
  if (options.sample) {
    RegisterSampleScene(0, options.still);
    return;
  }
  // The game: the login menu (0) and the game scene (1), with the driver's game commands.
  NimboBlocks::LoginScene::Register();
  NimboBlocks::GameScene::Register();
  NimboBlocks::GameDriver::Install();
}
