/*
 * Both overloads end in PoolObject::Recycle, which passes the object on to the pool manager.
 */
#include "framework/res/PoolMgrExternal.h"

#include "engine/scene/SceneObject.h"
#include "framework/res/PoolObject.h"

namespace NimboFramework {

void PoolMgrExternal::Recycle(engine::Component* component) {
  if (component != nullptr) Recycle(component->Object());
}

void PoolMgrExternal::Recycle(engine::SceneObject* sceneObject) {
  if (sceneObject == nullptr || sceneObject->IsDestroyed()) return;
  PoolObject* poolObject = sceneObject->GetComponent<PoolObject>();
  // The added component has default settings; its empty poolName parks the object directly under
  // the manager.
  if (poolObject == nullptr) poolObject = sceneObject->AddComponent<PoolObject>();
  poolObject->Recycle();
}

}  // namespace NimboFramework
