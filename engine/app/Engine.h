#pragma once
// Engine: the frame loop.
//
// One frame: read input -> Start and Update of components -> hooks (AfterUpdate) -> resume
// routines -> hooks (AfterRoutines: tweens, animations, particles) -> hooks (Network) -> late
// updates -> destroy what was marked -> scene loads -> render, only when something changed.
//
// Clocks: the real clock paces frames to the target frame rate and, when nothing moves, sleeps
// until the next input or the next timed wake-up; the manual clock advances a fixed step per
// frame (tests, headless runs) and never sleeps.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderDevice.h"

namespace engine {

enum class FramePhase { Input, AfterUpdate, AfterRoutines, Network, BeforeRender, AfterRender };

struct EngineOptions {
  DeviceKind device = DeviceKind::Window;
  bool manualClock = false;
  double fixedStep = 1.0 / 60.0;  // manual clock step, seconds
  int targetFrameRate = 60;
  Vec2i windowSize{720, 1280};
  // Headless runs: a frame that changed something is not drawn until pixels are asked for
  // (DrawNow, before a screenshot); the redraw is remembered until then.
  bool drawOnDemand = false;
  std::string title = "Nimbo Blocks";
};

class Engine {
 public:
  static Engine& Instance();

  bool Init(const EngineOptions& options, std::string& error);
  void Shutdown();
  bool Initialised() const { return device_ != nullptr; }

  void RunFrame();
  int Run();  // frames until quit; returns the exit code

  // ---- application state ----
  void RequestQuit();            // pause notifications, then quit notifications, then the loop ends
  bool QuitRequested() const { return quit_; }
  void SetPaused(bool paused);   // sends OnApplicationPause to every active component
  bool Paused() const { return paused_; }
  void SetTargetFrameRate(int fps) { options_.targetFrameRate = fps > 0 ? fps : 60; }
  int TargetFrameRate() const { return options_.targetFrameRate; }
  void SetKeepScreenAwake(bool on);
  bool KeepScreenAwake() const { return keepAwake_; }
  bool ManualClock() const { return options_.manualClock; }
  double FixedStep() const { return options_.fixedStep; }

  // ---- subsystems ----
  RenderDevice* Device() { return device_.get(); }
  using Hook = std::function<void()>;
  int AddHook(FramePhase phase, Hook hook);
  void RemoveHook(int id);
  // Seconds until the subsystem needs a frame (0: the next one; a large number: none).
  using IdleQuery = std::function<double()>;
  int AddIdleQuery(IdleQuery q);
  void RemoveIdleQuery(int id);

  // Draws the pending frame now (draw on demand); true when the device holds a current frame.
  bool DrawNow();

  // ---- figures ----
  uint64_t FramesDrawn() const { return framesDrawn_; }
  // Frames that changed what is on screen (drawn, or remembered when drawing on demand).
  uint64_t RedrawsRequested() const { return redrawsRequested_; }
  // True when the frame just run left work for the next one (the real clock would not sleep).
  bool NextFrameNeeded() const { return SecondsUntilNeeded() <= options_.fixedStep; }
  // Why the next frame is needed ("redraw", "input", "update Path/Of/Object", ...), or "".
  std::string NextFrameReason() const;
  bool LastFrameDrawn() const { return lastDrawn_; }
  void ForceRedraw();
  double SecondsUntilNeeded() const;  // 0 when the next frame has work

 private:
  Engine() = default;
  void RunHooks(FramePhase phase);
  void HandleAppEvents();
  void Draw();

  struct HookEntry {
    int id;
    FramePhase phase;
    Hook fn;
  };
  EngineOptions options_;
  std::unique_ptr<RenderDevice> device_;
  std::vector<HookEntry> hooks_;
  std::vector<std::pair<int, IdleQuery>> idle_;
  int nextHook_ = 1;
  bool quit_ = false, paused_ = false, keepAwake_ = false, lastDrawn_ = false;
  bool drawPending_ = false;  // draw on demand: a change not drawn yet
  uint64_t framesDrawn_ = 0, redrawsRequested_ = 0;
  double lastRealTime_ = -1;
};

}  // namespace engine
