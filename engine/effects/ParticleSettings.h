#pragma once
// ParticleSettings: everything that describes one particle effect, as plain data. A
// ParticleSystem copies it; ParticlePresets holds the game's effects written in this form.
//
// Index: ranges · emission · shape · look · trails · the settings
// Units: world units, seconds, degrees. Fractions of a life run 0..1.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/effects/ColorGradient.h"
#include "engine/effects/FloatCurve.h"

namespace engine {

// ---- ranges ----
// A value picked uniformly in [min, max] for each particle as it is born.
struct FloatRange {
  float min = 0, max = 0;
  constexpr FloatRange() = default;
  constexpr FloatRange(float v) : min(v), max(v) {}  // implicit: a constant reads as a plain number
  constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

// ---- emission ----
// `count` particles at once when the effect's clock reaches `time` (each loop again).
struct ParticleBurst {
  float time = 0;
  int count = 1;
};

// ---- shape ----
enum class EmitShape {
  Point,   // from the emitter's position, in every direction
  Circle,  // from anywhere in a disc of `radius`, outwards from its centre
  Cone,    // from a base line of width 2 x `radius`, within `coneAngle` of the emitter's up (+y)
};

// World: particles stay where they were born when the emitter moves. Local: they move with it
// (gravity then pulls along the emitter's own -y).
enum class SimulationSpace { Local, World };

// ---- trails ----
// A trail is a few past positions drawn as segments that thin and fade with their age.
struct TrailSettings {
  bool enabled = false;
  float lifetime = 0.15f;         // seconds a past position stays
  float width = 0.1f;             // world units at the head
  float minVertexDistance = 0.02f;  // a position is kept once the head moved this far
  int maxPoints = 6;              // at most kMaxTrailPoints
  bool taper = true;              // thin to nothing at the tail
  Color tint = Color::White();    // multiplies the particle's (or the emitter trail's) colour
};
inline constexpr int kMaxTrailPoints = 16;

// ---- the settings ----
struct ParticleSettings {
  // clock
  float duration = 1;  // seconds of emission per loop
  bool looping = false;
  bool playOnAwake = true;       // plays on every activation
  bool useUnscaledTime = false;  // real time instead of game time

  // birth
  FloatRange startLifetime{1};
  FloatRange startSpeed{2};
  FloatRange startSize{0.2f};
  FloatRange startRotation{0};
  FloatRange angularVelocity{0};  // degrees per second
  Color startColor = Color::White();

  // motion
  float gravity = 0;  // world units per second², pulling down
  float damping = 0;  // fraction of the speed lost per second

  // emission
  float rateOverTime = 0;  // particles per second while emitting
  std::vector<ParticleBurst> bursts;
  int maxParticles = 100;

  // shape
  EmitShape shape = EmitShape::Point;
  float radius = 0;       // Circle: the disc's radius; Cone: half the base line
  float coneAngle = 25;   // Cone: half-angle, degrees
  SimulationSpace space = SimulationSpace::World;

  // look
  ColorGradient colorOverLifetime;  // multiplies startColor; empty: unchanged
  FloatCurve sizeOverLifetime;      // multiplies the start size; empty: unchanged
  std::string sprite;               // SVG under assets/; empty: a soft round dot

  // trails
  TrailSettings trail;         // one per particle
  TrailSettings emitterTrail;  // one behind the emitter itself (a particle that flies somewhere)

  // randomness: each Play draws from `seed` (and, with `varyEachPlay`, from how many plays came
  // before), so an effect is reproducible without touching the program's own random source.
  uint64_t seed = 1;
  bool varyEachPlay = true;
};

}  // namespace engine
