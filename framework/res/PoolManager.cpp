#include "framework/res/PoolManager.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/SceneGraph.h"
#include "framework/res/ResManager.h"
#include "framework/res/TemplateHolder.h"

namespace NimboFramework {

// ---- lifecycle ----------------------------------------------------------------------------------

void PoolManager::OnAwake() {
  engine::SceneGraph::Instance().ObjectDestroyed.Add(this, &PoolManager::OnObjectDestroyed);
}

void PoolManager::OnEnable() { StartRoutine(SweepLoop()); }

void PoolManager::OnDestroy() {
  engine::SceneGraph::Instance().ObjectDestroyed.Remove(this, &PoolManager::OnObjectDestroyed);
}

// ---- taking -------------------------------------------------------------------------------------

engine::SceneObject* PoolManager::CreateObject(PoolObject* original, bool active, engine::SceneObject* parent,
                                               const std::string& poolName) {
  // 1. No template, no object.
  if (original == nullptr || original->Object() == nullptr || original->Object()->IsDestroyed()) return nullptr;
  // 2. The template's pool.
  const std::string& name = original->Object()->Name();
  std::vector<PoolObject*>& pool = _pools[name];
  // 3-4. An idle object given back long enough ago, else a new clone.
  PoolObject* taken = TakeIdle(pool);
  if (taken == nullptr) {
    engine::SceneObject* clone = CloneOriginal(original);
    if (clone == nullptr) return nullptr;
    taken = clone->GetComponent<PoolObject>();
    if (taken == nullptr) return nullptr;
  }
  engine::SceneObject* object = taken->Object();
  // 5. Its group.
  if (!poolName.empty()) taken->poolName = poolName;
  // 6. Parentless objects go under "PoolTemp", or its child named after the template's group.
  if (parent == nullptr) {
    parent = PoolTemp();
    if (!original->poolName.empty()) parent = ChildNamed(parent, original->poolName);
  }
  // 7. Placed keeping its world position, then (in)active as asked. A fresh clone is still held
  //    inert, so it is set first and wakes as it lands.
  if (object->Parent() == TemplateHolder::Object()) {
    object->SetActive(active);
    object->SetParent(parent, true);
  } else {
    object->SetParent(parent, true);
    object->SetActive(active);
  }
  return object;
}

engine::SceneObject* PoolManager::CreateObject(const std::string& objName, bool active, engine::SceneObject* parent,
                                               const std::string& poolName) {
  return CreateObject(Original(objName), active, parent, poolName);
}

PoolObject* PoolManager::Original(const std::string& objName) {
  if (auto it = _originals.find(objName); it != _originals.end()) return it->second;
  // 1. The catalogue's template, or 2. an empty stand-in of that name, kept inert for the run.
  PoolObject* original = ResManager::Instance()->Load<PoolObject>(objName);
  if (original == nullptr) {
    engine::SceneObject* standIn = engine::SceneObject::Create(objName, TemplateHolder::Object());
    original = standIn->AddComponent<PoolObject>();
  }
  _originals[objName] = original;
  _watched.insert(original->Object());
  return original;
}

PoolObject* PoolManager::TakeIdle(std::vector<PoolObject*>& pool) {
  const double now = engine::Time::time();
  for (auto it = pool.begin(); it != pool.end(); ++it) {
    PoolObject* candidate = *it;
    engine::SceneObject* object = candidate->Object();
    if (object->IsDestroyed() || object->ActiveSelf()) continue;
    if (now - candidate->destroyStartTime <= kReuseAfter) continue;
    pool.erase(it);
    _watched.erase(object);
    return candidate;
  }
  return nullptr;
}

engine::SceneObject* PoolManager::CloneOriginal(PoolObject* original) {
  engine::SceneObject* source = original->Object();
  engine::SceneObject* clone = nullptr;
  if (const ResTemplate* fromCatalogue = ResManager::Instance()->TemplateOfPrototype(source)) {
    // A catalogue template: its builder makes the copy.
    clone = fromCatalogue->BuildHeld(0);
    if (clone == nullptr) return nullptr;
  } else {
    // Any other template object: a bare copy of its placement and pool settings.
    clone = engine::SceneObject::Create(source->Name(), TemplateHolder::Object());
    clone->SetLayer(source->Layer());
    clone->SetLocalPosition(source->LocalPosition());
    clone->SetLocalScale(source->LocalScale());
    clone->SetLocalRotation(source->LocalRotation());
    clone->AddComponent<PoolObject>()->CopySettingsFrom(*original);
  }
  clone->SetName(source->Name());
  if (clone->GetComponent<PoolObject>() == nullptr) clone->AddComponent<PoolObject>();
  return clone;
}

engine::SceneObject* PoolManager::PoolTemp() {
  if (_poolTemp != nullptr && _poolTemp->ActiveInHierarchy()) return _poolTemp;
  // The active object of that name anywhere, else a new root (it dies with the scene).
  _poolTemp = nullptr;
  for (engine::SceneObject* root : engine::SceneGraph::Instance().Roots())
    if ((_poolTemp = FindActiveNamed(root, kPoolTempName)) != nullptr) break;
  if (_poolTemp == nullptr) _poolTemp = engine::SceneObject::Create(kPoolTempName);
  return _poolTemp;
}

engine::SceneObject* PoolManager::FindActiveNamed(engine::SceneObject* object, const std::string& name) {
  if (object->IsDestroyed() || !object->ActiveSelf()) return nullptr;
  if (object->Name() == name) return object;
  for (engine::SceneObject* child : object->Children())
    if (engine::SceneObject* found = FindActiveNamed(child, name)) return found;
  return nullptr;
}

engine::SceneObject* PoolManager::ChildNamed(engine::SceneObject* parent, const std::string& name) {
  if (engine::SceneObject* child = parent->FindChild(name)) return child;
  return engine::SceneObject::Create(name, parent);
}

// ---- giving back --------------------------------------------------------------------------------

void PoolManager::Recycle(PoolObject* obj) {
  // 1. Nothing, or something already going.
  if (obj == nullptr || obj->Object() == nullptr || obj->Object()->IsDestroyed()) return;
  engine::SceneObject* object = obj->Object();
  // 2. When it went idle.
  obj->destroyStartTime = engine::Time::time();
  // 3-4. Deactivated, then parked under the manager (or its group's child) keeping its world
  //      position; deactivating first spares it a wake-up when its old parent was inactive.
  object->SetActive(false);
  engine::SceneObject* park = Object();
  if (!obj->poolName.empty()) park = ChildNamed(park, obj->poolName);
  object->SetParent(park, true);
  // 5. Filed once, in the pool of its name when there is one.
  auto it = _pools.find(object->Name());
  if (it == _pools.end()) return;
  if (std::find(it->second.begin(), it->second.end(), obj) != it->second.end()) return;
  it->second.push_back(obj);
  _watched.insert(object);
}

void PoolManager::Clear(const std::string& n) {
  auto it = _pools.find(n);
  if (it == _pools.end()) return;
  for (PoolObject* idle : it->second) {
    _watched.erase(idle->Object());
    engine::SceneObject::Destroy(idle->Object());
  }
  it->second.clear();
}

bool PoolManager::Contains(const PoolObject* poolObject) const {
  if (poolObject == nullptr || poolObject->Object() == nullptr) return false;
  auto it = _pools.find(poolObject->Object()->Name());
  return it != _pools.end() && std::find(it->second.begin(), it->second.end(), poolObject) != it->second.end();
}

size_t PoolManager::IdleCount(const std::string& n) const {
  auto it = _pools.find(n);
  return it == _pools.end() ? 0 : it->second.size();
}

// ---- idle sweep ---------------------------------------------------------------------------------

engine::Routine PoolManager::SweepLoop() {
  for (;;) {
    // 1. Gather 10 s of game time (nothing gathers while the time scale is 0), 2. sweep.
    co_await engine::WaitForSeconds(kSweepInterval);
    Sweep();
  }
}

void PoolManager::Sweep() {
  const double now = engine::Time::time();
  for (auto& [name, pool] : _pools) {
    std::erase_if(pool, [&](PoolObject* idle) {
      engine::SceneObject* object = idle->Object();
      if (object->IsDestroyed()) {
        _watched.erase(object);
        return true;
      }
      if (object->ActiveSelf()) return false;
      const double idleFor = now - idle->destroyStartTime;
      if (idleFor <= kMaxIdle && !(idle->autoDestroy && idleFor > idle->destroyInterval)) return false;
      _watched.erase(object);
      engine::SceneObject::Destroy(object);
      return true;
    });
  }
}

// ---- objects destroyed by anyone ----------------------------------------------------------------

void PoolManager::OnObjectDestroyed(engine::SceneObject* object) {
  if (object == _poolTemp) _poolTemp = nullptr;
  if (_watched.erase(object) == 0) return;
  for (auto it = _originals.begin(); it != _originals.end();) {
    if (it->second->Object() == object) it = _originals.erase(it);
    else ++it;
  }
  for (auto& [name, pool] : _pools)
    std::erase_if(pool, [object](PoolObject* idle) { return idle->Object() == object; });
}

}  // namespace NimboFramework
