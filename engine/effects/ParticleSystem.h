#pragma once
// ParticleSystem: a simple particle effect drawn in the world through the camera.
//
// Index: control · state · settings · figures for tests · engine side
//
// Clock: the effect's own clock runs from 0 to `duration` while it emits (bursts fire when it
// passes their time, the rate spreads particles evenly), then wraps when looping or stops
// emitting. Live particles always finish their lifetime. Each particle and each emission is
// advanced by exactly its share of a step, so results do not depend on the frame rate (gravity
// is integrated exactly: a particle released at rest falls ½ g t²).
// Frames: Update runs only while the effect is alive; it advances on game time (or real time
// with `useUnscaledTime`). Deactivating the object stops and clears the effect; with
// `playOnAwake` every activation plays it again, which is how pooled effects are reused.
// Pooling: an effect is done when IsAlive() turns false; `onFinished` is then called once.
// Compound effects: an effect may have child effects on child objects; the controls and
// IsAlive act on the active ones below too unless `withChildren` is false (IsEmitting and the
// figures are the effect's own).
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/effects/ParticleSettings.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/util/Random.h"

namespace engine {

// One particle as seen from outside (tests, dumps). Position is in world space.
struct ParticleView {
  Vec3 position;
  Vec3 velocity;
  Color color;
  float size = 0;
  float rotation = 0;
  float age = 0;
  float lifetime = 0;
  int trailPoints = 0;
};

class ParticleSystem : public Renderer {
 public:
  ParticleSystem() = default;
  explicit ParticleSystem(ParticleSettings settings) : settings_(std::move(settings)) {}

  // ---- control ----
  // Starts emitting from the beginning of the clock; nothing happens while it is emitting
  // already. Particles still alive from before stay.
  void Play(bool withChildren = true);
  // Clears every particle, then plays from the beginning.
  void Restart(bool withChildren = true);
  // Stops emitting; live particles finish (`stopEmitting` false also clears them, as
  // StopEmittingAndClear does).
  void Stop(bool stopEmitting = true, bool withChildren = true);
  void StopEmittingAndClear(bool withChildren = true);
  void Clear(bool withChildren = true);        // removes every particle and trail, keeps emitting if it was
  void ClearTrails(bool withChildren = true);  // forgets every past position (particles' and the emitter's)

  // ---- state ----
  bool IsEmitting() const { return emitting_; }
  bool IsAlive(bool withChildren = true) const;  // emitting, or particles or trail positions left
  size_t ParticleCount() const { return particles_.size(); }
  float ClockTime() const { return time_; }  // seconds into the current loop
  // Called once each time this effect's own particles end, by themselves or by Stop/Clear
  // (not when its object is deactivated); it may recycle the effect's object.
  std::function<void()> onFinished;

  // ---- settings ----
  const ParticleSettings& Settings() const { return settings_; }
  ParticleSettings& MutableSettings() { return settings_; }  // takes effect for new particles
  void SetSettings(ParticleSettings settings) { settings_ = std::move(settings); }

  // ---- figures for tests ----
  ParticleView Particle(size_t i) const;
  size_t EmitterTrailPoints() const { return emitterTrail_.size(); }
  // Advances the effect by `dt` seconds (what Update does with the frame's time).
  void Simulate(float dt);

  // ---- engine side ----
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Draw(DrawContext& ctx) override;

 private:
  struct TrailPoint {
    Vec3 position;
    float age = 0;
  };
  struct ParticleState {
    Vec3 position;  // in the simulation space
    Vec3 velocity;
    Color startColor;
    float startSize = 0;
    float rotation = 0;
    float angularVelocity = 0;
    float age = 0;
    float lifetime = 1;
    int trailCount = 0;  // newest first in `trail`
    std::array<TrailPoint, kMaxTrailPoints> trail;
  };

  template <class Fn>
  void ForEach(bool withChildren, Fn fn);
  void PlaySelf();
  void StopSelf(bool clear);
  void ClearSelf();
  void ClearTrailsSelf();
  bool AliveSelf() const { return emitting_ || !particles_.empty() || !emitterTrail_.empty(); }
  void AdvanceParticles(float dt);
  void AdvanceOne(ParticleState& p, float dt) const;
  void EmitDuring(float dt);
  void Spawn(float advance);
  void RecordTrail(ParticleState& p, float dt) const;
  void AdvanceEmitterTrail(float dt);
  void FinishIfDone();
  Vec3 ToWorld(Vec3 p) const;
  Vec3 GravityStep() const;
  Color ColorOf(const ParticleState& p) const;
  float SizeOf(const ParticleState& p) const;
  int TrailCapacity(const TrailSettings& t) const;
  // World to screen pixels for one draw, read from the camera once (it is orthographic and
  // axis-aligned, so two projected points give the whole map).
  struct Projection {
    Vec3 origin;
    float sx = 1, sy = 1;
    Vec3 Apply(Vec3 w) const { return {origin.x + w.x * sx, origin.y + w.y * sy, origin.z + w.z}; }
  };
  void DrawTrail(RenderDevice& device, TextureId dot, const Projection& proj, Vec3 head, const TrailPoint* points, int count,
                 const TrailSettings& t, Color color, float ppu);

  ParticleSettings settings_;
  std::vector<ParticleState> particles_;
  std::deque<TrailPoint> emitterTrail_;  // world space, newest first
  std::vector<bool> burstFired_;
  Random random_{1};
  uint64_t plays_ = 0;
  float time_ = 0;
  float rateCarry_ = 0;  // fraction of a particle owed by the rate
  bool emitting_ = false;
  bool wasAlive_ = false;
};

}  // namespace engine
