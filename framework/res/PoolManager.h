#pragma once
// PoolManager: the object pools. Keeps inactive copies of often-made scene objects (blocks,
// crush effects, score pop-ups, reward icons) for reuse and destroys those left idle too long.
//
// Index: taking · giving back · idle sweep · state
//
// Taking, CreateObject(template, active, parent, poolName):
//   1. no template: null;
//   2-4. the first idle object of the template's pool that still exists, is inactive and was
//        given back more than 0.1 s of game time ago is taken out of the pool; else the
//        template is cloned and the clone named after it;
//   5. a non-empty `poolName` is stored in the object;
//   6. no parent: the holder "PoolTemp" (the active object of that name, found anywhere, else
//      a new root), or its child named after the template's poolName when that is set;
//   7. the object moves under the parent keeping its world position and is set active or
//      inactive as `active` says.
//   By name: the template is the catalogue's PoolObject template of that name, loaded once; with
//   no such template an empty object of that name with a PoolObject stands in (kept inert for
//   the run beside the catalogue's templates, so it outlives the scene it was made in).
// Giving back, Recycle(obj): notes the game time, deactivates it, parks it under the manager's
//   object (or its child named after obj's poolName) keeping its world position, and files it
//   in the pool of its name (once) when that pool exists.
// Idle sweep: every 10 s of game time (none while the time scale is 0) every pooled object is
//   looked at: one that is inactive and idle for more than 120 s, or, with autoDestroy, more
//   than its destroyInterval, is taken out and destroyed.
// State: the manager is kept across scene loads and so are idle objects; objects in use die with
//   their parent's scene ("PoolTemp" included). A pooled object destroyed by anyone leaves its
//   pool at once.
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/AutoSingleton.h"
#include "framework/core/TypeName.h"
#include "framework/res/PoolObject.h"

namespace NimboFramework {

class PoolManager : public AutoSingleton<PoolManager> {
 public:
  static constexpr const char* kPoolTempName = "PoolTemp";
  static constexpr double kReuseAfter = 0.1;       // seconds of game time since its recycling
  static constexpr float kSweepInterval = 10;      // seconds of game time
  static constexpr double kMaxIdle = 120;          // seconds

  // ---- taking ----
  engine::SceneObject* CreateObject(PoolObject* original, bool active = true,
                                    engine::SceneObject* parent = nullptr, const std::string& poolName = {});
  engine::SceneObject* CreateObject(const std::string& objName, bool active = true,
                                    engine::SceneObject* parent = nullptr, const std::string& poolName = {});
  template <class T>
  T* CreateObject(const std::string& objName, bool active = true, engine::SceneObject* parent = nullptr,
                  const std::string& poolName = {}) {
    engine::SceneObject* object = CreateObject(objName, active, parent, poolName);
    return object != nullptr ? object->GetComponent<T>() : nullptr;
  }
  template <class T>
  T* CreateObject(const char* objName, bool active = true, engine::SceneObject* parent = nullptr,
                  const std::string& poolName = {}) {
    return CreateObject<T>(std::string(objName), active, parent, poolName);
  }
  template <class T>
  T* CreateObject(bool active = true, engine::SceneObject* parent = nullptr, const std::string& poolName = {}) {
    return CreateObject<T>(ShortTypeName<T>(), active, parent, poolName);
  }

  // ---- giving back ----
  void Recycle(PoolObject* obj);
  // Destroys every idle object of pool `n`; its template stays cached.
  void Clear(const std::string& n);
  // Whether `poolObject` is idle in its pool.
  bool Contains(const PoolObject* poolObject) const;
  // The holder "PoolTemp", found or made.
  engine::SceneObject* PoolTemp();

  // ---- figures (tests, dumps) ----
  size_t IdleCount(const std::string& n) const;
  bool HasPool(const std::string& n) const { return _pools.count(n) != 0; }

 protected:
  void OnAwake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  engine::Routine SweepLoop();
  void Sweep();
  PoolObject* Original(const std::string& objName);
  engine::SceneObject* CloneOriginal(PoolObject* original);
  PoolObject* TakeIdle(std::vector<PoolObject*>& pool);
  engine::SceneObject* ChildNamed(engine::SceneObject* parent, const std::string& name);
  engine::SceneObject* FindActiveNamed(engine::SceneObject* object, const std::string& name);
  void OnObjectDestroyed(engine::SceneObject* object);

  std::unordered_map<std::string, PoolObject*> _originals;
  std::unordered_map<std::string, std::vector<PoolObject*>> _pools;
  engine::SceneObject* _poolTemp = nullptr;
  std::unordered_set<const engine::SceneObject*> _watched;  // idle objects and cached templates
};

}  // namespace NimboFramework
