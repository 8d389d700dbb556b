/*
 * Drives the application one frame at a time and decides how long to sleep between frames. Each
 * frame advances the clock, takes application events, runs the scene, the routines and the
 * registered hooks in a fixed order, and draws only if the shared redraw mark is set. Run repeats
 * this until the quit flag is set, asking the redraw mark, the queues, the scene, the routines and
 * the idle queries when the next frame is due. Init must succeed first, since it opens the device
 * and marks the first redraw; Shutdown releases everything in turn, the device last.
 */
#include "engine/app/Engine.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <thread>

#include "engine/audio/AudioDevice.h"
#include "engine/bridge/NativeBridge.h"
#include "engine/core/Redraw.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/RenderPass.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneGraph.h"
#include "engine/util/Log.h"
#include "engine/util/StartupTimeline.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/store/BrowserStorage.h"
#endif

namespace engine {

namespace {
double NowSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
#ifndef __EMSCRIPTEN__
constexpr double kMaxIdleSleep = 0.5;  // wake at least this often to look at the window
#endif

}  // namespace

Engine& Engine::Instance() {
  static Engine e;
  return e;
}

bool Engine::Init(const EngineOptions& options, std::string& error) {
  options_ = options;
  DeviceOptions d;
  d.kind = options.device;
  d.size = options.windowSize;
  d.title = options.title;
  device_ = CreateRenderDevice(d, error);
  if (!device_) return false;
  StartupTimeline::Mark("render device open");
  Screen::SetSize(device_->Size());
  quit_ = paused_ = drawPending_ = false;
  framesDrawn_ = redrawsRequested_ = 0;
  // A negative value means no earlier frame, so the first real-clock frame takes a nominal step
  // instead of measuring from an old time.
  lastRealTime_ = -1;
  Redraw::Mark();
  return true;
}

void Engine::Shutdown() {
  RoutineScheduler::Instance().Clear();
  SceneGraph::Instance().Reset();
  hooks_.clear();
  idle_.clear();
  device_.reset();
}

int Engine::AddHook(FramePhase phase, Hook hook) {
  hooks_.push_back({nextHook_, phase, std::move(hook)});
  // Hooks and idle queries draw ids from one counter that starts at 1, so a caller can keep 0 for
  // "not installed".
  return nextHook_++;
}

void Engine::RemoveHook(int id) {
  std::erase_if(hooks_, [id](const HookEntry& h) { return h.id == id; });
}

int Engine::AddIdleQuery(IdleQuery q) {
  idle_.emplace_back(nextHook_, std::move(q));
  return nextHook_++;
}

void Engine::RemoveIdleQuery(int id) {
  std::erase_if(idle_, [id](auto& e) { return e.first == id; });
}

void Engine::RunHooks(FramePhase phase) {
  // The copy also keeps a hook's function alive while it removes itself. A hook added during the
  // pass first runs in the next one, and a removed one still gets its call in this pass.
  auto hooks = hooks_;  // a hook may add or remove hooks
  for (auto& h : hooks)
    if (h.phase == phase) h.fn();
}

void Engine::SetKeepScreenAwake(bool on) {
  keepAwake_ = on;
  if (options_.device == DeviceKind::Window) {
    if (on) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
  }
}

void Engine::ForceRedraw() { Redraw::Mark(); }

// Repeating the current state does nothing, so listeners hear only real changes. The browser flush
// comes after the notification, because handlers may save in it.
void Engine::SetPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  AudioDevice::Instance().SetPaused(paused);  // nothing plays in the background
  SceneGraph::Instance().SendApplicationPause(paused);
#ifdef __EMSCRIPTEN__
  if (paused) BrowserStorage::Flush();  // what the pause saved reaches the browser's storage
#endif
}

// The pause comes first, so handlers that save on pause also run on quit; if already paused, only
// the quit notification goes out. The second flush covers what the quit handlers wrote.
void Engine::RequestQuit() {
  if (quit_) return;
  SetPaused(true);
  SceneGraph::Instance().SendApplicationQuit();
  quit_ = true;
#ifdef __EMSCRIPTEN__
  BrowserStorage::Flush();
#endif
}

void Engine::HandleAppEvents() {
  for (AppEvent e : Input::Instance().TakeAppEvents()) {
    switch (e) {
      case AppEvent::Pause: SetPaused(true); break;
      case AppEvent::Resume: SetPaused(false); break;
      case AppEvent::Quit: RequestQuit(); break;
    }
  }
}

double Engine::SecondsUntilNeeded() const {
  if (Redraw::Needed() || Input::Instance().HasQueued() || NativeBridge::Instance().PendingCount() > 0) return 0;
  if (SceneGraph::Instance().AnyUpdateWanted()) return 0;
  if (RoutineScheduler::Instance().NeedsNextFrame()) return 0;
  double wait = RoutineScheduler::Instance().SecondsToNextWake();
  // The earliest wish wins: a routine due in 2 s and a query answering 0.01 give 0.01.
  for (auto& [id, q] : idle_) wait = std::min(wait, q());
  return std::max(0.0, wait);
}

// Tests the same sources in the same order as SecondsUntilNeeded, so a new source of work belongs
// in both.
std::string Engine::NextFrameReason() const {
  if (!NextFrameNeeded()) return "";
  if (Redraw::Needed()) return "redraw";
  if (Input::Instance().HasQueued()) return "input";
  if (NativeBridge::Instance().PendingCount() > 0) return "plugin message";
  if (std::string u = SceneGraph::Instance().UpdateWanter(); !u.empty()) return u;
  if (std::string r = RoutineScheduler::Instance().NextFrameWanter(); !r.empty()) return r;
  return "a timed wake-up";
}

void Engine::RunFrame() {
  // 1. Clock.
  if (options_.manualClock) {
    Time::Advance(options_.fixedStep);
  } else {
    double now = NowSeconds();
    // At 60 frames a second the first step is about 16.7 ms; later ones are the real time since
    // the last frame, idle sleep included.
    double delta = lastRealTime_ < 0 ? 1.0 / options_.targetFrameRate : now - lastRealTime_;
    lastRealTime_ = now;
    Time::Advance(std::max(0.0, delta));
  }
  // 2. Input and application events.
  if (device_ && device_->Kind() == DeviceKind::Window && !device_->PollEvents(Input::Instance(), 0))
    Input::Instance().PushAppEvent(AppEvent::Quit);
  // Runs after the window was polled, so a closed window quits in this same frame and the rest of
  // it is skipped.
  HandleAppEvents();
  if (quit_) return;
  Input::Instance().BeginFrame();
  if (device_ && device_->Size() != Screen::Size()) {
    Screen::SetSize(device_->Size());
    Redraw::Mark();
  }
  NativeBridge::Instance().DeliverPending();
  RunHooks(FramePhase::Input);
  // 3. Components, routines, animation, network.
  auto& graph = SceneGraph::Instance();
  graph.RunUpdates();
  RunHooks(FramePhase::AfterUpdate);
  RoutineScheduler::Instance().Tick();
  RunHooks(FramePhase::AfterRoutines);
  RunHooks(FramePhase::Network);
  graph.RunLateUpdates();
  // 4. End of frame: destruction and scene loads.
  graph.FlushDestroyed();
  graph.AdvanceLoads();
  // 5. Render when something changed.
  RunHooks(FramePhase::BeforeRender);
  lastDrawn_ = false;
  if (device_ && Redraw::Needed()) {
    // Cleared before drawing, so a mark made while drawing survives for the next frame.
    Redraw::Clear();
    ++redrawsRequested_;
    // The mark is already cleared here, so this flag alone remembers the undrawn change until
    // DrawNow.
    if (options_.drawOnDemand) drawPending_ = true;
    else Draw();
  }
  RunHooks(FramePhase::AfterRender);
}

void Engine::Draw() {
  if (framesDrawn_ == 0) StartupTimeline::Mark("first frame: drawing");
  RenderScene(*device_);
  lastDrawn_ = true;
  drawPending_ = false;
  if (++framesDrawn_ == 1) {
    char line[96];
    std::snprintf(line, sizeof line, "first frame drawn %.0f ms after the process started",
                  StartupTimeline::ProcessAgeMs());
    LogInfo(line);
    StartupTimeline::Mark("first frame drawn");
  }
}

bool Engine::DrawNow() {
  if (!device_) return false;
  // Besides a remembered change, this covers a device never drawn to and a mark set since the last
  // frame.
  if (drawPending_ || framesDrawn_ == 0 || Redraw::Needed()) {
    Redraw::Clear();
    Draw();
  }
  return true;
}

#ifdef __EMSCRIPTEN__
// The browser calls one frame per animation frame; the page's own pacing replaces the sleeps.
// Run never returns there: the page lives on after main.
int Engine::Run() {
  // Zero frames a second selects the browser's animation frames, and the final 1 makes the call
  // leave main without returning here.
  emscripten_set_main_loop_arg(
      [](void* engine) {
        auto* self = static_cast<Engine*>(engine);
        if (self->quit_) {
          emscripten_cancel_main_loop();
          return;
        }
        self->RunFrame();
      },
      this, 0, 1);
  return 0;
}
#else
int Engine::Run() {
  const bool realClock = !options_.manualClock;
  while (!quit_) {
    double frameStart = NowSeconds();
    RunFrame();
    // The manual clock runs frames back to back, without sleeping.
    if (quit_ || !realClock) continue;
    // Pace to the target frame rate; when nothing needs a frame, sleep until input or a wake-up.
    double frameTime = 1.0 / options_.targetFrameRate;
    double remaining = frameStart + frameTime - NowSeconds();
    double idle = SecondsUntilNeeded();
    // At 60 frames a second, an idle time of 3 s sleeps 0.5 s and then runs a frame, while 0.01 s
    // is below the 16.7 ms frame time and gets normal pacing: after 5 ms of work, about 11.7 ms of
    // sleep.
    if (idle > frameTime) {
      double wait = std::min(idle, kMaxIdleSleep);
      if (device_ && device_->Kind() == DeviceKind::Window) {
        if (!device_->PollEvents(Input::Instance(), wait)) Input::Instance().PushAppEvent(AppEvent::Quit);
      } else std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    } else if (remaining > 0) {
      std::this_thread::sleep_for(std::chrono::duration<double>(remaining));
    }
  }
  return 0;
}

#endif

}  // namespace engine
