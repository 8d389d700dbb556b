#include "engine/app/EngineServices.h"

#include <cstdlib>  // says whether this is the GNU C library
#if defined(__GLIBC__)
#include <malloc.h>
#endif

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
#if defined(__GLIBC__)
  // Blocks of 128 KiB and more (rasters, pixel buffers) get pages of their own, given back to the
  // system when freed. By default the C library raises that limit after the first such block is
  // freed, and the rasters of an animated scale, made and freed frame after frame, then pile up
  // in the heap that never shrinks.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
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
