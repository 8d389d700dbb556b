#include "engine/scene/SceneGraph.h"

#include <algorithm>

#include "engine/core/Redraw.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/util/Log.h"

namespace engine {

namespace {
constexpr int kAsyncLoadFrames = 4;  // frames a background load takes to reach 0.9

bool DestroyPending(const SceneObject* o) {
  for (; o; o = o->Parent())
    if (o->IsDestroyed()) return true;
  return false;
}
}

SceneGraph& SceneGraph::Instance() {
  static SceneGraph g;
  return g;
}

// ---- objects ----------------------------------------------------------------------------------

SceneObject* SceneGraph::NewObject() {
  auto o = std::unique_ptr<SceneObject>(new SceneObject());
  o->id_ = nextId_++;
  objects_.push_back(std::move(o));
  return objects_.back().get();
}

void SceneGraph::Unlink(SceneObject* o) {
  auto& list = o->parent_ ? o->parent_->children_ : roots_;
  list.erase(std::remove(list.begin(), list.end(), o), list.end());
  o->parent_ = nullptr;
  ++SceneObject::transformEpoch_;
}

void SceneGraph::DestroyNow(SceneObject* o) {
  // 1. Children first.
  auto children = o->children_;
  for (SceneObject* ch : children) DestroyNow(ch);
  // 2. Disable, stop routines, then OnDestroy on each component that woke.
  o->destroyRequested_ = true;
  for (auto& c : o->components_) {
    RoutineScheduler::Instance().StopAllOf(c.get());
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->OnDisable();
    }
  }
  for (auto& c : o->components_) {
    if (c->awoken_ && !c->destroyed_) c->OnDestroy();
    c->destroyed_ = true;
    RoutineScheduler::Instance().StopAllOf(c.get());
  }
  std::erase_if(pendingStart_, [o](Component* c) { return c->object_ == o; });
  std::erase(pendingDestroy_, o);
  updating_.erase(o->id_);
  ObjectDestroyed.Raise(o);
  // 3. Out of the tree; the memory goes at the end of the frame (a running hook may still use it).
  Unlink(o);
  for (auto& slot : objects_) {
    if (slot.get() == o) {
      graveyard_.push_back(std::move(slot));
      break;
    }
  }
  Redraw::Mark();
}

void SceneGraph::FlushDestroyed() {
  while (!pendingDestroy_.empty()) {
    SceneObject* o = pendingDestroy_.front();
    DestroyNow(o);  // removes itself from the pending list
  }
  std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& p) { return !p; });
  graveyard_.clear();
}

// ---- frame passes -----------------------------------------------------------------------------

void SceneGraph::ComponentEnabled(Component* c) {
  if (!c->started_ && std::find(pendingStart_.begin(), pendingStart_.end(), c) == pendingStart_.end())
    pendingStart_.push_back(c);
}

void SceneGraph::RunStarts() {
  // Components enabled by a Start run get their own Start in the same pass.
  while (!pendingStart_.empty()) {
    auto batch = std::move(pendingStart_);
    pendingStart_.clear();
    for (Component* c : batch) {
      if (c->started_ || c->destroyed_ || DestroyPending(c->object_) || !c->IsActiveAndEnabled()) {
        if (!c->started_ && !c->destroyed_ && !DestroyPending(c->object_))
          pendingStart_.push_back(c);  // waits for its activation
        continue;
      }
      c->started_ = true;
      c->Start();
    }
    if (std::all_of(pendingStart_.begin(), pendingStart_.end(),
                    [](Component* c) { return !c->IsActiveAndEnabled(); }))
      break;
  }
}

// Calls `fn` on every component of the live objects, in creation order, that `want` accepts;
// stops looking at an object once a call destroyed it.
template <class Want, class Fn>
void SceneGraph::ForEachComponent(Want want, Fn fn) {
  const size_t n = objects_.size();
  for (size_t i = 0; i < n; ++i) {
    SceneObject* o = objects_[i].get();
    if (!o || o->destroyRequested_) continue;
    for (size_t k = 0; k < o->components_.size(); ++k) {
      Component* c = o->components_[k].get();
      if (!c->destroyed_ && want(c)) fn(c);
      if (!objects_[i]) break;  // destroyed by the call
    }
  }
}

// Calls `fn` on every component that asks for updates, has started and is active, object by
// object in creation order, as ForEachComponent would, but visiting only the objects that asked.
// Objects made during the pass wait for the next one; an object whose components no longer ask
// leaves the list.
template <class Fn>
void SceneGraph::ForEachUpdating(Fn fn) {
  if (updating_.empty()) return;
  const uint64_t last = nextId_ - 1;
  uint64_t next = 0;
  for (;;) {
    auto it = updating_.lower_bound(next);
    if (it == updating_.end() || it->first > last) return;
    const uint64_t id = it->first;
    SceneObject* o = it->second;
    next = id + 1;
    if (o->destroyRequested_) continue;
    bool asks = false;
    for (size_t k = 0; k < o->components_.size(); ++k) {
      Component* c = o->components_[k].get();
      if (c->destroyed_ || !c->wantsUpdate_) continue;
      asks = true;
      if (c->started_ && c->IsActiveAndEnabled()) fn(c);
      if (o->destroyRequested_ && !updating_.contains(id)) break;  // destroyed by the call
    }
    if (!asks) updating_.erase(id);
  }
}

void SceneGraph::RunUpdates() {
  RunStarts();
  ForEachUpdating([](Component* c) { c->Update(); });
}

void SceneGraph::RunLateUpdates() {
  ForEachUpdating([](Component* c) { c->LateUpdate(); });
}

bool SceneGraph::StartWanted() const {
  // A component disabled before its Start waits for its activation; that needs no frame.
  return std::any_of(pendingStart_.begin(), pendingStart_.end(), [](Component* c) { return c->IsActiveAndEnabled(); });
}

std::string SceneGraph::UpdateWanter() const {
  if (StartWanted()) return "start";
  if (!pendingDestroy_.empty()) return "destroy";
  if (pendingLoad_.IsValid() || !loads_.empty()) return "load";
  for (auto& [id, o] : updating_) {
    if (o->destroyRequested_) continue;
    for (auto& c : o->components_)
      if (c->wantsUpdate_ && c->IsActiveAndEnabled()) return "update " + o->Path();
  }
  return "";
}

bool SceneGraph::AnyUpdateWanted() const {
  if (StartWanted() || !pendingDestroy_.empty() || pendingLoad_.IsValid() || !loads_.empty()) return true;
  for (auto& [id, o] : updating_) {
    if (o->destroyRequested_) continue;
    for (auto& c : o->components_)
      if (c->wantsUpdate_ && c->IsActiveAndEnabled()) return true;
  }
  return false;
}

void SceneGraph::SendApplicationPause(bool paused) {
  ForEachComponent([](Component* c) { return c->IsActiveAndEnabled(); },
                   [paused](Component* c) { c->OnApplicationPause(paused); });
}

void SceneGraph::SendApplicationQuit() {
  ForEachComponent([](Component* c) { return c->IsActiveAndEnabled(); },
                   [](Component* c) { c->OnApplicationQuit(); });
}

// ---- scenes -----------------------------------------------------------------------------------

void SceneGraph::RegisterScene(int buildIndex, std::string name, std::function<void()> builder) {
  std::erase_if(scenes_, [&](const Scene& s) { return s.info.buildIndex == buildIndex; });
  scenes_.push_back({{buildIndex, std::move(name)}, std::move(builder)});
}

SceneInfo SceneGraph::FindScene(const std::string& name) const {
  for (auto& s : scenes_)
    if (s.info.name == name) return s.info;
  return {};
}

SceneInfo SceneGraph::FindScene(int buildIndex) const {
  for (auto& s : scenes_)
    if (s.info.buildIndex == buildIndex) return s.info;
  return {};
}

void SceneGraph::LoadScene(int buildIndex) {
  SceneInfo s = FindScene(buildIndex);
  if (!s.IsValid()) {
    LogError("scene " + std::to_string(buildIndex) + " is not registered; register it with SceneGraph::RegisterScene");
    return;
  }
  pendingLoad_ = s;
}

void SceneGraph::LoadScene(const std::string& name) {
  SceneInfo s = FindScene(name);
  if (!s.IsValid()) {
    LogError("scene '" + name + "' is not registered; register it with SceneGraph::RegisterScene");
    return;
  }
  pendingLoad_ = s;
}

std::shared_ptr<AsyncSceneLoad> SceneGraph::LoadSceneAsync(int buildIndex) {
  auto load = std::make_shared<AsyncSceneLoad>();
  load->target_ = FindScene(buildIndex);
  if (!load->target_.IsValid()) {
    LogError("scene " + std::to_string(buildIndex) + " is not registered; register it with SceneGraph::RegisterScene");
    load->done_ = true;
    return load;
  }
  load->framesLeft_ = kAsyncLoadFrames;
  loads_.push_back(load);
  return load;
}

std::shared_ptr<AsyncSceneLoad> SceneGraph::LoadSceneAsync(const std::string& name) {
  SceneInfo s = FindScene(name);
  if (!s.IsValid()) {
    LogError("scene '" + name + "' is not registered; register it with SceneGraph::RegisterScene");
    auto load = std::make_shared<AsyncSceneLoad>();
    load->done_ = true;
    return load;
  }
  return LoadSceneAsync(s.buildIndex);
}

void SceneGraph::LoadSceneNow(int buildIndex) {
  SceneInfo s = FindScene(buildIndex);
  if (!s.IsValid()) {
    LogError("scene " + std::to_string(buildIndex) + " is not registered; register it with SceneGraph::RegisterScene");
    return;
  }
  ReplaceScene(s);
}

void SceneGraph::ReplaceScene(const SceneInfo& s) {
  // 1. Every root that is not kept goes.
  auto roots = roots_;
  for (SceneObject* r : roots)
    if (!r->keep_) DestroyNow(r);
  std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& p) { return !p; });
  // 2. The builder makes the new scene's objects.
  active_ = s;
  for (auto& sc : scenes_)
    if (sc.info.buildIndex == s.buildIndex && sc.builder) {
      auto builder = sc.builder;  // the builder may register scenes
      builder();
      break;
    }
  // 3. Tell whoever listens.
  SceneLoaded.Raise(s);
  Redraw::Mark();
}

void SceneGraph::AdvanceLoads() {
  if (pendingLoad_.IsValid()) {
    SceneInfo s = pendingLoad_;
    pendingLoad_ = {};
    ReplaceScene(s);
  }
  auto loads = loads_;
  for (auto& l : loads) {
    if (l->framesLeft_ > 0) {
      --l->framesLeft_;
      l->progress_ = 0.9f * static_cast<float>(kAsyncLoadFrames - l->framesLeft_) / kAsyncLoadFrames;
    }
    if (l->framesLeft_ == 0 && l->allowSceneActivation) {
      std::erase(loads_, l);
      ReplaceScene(l->target_);
      l->progress_ = 1;
      l->done_ = true;
    }
  }
}

void SceneGraph::Reset() {
  auto roots = roots_;
  for (SceneObject* r : roots) DestroyNow(r);
  objects_.clear();
  graveyard_.clear();
  updating_.clear();
  pendingStart_.clear();
  pendingDestroy_.clear();
  scenes_.clear();
  loads_.clear();
  active_ = {};
  pendingLoad_ = {};
  SceneLoaded.Clear();
}

}  // namespace engine
