#pragma once
// TweenManager: runs every tween, once per frame, and answers "stop every tween on this".
//
// Index: installation · frame · by target · objects going away · figures
//
// Frame rules:
//  - AdvanceFrame runs after the routines of each frame (Install registers it with the frame
//    loop). Each top-level tween steps by the frame's game delta, or by the real delta when it
//    was made with SetUpdate(true): a real-time tween runs on while the time scale is 0.
//  - In the frame loop a tween makes its first step in the frame after the one it was made in
//    (made in an Update, a routine or a tween callback of frame N: first step in frame N + 1's
//    pass), so a 0.3 s tween made at game time T ends on the frame where the time reaches
//    T + 0.3. Between frames (a test, the automation driver) it steps in the next frame.
//  - Advance(game, real) is the same pass driven by hand (tests): every tween made before the
//    call steps in it; one made during it (in a callback) waits for the next call.
//  - A tween reads its start values when it starts playing: at its first step after its delay.
//  - Every value it changes goes through the owner's setter (SceneObject::SetLocalPosition,
//    ColorTarget::SetColor, ...), which marks the redraw.
// Targets: each tween has a target (by default the object or component it animates). KillAll
// and RewindAll act on every top-level tween that has the target, or that holds a nested tween
// with it: a sequence with one step on the object counts as a tween on the object.
// Destroyed objects: the manager listens to SceneGraph::ObjectDestroyed and ends, without
// callbacks, every tween that has the object as target or link (transform tweens are linked to
// their object; colour tweens to their component's object). The event comes before the memory
// goes, so no tween touches a freed object. Plain value tweens (DOValue) that write into an
// object's memory should be linked to it with SetLink.
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace engine {

class ColorTarget;
class SceneObject;
class Tween;

class TweenManager {
 public:
  static TweenManager& Instance();

  // ---- installation ----
  // Registers the per-frame advance (FramePhase::AfterRoutines) and an idle query (0 while any
  // tween plays) with the Engine. Call once after Engine::Init, and again after a Shutdown;
  // calling it twice replaces the earlier registration.
  static void Install();
  static void Uninstall();

  // ---- frame ----
  void Advance(float gameDelta, float realDelta);
  void AdvanceFrame();  // the frame loop's pass: Time's deltas, tweens of this frame held back
  void Add(std::shared_ptr<Tween> tween);  // the factories register what they make

  // ---- by target (pointers to colour targets convert to the ColorTarget overloads) ----
  int KillAll(const void* target, bool complete = false);  // returns how many were ended
  int KillAll(const ColorTarget* target, bool complete = false);
  int RewindAll(const void* target);  // back to the start values, paused
  int RewindAll(const ColorTarget* target);
  bool IsTweening(const void* target) const;
  bool IsTweening(const ColorTarget* target) const;
  // Ends every shake of this object, putting it back where the shake started.
  void StopShakes(const SceneObject* object);
  // Ends every tween at once, without callbacks (tests, shutting down).
  void Clear();

  // ---- objects going away ----
  void OnObjectDestroyed(SceneObject* object);

  // ---- figures ----
  size_t ActiveCount() const;  // top-level tweens not yet ended (paused ones included)
  bool AnyPlaying() const;
  uint32_t NextSeed() { return seeds_(); }  // for shakes made without a seed

  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

 private:
  TweenManager();
  ~TweenManager();
  std::vector<std::shared_ptr<Tween>> WithTarget(const void* target) const;
  void Run(float gameDelta, float realDelta, bool holdThisFrame);

  std::vector<std::shared_ptr<Tween>> active_;   // stepped by Advance
  std::vector<std::shared_ptr<Tween>> pending_;  // made since the last Advance began
  std::vector<uint64_t> pendingFrame_;           // Time::frameCount() when each was made
  bool advancing_ = false;
  std::mt19937 seeds_{0x5eed};
  int hookId_ = 0, idleId_ = 0;
};

}  // namespace engine
