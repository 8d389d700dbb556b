/*
 * Fills a fresh ParticleSettings for one effect and returns it by value; fields left alone keep
 * the struct's defaults. The colour over life multiplies the start colour, so a white gradient
 * keeps the caller's colour and only its alpha fades the particle.
 */
#include "engine/effects/ParticlePresets.h"

namespace engine {

namespace {
Color Lighter(Color c, float f) { return {Lerp(c.r, 1, f), Lerp(c.g, 1, f), Lerp(c.b, 1, f), c.a}; }
}  // namespace

ParticleSettings ParticlePresets::Crush(Color color) {
  ParticleSettings s;
  s.duration = 0.1f;
  s.bursts = {{0, 30}};
  s.maxParticles = 40;
  s.startLifetime = {0.35f, 0.7f};
  s.startSpeed = {2, 5};
  s.startSize = {0.12f, 0.26f};
  s.startRotation = {0, 360};
  s.angularVelocity = {-360, 360};
  s.startColor = color;
  s.gravity = 9;
  s.damping = 1;
  s.shape = EmitShape::Circle;
  s.radius = 0.2f;
  // Alpha falls only from 60 % of life on; red, green and blue stay 1, so the chips fade without
  // darkening.
  s.colorOverLifetime = {{0, Color::White()}, {0.6f, Color::White()}, {1, Color(1, 1, 1, 0)}};
  s.sizeOverLifetime = {{0, 1}, {1, 0.3f}};
  s.trail.enabled = true;
  s.trail.lifetime = 0.12f;
  s.trail.width = 0.08f;
  s.trail.maxPoints = 6;
  return s;
}

ParticleSettings ParticlePresets::Bomb() {
  ParticleSettings s;
  s.duration = 0.15f;
  // The second burst must lie within the 0.15 s duration to fire; both together make 70 particles,
  // under the cap of 80.
  s.bursts = {{0, 50}, {0.08f, 20}};
  s.maxParticles = 80;
  s.startLifetime = {0.4f, 0.9f};
  s.startSpeed = {3, 8};
  s.startSize = {0.2f, 0.45f};
  s.startColor = Color::FromRgb(0xffc04a);
  s.gravity = 4;
  s.damping = 2;
  s.shape = EmitShape::Circle;
  s.radius = 0.5f;
  s.colorOverLifetime = {{0, Color::FromRgb(0xfff2c0)}, {0.4f, Color::FromRgb(0xff7a2a)}, {1, Color(0.4f, 0.1f, 0, 0)}};
  s.sizeOverLifetime = {{0, 0.6f}, {0.2f, 1}, {1, 0.4f}};
  s.trail.enabled = true;
  s.trail.lifetime = 0.1f;
  s.trail.width = 0.12f;
  return s;
}

ParticleSettings ParticlePresets::ColorChange(Color color) {
  ParticleSettings s;
  s.duration = 0.1f;
  s.bursts = {{0, 16}};
  s.startLifetime = {0.3f, 0.5f};
  s.startSpeed = {0.6f, 1.6f};
  s.startSize = {0.1f, 0.2f};
  s.startColor = Lighter(color, 0.3f);
  s.shape = EmitShape::Circle;
  s.radius = 0.35f;
  s.colorOverLifetime = ColorGradient::Fade(Color::White(), 1, 0);
  s.sizeOverLifetime = {{0, 0.5f}, {0.3f, 1}, {1, 0}};
  return s;
}

ParticleSettings ParticlePresets::ScoreTrail(Color color) {
  ParticleSettings s;
  s.duration = 1;
  s.looping = true;
  // At 40 per second and at most 0.4 s of life, about 16 particles live at once, well under the
  // cap.
  s.rateOverTime = 40;
  s.maxParticles = 60;
  s.startLifetime = {0.2f, 0.4f};
  s.startSpeed = {0, 0.4f};
  s.startSize = {0.15f, 0.3f};
  s.startColor = color;
  s.colorOverLifetime = ColorGradient::Fade(Color::White(), 1, 0);
  s.sizeOverLifetime = {{0, 1}, {1, 0.2f}};
  s.emitterTrail.enabled = true;
  s.emitterTrail.lifetime = 0.25f;
  s.emitterTrail.width = 0.18f;
  s.emitterTrail.maxPoints = 12;
  return s;
}

ParticleSettings ParticlePresets::Sparkle(Color color) {
  ParticleSettings s;
  s.duration = 0.2f;
  s.bursts = {{0, 24}};
  s.startLifetime = {0.4f, 0.8f};
  s.startSpeed = {1, 3};
  s.startSize = {0.08f, 0.18f};
  s.startColor = color;
  // Neither shape nor gravity is set, so the sparks leave one point in every direction and only
  // this damping changes their speed.
  s.damping = 3;
  s.colorOverLifetime = {{0, Color::White()}, {0.5f, Color::White()}, {1, Color(1, 1, 1, 0)}};
  return s;
}

}  // namespace engine
