#include "engine/app/EngineServices.h"

#include "engine/app/Engine.h"
#include "engine/audio/AudioDevice.h"
#include "engine/driver/HeadlessDriver.h"
#include "engine/net/HttpClient.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"

namespace engine {

namespace {
int g_httpHook = 0, g_httpIdle = 0;
}

void InstallEngineServices() {
  auto& engine = Engine::Instance();
  TweenManager::Install();
  EventSystem::Instance().Install();
  HeadlessDriver::Instance().SetScreenPointResolver(
      [](SceneObject* o) { return EventSystem::Instance().ScreenPointOf(o); });
  if (!g_httpHook) {
    g_httpHook = engine.AddHook(FramePhase::Network, [] { HttpClient::Instance().Poll(); });
    g_httpIdle = engine.AddIdleQuery([] { return HttpClient::Instance().SuggestedWaitSeconds(); });
  }
  AudioDevice::Instance().Open();  // falls back to silence without a sound device
}

void UninstallEngineServices() {
  auto& engine = Engine::Instance();
  TweenManager::Uninstall();
  EventSystem::Instance().Uninstall();
  engine.RemoveHook(g_httpHook);
  engine.RemoveIdleQuery(g_httpIdle);
  g_httpHook = g_httpIdle = 0;
  HttpClient::Instance().CancelAll();
  AudioDevice::Instance().Close();
}

}  // namespace engine
