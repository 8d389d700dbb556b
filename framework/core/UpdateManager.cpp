#include "framework/core/UpdateManager.h"

#include <exception>
#include <string>

#include "engine/util/Log.h"

namespace NimboFramework {

namespace {
constexpr float kTickSeconds = 1.0f;
}

void UpdateManager::AddEvent(std::function<void()> action, const void* key) {
  _updateEvent.Add(std::move(action), key);
}

void UpdateManager::RemoveEvent(const void* key) { _updateEvent.Remove(key); }

void UpdateManager::OnEnable() { StartRoutine(TickLoop()); }

engine::Routine UpdateManager::TickLoop() {
  // 1. The first tick comes on the next frame.
  co_await engine::NextFrame();
  for (;;) {
    // 2. Tick, then gather one second of game time.
    RaiseTick();
    co_await engine::WaitForSeconds(kTickSeconds);
  }
}

void UpdateManager::RaiseTick() {
  // A throwing listener must not end the tick for the rest of the run.
  try {
    _updateEvent.Raise();
  } catch (const std::exception& e) {
    engine::LogError(std::string("UpdateManager: a tick listener threw: ") + e.what() +
                     "; the listeners after it missed this tick, catch it in the listener");
  } catch (...) {
    engine::LogError("UpdateManager: a tick listener threw; the listeners after it missed this tick, "
                     "catch it in the listener");
  }
}

}  // namespace NimboFramework
