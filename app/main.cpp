// nimbo-blocks: start-up of the desktop application.
//   1. read the command line
//   2. choose the data, assets and settings folders; seed the random source
//   3. open the window (or the off-screen device when headless) and connect the services; the
//      desktop stand-in for the phone plugin answers the bridge
//   4. the backend (the one named, none, or the built-in one: gwnet-server, started as a child
//      after the first frame), the time service, then the scenes: build index 0 loads and,
//      before its first frame, the game's start-up runs (AppInit::InitApp)
//   5. run: the frame loop in a window, or the headless driver's script
// In the browser the page is the window: the data folder is the page's persistent folder, the
// page's JavaScript bridge answers the plugin calls, and the frame loop runs by animation frames.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "app/AppOptions.h"
#include "app/AppScenes.h"
#include "backend/GwBackendStatus.h"
#ifdef __EMSCRIPTEN__
#include "app/web/WebPlugin.h"
#include "backend/GwServerManager.h"
#include "engine/store/BrowserStorage.h"
#else
#include "app/EmbeddedBackend.h"
#include "app/standin/DesktopPlugin.h"
#endif
#include "engine/app/Engine.h"
#include "engine/app/EngineServices.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Assets.h"
#include "engine/driver/HeadlessDriver.h"
#include "engine/json/Json.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SceneGraph.h"
#include "engine/store/DataDir.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/util/Random.h"
#include "engine/util/StartupTimeline.h"
#include "framework/platform/PlatformManager.h"
#include "framework/time/TimeManager.h"
#include "game/screens/AppInit.h"

int main(int argc, char** argv) {
  engine::StartupTimeline::Mark("main");
  // 1. Command line.
  AppOptions opt;
  std::string error;
  if (!opt.Parse(argc, argv, error)) {
    std::fprintf(stderr, "nimbo-blocks: %s\n%s", error.c_str(), AppOptions::Usage());
    return 2;
  }
  if (opt.help) {
    std::fputs(AppOptions::Usage(), stdout);
    return 0;
  }
  if (opt.version) {
    std::printf("nimbo-blocks %s\n", NIMBO_VERSION);
    return 0;
  }

  // 2. Folders and seed.
  if (!opt.assetsDir.empty()) engine::Assets::SetRoot(opt.assetsDir);
  if (!opt.settingsDir.empty()) engine::Assets::SetSettingsDir(opt.settingsDir);
#ifdef __EMSCRIPTEN__
  if (opt.dataDir.empty()) opt.dataDir = engine::BrowserStorage::kDataDir;
#endif
  const std::string dataDir = engine::DataDir::Resolve(opt.dataDir);
  engine::SaveStore::Open(dataDir);
#ifndef __EMSCRIPTEN__
  engine::TextureCache::SetDiskCacheDir(dataDir + "/cache/art");  // the browser keeps rasters in memory only
#endif
  engine::Random::Global().Seed(opt.seed ? *opt.seed : engine::Random::SeedFromClock());
  if (opt.headless) setenv("SDL_AUDIODRIVER", "dummy", 0);

  // 3. Device and services.
  engine::EngineOptions eo;
  eo.device = opt.headless ? engine::DeviceKind::Offscreen : engine::DeviceKind::Window;
  eo.manualClock = opt.headless;
  eo.drawOnDemand = opt.headless;  // drawn only for a screenshot
  eo.fixedStep = opt.fixedStep;
  eo.windowSize = opt.window;
  // The window opens at the size the player last left it (the display may make it smaller).
  const std::string windowFile = dataDir + "/window-size.txt";
  if (!opt.headless && !opt.windowGiven) {
    std::ifstream in(windowFile);
    std::string line;
    engine::Vec2i stored;
    if (std::getline(in, line) && AppOptions::ParseSize(line, stored)) eo.windowSize = stored;
  }
  auto& engine = engine::Engine::Instance();
  if (!engine.Init(eo, error)) {
    std::fprintf(stderr, "nimbo-blocks: %s\n", error.c_str());
    return 1;
  }
  if (!opt.headless) engine::AudioDevice::Instance().HoldUntilFirstFrame();  // the first frame comes first
  engine::InstallEngineServices();
  engine::StartupTimeline::Mark("engine services");
  // Blocks under the tutorial's mask take presses; a block's own rule asks whether the press
  // landed on the interface.
  engine::EventSystem::Instance().worldPressUnderUI = true;
  NimboFramework::PlatformManager::SetEditor(opt.editor);
#ifdef __EMSCRIPTEN__
  WebPlugin::Install();
#else
  standin::StandInOptions plugin;
  plugin.platformDataFile = opt.platformData;
  plugin.dataDir = dataDir;
  standin::DesktopPlugin::Install(plugin);
#endif
  engine::StartupTimeline::Mark("plugin");

  // 4. The backend, the time service, the start scene, then the game's start-up before the first
  //    frame.
  if (!opt.sample) {
#ifdef __EMSCRIPTEN__
    // The backend is the one that served the page (gwnet-server --web), at the page's origin.
    Gwnet::GwServerManager::UseAddress(WebPlugin::PageOrigin() + "/", false);
#else
    if (!opt.backend) EmbeddedBackend::Start(dataDir);
    else EmbeddedBackend::Use(*opt.backend == "off" ? std::string() : *opt.backend, false);
#endif
    engine::HeadlessDriver::Instance().AddDumpSection("backend", [] { return Gwnet::GwBackendStatus::Dump(); });
  }
  if (!opt.sample) NimboFramework::TimeManager::Initialize();
  RegisterAppScenes(opt);
  engine::StartupTimeline::Mark("backend and time service");
  engine::SceneGraph::Instance().LoadSceneNow(0);
  engine::StartupTimeline::Mark("start scene loaded");
  if (!opt.sample) NimboBlocks::AppInit::InitApp();
  engine::StartupTimeline::Mark("game start-up");

  // 5. Run.
  int code = 0;
  if (!opt.headless) {
    code = engine.Run();
    if (engine::RenderDevice* device = engine.Device()) {
      const engine::Vec2i size = device->Size();
      std::ofstream(windowFile) << size.x << "x" << size.y << "\n";
    }
  } else if (opt.script.empty() || opt.script == "-") {
    code = engine::HeadlessDriver::Instance().RunScript(std::cin, std::cout);
  } else {
    std::ifstream in(opt.script);
    if (!in) {
      std::fprintf(stderr, "nimbo-blocks: cannot read the script %s\n", opt.script.c_str());
      code = 2;
    } else {
      code = engine::HeadlessDriver::Instance().RunScript(in, std::cout);
    }
  }
  if (!engine.QuitRequested()) engine.RequestQuit();
#ifndef __EMSCRIPTEN__
  EmbeddedBackend::FinishRequests(1.0);  // the quit handling's uploads (the best score)
#endif
  if (!opt.headless) engine::AudioDevice::Instance().LeaveOpenAtExit();  // no wait for the mixing thread
  engine::UninstallEngineServices();
#ifndef __EMSCRIPTEN__
  standin::DesktopPlugin::Uninstall();
#endif
  engine.Shutdown();
#ifndef __EMSCRIPTEN__
  EmbeddedBackend::Stop();
#endif
  engine::SaveStore::CloseDefault();
  return code;
}
