#include "engine/effects/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Redraw.h"
#include "engine/core/Time.h"
#include "engine/effects/ParticleDotTexture.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;
constexpr float kRadToDeg = 180.f / std::numbers::pi_v<float>;
constexpr float kMinDuration = 1e-4f;

float Pick(Random& random, FloatRange r) { return r.max > r.min ? random.Range(r.min, r.max) : r.min; }

Vec3 Rotate(Vec3 v, float degrees) {
  if (degrees == 0) return v;
  const float a = degrees * kDegToRad, c = std::cos(a), s = std::sin(a);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

}  // namespace

// ---- control ----

template <class Fn>
void ParticleSystem::ForEach(bool withChildren, Fn fn) {
  if (!withChildren || !Object()) {
    fn(*this);
    return;
  }
  std::vector<ParticleSystem*> all;  // this one first, then the active ones below
  Object()->GetComponentsInChildren<ParticleSystem>(all);
  if (all.empty() || all.front() != this) all.insert(all.begin(), this);
  for (ParticleSystem* ps : all) fn(*ps);
}

void ParticleSystem::Play(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& ps) { ps.PlaySelf(); });
}

void ParticleSystem::Restart(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& ps) {
    ps.StopSelf(true);
    ps.PlaySelf();
  });
}

void ParticleSystem::Stop(bool stopEmitting, bool withChildren) {
  ForEach(withChildren, [stopEmitting](ParticleSystem& ps) { ps.StopSelf(!stopEmitting); });
}

void ParticleSystem::StopEmittingAndClear(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& ps) { ps.StopSelf(true); });
}

void ParticleSystem::Clear(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& ps) { ps.ClearSelf(); });
}

void ParticleSystem::ClearTrails(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& ps) { ps.ClearTrailsSelf(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  if (AliveSelf() || !withChildren || !Object()) return AliveSelf();
  std::vector<ParticleSystem*> all;
  Object()->GetComponentsInChildren<ParticleSystem>(all);
  for (const ParticleSystem* ps : all)
    if (ps->AliveSelf()) return true;
  return false;
}

void ParticleSystem::PlaySelf() {
  if (emitting_) return;
  // 1. The clock starts again, with every burst still to come.
  emitting_ = true;
  time_ = 0;
  rateCarry_ = 0;
  burstFired_.assign(settings_.bursts.size(), false);
  // 2. This play's random draws: from the seed, and from the play count when plays vary.
  const uint64_t salt = settings_.varyEachPlay ? plays_ * 0x9E3779B97F4A7C15ull : 0;
  random_.Seed(settings_.seed + salt);
  ++plays_;
  // 3. Frames are needed from now until the last particle is gone.
  wasAlive_ = true;
  SetUpdateEnabled(true);
  Redraw::Mark();
}

void ParticleSystem::StopSelf(bool clear) {
  emitting_ = false;
  if (clear) ClearSelf();
  FinishIfDone();
}

void ParticleSystem::ClearSelf() {
  if (!particles_.empty() || !emitterTrail_.empty()) Redraw::Mark();
  particles_.clear();
  emitterTrail_.clear();
  FinishIfDone();
}

void ParticleSystem::ClearTrailsSelf() {
  for (ParticleState& p : particles_) p.trailCount = 0;
  emitterTrail_.clear();
  Redraw::Mark();
  FinishIfDone();
}


ParticleView ParticleSystem::Particle(size_t i) const {
  ParticleView v;
  if (i >= particles_.size()) return v;
  const auto& p = particles_[i];
  v.position = ToWorld(p.position);
  v.velocity = p.velocity;
  v.color = ColorOf(p);
  v.size = SizeOf(p);
  v.rotation = p.rotation;
  v.age = p.age;
  v.lifetime = p.lifetime;
  v.trailPoints = p.trailCount;
  return v;
}

// ---- simulation ----

void ParticleSystem::Simulate(float dt) {
  if (!(dt > 0)) dt = 0;  // also refuses NaN
  const bool drewSomething = !particles_.empty() || !emitterTrail_.empty();
  // 1. Particles age, move and leave trail positions; those past their lifetime go.
  AdvanceParticles(dt);
  // 2. While emitting, new particles of this step, each advanced by the rest of the step.
  if (emitting_) EmitDuring(dt);
  // 3. The emitter's own trail.
  AdvanceEmitterTrail(dt);
  // 4. Anything shown changed; once nothing is left, frames are no longer needed.
  if (drewSomething || AliveSelf()) Redraw::Mark();
  FinishIfDone();
}

void ParticleSystem::AdvanceParticles(float dt) {
  for (ParticleState& p : particles_) AdvanceOne(p, dt);
  std::erase_if(particles_, [](const ParticleState& p) { return p.age >= p.lifetime; });
}

Vec3 ParticleSystem::GravityStep() const { return {0, -settings_.gravity, 0}; }

void ParticleSystem::AdvanceOne(ParticleState& p, float dt) const {
  if (dt <= 0) return;
  const Vec3 g = GravityStep();
  p.position += p.velocity * dt + g * (0.5f * dt * dt);  // exact for a constant pull
  p.velocity += g * dt;
  if (settings_.damping > 0) p.velocity = p.velocity * std::max(0.f, 1 - settings_.damping * dt);
  p.rotation += p.angularVelocity * dt;
  p.age += dt;
  RecordTrail(p, dt);
}

int ParticleSystem::TrailCapacity(const TrailSettings& t) const { return std::clamp(t.maxPoints, 1, kMaxTrailPoints); }

void ParticleSystem::RecordTrail(ParticleState& p, float dt) const {
  const TrailSettings& t = settings_.trail;
  if (!t.enabled) return;
  // 1. Past positions age; the ones older than the trail's lifetime go (they are the last).
  for (int i = 0; i < p.trailCount; ++i) p.trail[i].age += dt;
  while (p.trailCount > 0 && p.trail[p.trailCount - 1].age > t.lifetime) --p.trailCount;
  // 2. The present position is kept once the particle moved far enough from the newest one.
  if (p.trailCount > 0 && Distance(p.trail[0].position, p.position) < t.minVertexDistance) return;
  const int keep = std::min(p.trailCount, TrailCapacity(t) - 1);
  std::move_backward(p.trail.begin(), p.trail.begin() + keep, p.trail.begin() + keep + 1);
  p.trail[0] = TrailPoint{p.position, 0};
  p.trailCount = keep + 1;
}

void ParticleSystem::EmitDuring(float dt) {
  const float duration = std::max(settings_.duration, kMinDuration);
  float left = dt;
  // Each pass covers the step up to the end of the loop; a looping effect wraps and goes on.
  for (int pass = 0; pass < 10000 && emitting_; ++pass) {
    const float start = time_;
    const float end = std::min(time_ + left, duration);
    const float after = left - (end - start);  // step time left once this part is done
    // 1. Bursts whose time the clock reaches now.
    for (size_t b = 0; b < settings_.bursts.size(); ++b) {
      const ParticleBurst& burst = settings_.bursts[b];
      if (burstFired_[b] || burst.time > end) continue;
      burstFired_[b] = true;
      const float at = std::max(burst.time, start);
      for (int k = 0; k < burst.count; ++k) Spawn(end - at + after);
    }
    // 2. The rate: the k-th particle owed comes (k - carry) / rate seconds after `start`.
    if (settings_.rateOverTime > 0) {
      const float rate = settings_.rateOverTime;
      int k = 1;
      for (float at = start + (k - rateCarry_) / rate; at <= end; at = start + (++k - rateCarry_) / rate)
        Spawn(end - at + after);
      rateCarry_ = std::clamp(rateCarry_ + rate * (end - start) - (k - 1), 0.f, 0.999999f);
    }
    // 3. The end of the loop: wrap or stop emitting.
    left = after;
    time_ = end;
    if (time_ < duration) break;
    if (!settings_.looping) {
      emitting_ = false;
      break;
    }
    time_ = 0;
    burstFired_.assign(settings_.bursts.size(), false);
    if (left <= 0) break;
  }
}

void ParticleSystem::Spawn(float advance) {
  if (static_cast<int>(particles_.size()) >= settings_.maxParticles) return;
  const ParticleSettings& s = settings_;
  // 1. Where it starts and which way it goes, in the emitter's own space.
  Vec3 offset;
  float angle = 0;  // radians from +x
  switch (s.shape) {
    case EmitShape::Point:
      angle = random_.Range(0.f, 2 * std::numbers::pi_v<float>);
      break;
    case EmitShape::Circle: {
      angle = random_.Range(0.f, 2 * std::numbers::pi_v<float>);
      const float r = s.radius * std::sqrt(random_.Value01());
      offset = {std::cos(angle) * r, std::sin(angle) * r, 0};
      break;
    }
    case EmitShape::Cone: {
      const float half = s.coneAngle * kDegToRad;
      angle = std::numbers::pi_v<float> / 2 + (half > 0 ? random_.Range(-half, half) : 0.f);
      offset = {s.radius > 0 ? random_.Range(-s.radius, s.radius) : 0.f, 0, 0};
      break;
    }
  }
  Vec3 direction{std::cos(angle), std::sin(angle), 0};
  // 2. Its start values.
  ParticleState p;
  p.velocity = direction * Pick(random_, s.startSpeed);
  p.lifetime = std::max(Pick(random_, s.startLifetime), kMinDuration);
  p.startSize = Pick(random_, s.startSize);
  p.rotation = Pick(random_, s.startRotation);
  p.angularVelocity = Pick(random_, s.angularVelocity);
  p.startColor = s.startColor;
  p.position = offset;
  // 3. A world-space particle leaves the emitter's transform behind at birth.
  if (s.space == SimulationSpace::World && Object()) {
    p.position = Object()->TransformPoint(offset);
    p.velocity = Rotate(p.velocity, Object()->Rotation());
  }
  if (s.trail.enabled) {
    p.trail[0] = TrailPoint{p.position, 0};
    p.trailCount = 1;
  }
  // 4. It has lived for the rest of the step already.
  AdvanceOne(p, advance);
  if (p.age < p.lifetime) particles_.push_back(p);
}

void ParticleSystem::AdvanceEmitterTrail(float dt) {
  const TrailSettings& t = settings_.emitterTrail;
  if (!t.enabled) {
    emitterTrail_.clear();
    return;
  }
  for (TrailPoint& p : emitterTrail_) p.age += dt;
  while (!emitterTrail_.empty() && emitterTrail_.back().age > t.lifetime) emitterTrail_.pop_back();
  if (!emitting_ || !Object()) return;
  const Vec3 here = Object()->Position();
  if (!emitterTrail_.empty() && Distance(emitterTrail_.front().position, here) < t.minVertexDistance) return;
  emitterTrail_.push_front(TrailPoint{here, 0});
  while (static_cast<int>(emitterTrail_.size()) > TrailCapacity(t)) emitterTrail_.pop_back();
}

void ParticleSystem::FinishIfDone() {
  if (AliveSelf()) return;
  SetUpdateEnabled(false);
  if (!wasAlive_) return;
  wasAlive_ = false;
  if (onFinished) onFinished();  // may recycle this very object
}

// ---- looks ----

Vec3 ParticleSystem::ToWorld(Vec3 p) const {
  if (settings_.space == SimulationSpace::World || !Object()) return p;
  return Object()->TransformPoint(p);
}

Color ParticleSystem::ColorOf(const ParticleState& p) const {
  const float life = Clamp01(p.age / p.lifetime);
  return settings_.colorOverLifetime.Empty() ? p.startColor
                                             : Multiply(p.startColor, settings_.colorOverLifetime.Evaluate(life));
}

float ParticleSystem::SizeOf(const ParticleState& p) const {
  return p.startSize * settings_.sizeOverLifetime.Evaluate(Clamp01(p.age / p.lifetime), 1);
}

// ---- engine side ----

void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  if (settings_.playOnAwake) PlaySelf();  // each child effect plays by its own setting
}

void ParticleSystem::OnDisable() {
  wasAlive_ = false;  // ended from outside (recycled, hidden): no onFinished in the middle of it
  StopSelf(true);
  Renderer::OnDisable();
}

void ParticleSystem::Update() { Simulate(settings_.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void ParticleSystem::DrawTrail(RenderDevice& device, TextureId dot, const Projection& proj, Vec3 head,
                               const TrailPoint* points, int count, const TrailSettings& t, Color color, float ppu) {
  const Color tint = Multiply(color, t.tint);
  const float lifetime = std::max(t.lifetime, kMinDuration);
  Vec3 prev = proj.Apply(head);
  float prevFade = 1;
  for (int i = 0; i < count; ++i) {
    const Vec3 cur = proj.Apply(points[i].position);
    const float fade = 1 - Clamp01(points[i].age / lifetime);
    const float dx = cur.x - prev.x, dy = cur.y - prev.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length >= 0.5f) {
      const float f = (prevFade + fade) / 2;
      const float width = t.width * ppu * (t.taper ? f : 1);
      Color c = tint;
      c.a *= f;
      const Rect dst{(prev.x + cur.x) / 2 - length / 2, (prev.y + cur.y) / 2 - width / 2, length, width};
      if (width >= 0.25f && c.a > 0)
        device.DrawTexture(dot, ParticleDotTexture::StripSource(), dst, std::atan2(dy, dx) * kRadToDeg, c, false);
    }
    prev = cur;
    prevFade = fade;
  }
}

void ParticleSystem::Draw(DrawContext& ctx) {
  if (particles_.empty() && emitterTrail_.empty()) return;
  const float ppu = ctx.camera ? ctx.camera->PixelsPerUnit() : 1.f;
  Projection proj;  // without a camera, world units are pixels
  if (ctx.camera) {
    proj.origin = ctx.camera->WorldToScreenPoint({0, 0, 0});
    const Vec3 unit = ctx.camera->WorldToScreenPoint({1, 1, 1});
    proj.sx = unit.x - proj.origin.x;
    proj.sy = unit.y - proj.origin.y;
  }
  const float scale = Object() ? std::abs(Object()->LossyScale().x) : 1.f;
  const Vec2i screen = ctx.device.Size();
  const Texture dot = ParticleDotTexture::Get(ctx.device);
  // 1. The emitter's trail, under its particles.
  if (!emitterTrail_.empty()) {
    std::array<TrailPoint, kMaxTrailPoints> pts;
    const int n = std::min<int>(emitterTrail_.size(), kMaxTrailPoints);
    std::copy_n(emitterTrail_.begin(), n, pts.begin());
    const Vec3 head = emitting_ && Object() ? Object()->Position() : pts[0].position;
    DrawTrail(ctx.device, dot.id, proj, head, pts.data(), n, settings_.emitterTrail, settings_.startColor, ppu * scale);
  }
  // 2. Each particle in birth order: its trail, then itself.
  std::array<TrailPoint, kMaxTrailPoints> pts;
  for (const ParticleState& p : particles_) {
    const Color c = ColorOf(p);
    if (c.a <= 0) continue;
    const Vec3 world = ToWorld(p.position);
    if (settings_.trail.enabled && p.trailCount > 0) {
      for (int i = 0; i < p.trailCount; ++i) pts[i] = TrailPoint{ToWorld(p.trail[i].position), p.trail[i].age};
      DrawTrail(ctx.device, dot.id, proj, world, pts.data(), p.trailCount, settings_.trail, c, ppu * scale);
    }
    const float px = SizeOf(p) * scale * ppu;
    if (px < 0.5f) continue;
    const Vec3 s = proj.Apply(world);
    const Rect dst{s.x - px / 2, s.y - px / 2, px, px};
    if (dst.x > screen.x || dst.y > screen.y || dst.x + px < 0 || dst.y + px < 0) continue;
    TextureId id = dot.id;
    if (!settings_.sprite.empty()) {
      const int side = static_cast<int>(std::ceil(px));
      id = TextureCache::Instance().Svg(ctx.device, settings_.sprite, side, side).id;
    }
    ctx.device.DrawTexture(id, Rect{}, dst, p.rotation, c, false);
  }
}

}  // namespace engine
