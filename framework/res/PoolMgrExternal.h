#pragma once
// PoolMgrExternal: recycling shortcuts, handy as the completion step of a tween. Each recycles
// the PoolObject of the given object's scene object, adding one first when it has none; null
// does nothing.
namespace engine {
class Component;
class SceneObject;
}  // namespace engine

namespace NimboFramework {

class PoolMgrExternal {
 public:
  static void Recycle(engine::Component* component);
  static void Recycle(engine::SceneObject* sceneObject);
};

}  // namespace NimboFramework
