#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/app/Engine.h"
#include "engine/core/ColorTarget.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneGraph.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/ShakeTween.h"
#include "engine/tween/Tween.h"

namespace engine {

namespace {
constexpr double kNothingToDo = 1e9;  // idle answer when no tween plays
}

TweenManager& TweenManager::Instance() {
  static TweenManager m;
  return m;
}

TweenManager::TweenManager() {
  // The scene graph is made first, so it outlives this listener.
  SceneGraph::Instance().ObjectDestroyed.Add([this](SceneObject* o) { OnObjectDestroyed(o); }, this);
}

TweenManager::~TweenManager() { SceneGraph::Instance().ObjectDestroyed.Remove(this); }

// ---- installation --------------------------------------------------------------------------

void TweenManager::Install() {
  Uninstall();
  auto& m = Instance();
  auto& engine = Engine::Instance();
  m.hookId_ = engine.AddHook(FramePhase::AfterRoutines, [&m] { m.AdvanceFrame(); });
  m.idleId_ = engine.AddIdleQuery([&m] { return m.AnyPlaying() ? 0.0 : kNothingToDo; });
}

void TweenManager::Uninstall() {
  auto& m = Instance();
  auto& engine = Engine::Instance();
  if (m.hookId_) engine.RemoveHook(m.hookId_);
  if (m.idleId_) engine.RemoveIdleQuery(m.idleId_);
  m.hookId_ = m.idleId_ = 0;
}

// ---- frame ---------------------------------------------------------------------------------

void TweenManager::Add(std::shared_ptr<Tween> tween) {
  if (!tween) return;
  pending_.push_back(std::move(tween));
  pendingFrame_.push_back(Time::frameCount());
}

void TweenManager::Advance(float gameDelta, float realDelta) { Run(gameDelta, realDelta, false); }

void TweenManager::AdvanceFrame() { Run(Time::deltaTime(), Time::unscaledDeltaTime(), true); }

void TweenManager::Run(float gameDelta, float realDelta, bool holdThisFrame) {
  if (advancing_) return;  // called again from a callback: the running advance covers it
  advancing_ = true;
  // 1. Tweens made since the last advance join the ones that run (in the frame loop, only
  //    those made before this frame).
  size_t kept = 0;
  for (size_t i = 0; i < pending_.size(); ++i) {
    if (holdThisFrame && pendingFrame_[i] == Time::frameCount()) {
      if (kept != i) {
        pending_[kept] = std::move(pending_[i]);
        pendingFrame_[kept] = pendingFrame_[i];
      }
      ++kept;
    } else {
      active_.push_back(std::move(pending_[i]));
    }
  }
  pending_.resize(kept);
  pendingFrame_.resize(kept);
  // 2. Step each one that plays. Callbacks may make tweens (they go to pending_, so active_
  //    stays put) and may end any tween (flags only; swept below).
  const size_t count = active_.size();
  for (size_t i = 0; i < count; ++i) {
    Tween& t = *active_[i];
    if (!t.IsPlaying() || t.IsNested()) continue;
    t.Step(t.RealTime() ? realDelta : gameDelta);
  }
  // 3. Drop what ended, and what a sequence took over.
  std::erase_if(active_, [](const std::shared_ptr<Tween>& t) { return !t->IsActive() || t->IsNested(); });
  advancing_ = false;
}

// ---- by target -----------------------------------------------------------------------------

std::vector<std::shared_ptr<Tween>> TweenManager::WithTarget(const void* target) const {
  // Collected first: completing or rewinding runs callbacks and setters that may make tweens.
  std::vector<std::shared_ptr<Tween>> found;
  for (auto* list : {&active_, &pending_})
    for (auto& t : *list)
      if (t->IsActive() && !t->IsNested() && t->HasTarget(target)) found.push_back(t);
  return found;
}

int TweenManager::KillAll(const void* target, bool complete) {
  int n = 0;
  for (auto& t : WithTarget(target)) {
    if (!t->IsActive()) continue;  // ended by an earlier one's callback
    t->Kill(complete);
    ++n;
  }
  return n;
}

int TweenManager::KillAll(const ColorTarget* target, bool complete) {
  return KillAll(static_cast<const void*>(target), complete);
}

int TweenManager::RewindAll(const void* target) {
  int n = 0;
  for (auto& t : WithTarget(target)) {
    if (!t->IsActive()) continue;
    t->Rewind();
    ++n;
  }
  return n;
}

int TweenManager::RewindAll(const ColorTarget* target) { return RewindAll(static_cast<const void*>(target)); }

bool TweenManager::IsTweening(const void* target) const {
  for (auto* list : {&active_, &pending_})
    for (auto& t : *list)
      if (t->IsActive() && !t->IsNested() && t->HasTarget(target)) return true;
  return false;
}

bool TweenManager::IsTweening(const ColorTarget* target) const {
  return IsTweening(static_cast<const void*>(target));
}

void TweenManager::StopShakes(const SceneObject* object) {
  std::vector<std::shared_ptr<Tween>> shakes;
  for (auto* list : {&active_, &pending_})
    for (auto& t : *list) {
      auto* shake = dynamic_cast<ShakeTween*>(t.get());
      if (shake && shake->IsActive() && !shake->IsNested() && shake->Object() == object) shakes.push_back(t);
    }
  for (auto& t : shakes) {
    t->Rewind();  // back to the shake's centre
    t->Kill();
  }
}

void TweenManager::Clear() {
  for (auto* list : {&active_, &pending_})
    for (auto& t : *list) t->End();
  if (!advancing_) {
    active_.clear();
    pending_.clear();
    pendingFrame_.clear();
  }
}

// ---- objects going away --------------------------------------------------------------------

void TweenManager::OnObjectDestroyed(SceneObject* object) {
  // End runs no callbacks, so the lists cannot change under this loop.
  for (auto* list : {&active_, &pending_})
    for (auto& t : *list)
      if (t->IsActive() && !t->IsNested() && t->UsesObject(object)) t->End();
}

// ---- figures -------------------------------------------------------------------------------

size_t TweenManager::ActiveCount() const {
  size_t n = 0;
  for (auto* list : {&active_, &pending_})
    for (auto& t : *list)
      if (t->IsActive() && !t->IsNested()) ++n;
  return n;
}

bool TweenManager::AnyPlaying() const {
  for (auto* list : {&active_, &pending_})
    for (auto& t : *list)
      if (t->IsPlaying() && !t->IsNested()) return true;
  return false;
}

}  // namespace engine
