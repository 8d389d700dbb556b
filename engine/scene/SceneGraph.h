#pragma once
// SceneGraph: owns every scene object, runs the component passes of a frame, and loads scenes.
//
// Scenes are builder functions registered under a build index and a name. Loading replaces
// every root object that is not kept across loads, runs the builder, then raises SceneLoaded.
// A background load reports progress over a few frames and holds activation while
// `allowSceneActivation` is false (progress stops at 0.9, as engines usually report it).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class SceneObject;
class Component;

struct SceneInfo {
  int buildIndex = -1;
  std::string name;
  bool IsValid() const { return buildIndex >= 0; }
};

class AsyncSceneLoad {
 public:
  bool allowSceneActivation = true;
  float Progress() const { return progress_; }
  bool IsDone() const { return done_; }

 private:
  friend class SceneGraph;
  SceneInfo target_;
  float progress_ = 0;
  bool done_ = false;
  int framesLeft_ = 0;
};

class SceneGraph {
 public:
  static SceneGraph& Instance();

  // ---- objects ----
  const std::vector<SceneObject*>& Roots() const { return roots_; }
  size_t ObjectCount() const { return objects_.size(); }

  // ---- frame passes (called by the frame loop) ----
  void RunStarts();   // Start of components enabled since the last pass
  void RunUpdates();  // Start, then Update of every enabled component that wants it (creation order)
  void RunLateUpdates();
  void FlushDestroyed();
  void SendApplicationPause(bool paused);
  void SendApplicationQuit();
  bool AnyUpdateWanted() const;
  // What AnyUpdateWanted found first ("update Path/Of/Object", "start", "destroy", "load"), or "".
  std::string UpdateWanter() const;

  // ---- scenes ----
  void RegisterScene(int buildIndex, std::string name, std::function<void()> builder);
  void LoadScene(int buildIndex);  // at the end of this frame
  void LoadScene(const std::string& name);
  std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(int buildIndex);
  std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(const std::string& name);
  void LoadSceneNow(int buildIndex);  // replaces at once (start-up, tests)
  SceneInfo ActiveScene() const { return active_; }
  SceneInfo FindScene(const std::string& name) const;
  SceneInfo FindScene(int buildIndex) const;
  Event<SceneInfo> SceneLoaded;
  // Raised for each object as it is destroyed (after its OnDestroy hooks, before its memory
  // goes at the end of the frame), so that tweens and caches can forget it.
  Event<SceneObject*> ObjectDestroyed;
  void AdvanceLoads();  // called once per frame by the frame loop

  // Destroys every object and forgets every scene (tests).
  void Reset();

 private:
  friend class SceneObject;
  friend class Component;
  SceneGraph() = default;
  SceneObject* NewObject();
  void Unlink(SceneObject* o);
  void DestroyNow(SceneObject* o);
  void ReplaceScene(const SceneInfo& s);
  void ComponentEnabled(Component* c);
  template <class Want, class Fn>
  void ForEachComponent(Want want, Fn fn);
  template <class Fn>
  void ForEachUpdating(Fn fn);

  struct Scene {
    SceneInfo info;
    std::function<void()> builder;
  };
  std::vector<std::unique_ptr<SceneObject>> objects_;  // creation order; null once destroyed
  std::vector<std::unique_ptr<SceneObject>> graveyard_;  // freed at the end of the frame
  std::vector<SceneObject*> roots_;
  // The live objects with a component that asked for updates, by id (creation order); an object
  // leaves when none of its components asks any more or when it is destroyed. The update passes
  // and the loop's "is a frame needed" look only here, not at every object.
  std::map<uint64_t, SceneObject*> updating_;
  bool StartWanted() const;
  std::vector<Component*> pendingStart_;
  std::vector<SceneObject*> pendingDestroy_;
  std::vector<Scene> scenes_;
  SceneInfo active_;
  SceneInfo pendingLoad_;
  std::vector<std::shared_ptr<AsyncSceneLoad>> loads_;
  uint64_t nextId_ = 1;
};

}  // namespace engine
