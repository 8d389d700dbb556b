#pragma once
// SceneObject: a node of the scene graph with a name, a transform, an active flag and components.
//
// Index: creation and destruction · hierarchy · activation · transform · components
//
// Order rules:
//  - Created active, an object's components get Awake then OnEnable as they are added.
//  - OnEnable/OnDisable follow the object's active state in the hierarchy (its own flag and all
//    its parents'); a component added to an inactive object gets Awake on its first activation.
//  - Start runs once, at the next Update pass, before the component's first Update.
//  - Destroy is deferred to the end of the frame; then OnDisable (if enabled) and OnDestroy run,
//    children first, and the object is gone.
//  - Deactivating an object stops every routine of its components and of its children's.
// Transform: local position, scale and rotation (degrees about z) relative to the parent;
// world values are computed on demand. World space is y-up.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

struct UiParts;

class SceneObject {
 public:
  // ---- creation and destruction ----
  static SceneObject* Create(std::string name, SceneObject* parent = nullptr, bool active = true);
  static void Destroy(SceneObject* object);         // at the end of the frame
  static void DestroyImmediate(SceneObject* object);
  // Finds an active object by path from a root, "Canvas/Panel/Button"; a leading "/" is allowed.
  static SceneObject* Find(std::string_view path);
  bool IsDestroyed() const { return destroyRequested_; }
  uint64_t Id() const { return id_; }  // creation order, unique for the run

  // Kept across scene loads (roots only; a child follows its root).
  void DontDestroyOnLoad();
  bool KeptAcrossLoads() const;

  // ---- hierarchy ----
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  std::string Path() const;  // "Root/Child/Leaf"
  SceneObject* Parent() const { return parent_; }
  void SetParent(SceneObject* parent, bool worldPositionStays = false);
  const std::vector<SceneObject*>& Children() const { return children_; }
  SceneObject* FindChild(std::string_view path) const;  // "A/B", active or not
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  SceneObject* Root();

  // ---- activation ----
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);
  int Layer() const { return layer_; }
  void SetLayer(int layer, bool recursive = false);

  // ---- transform ----
  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p);
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s);
  float LocalRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees);
  Vec3 Position() const;  // world
  void SetPosition(Vec3 world);
  Vec3 LossyScale() const;
  float Rotation() const;  // world degrees
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  // ---- components ----
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (auto* t = GetComponent<T>()) return t;
    for (auto* ch : children_) {
      if (!includeInactive && !ch->activeSelf_) continue;
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto* ch : children_)
      if (includeInactive || ch->activeSelf_) ch->GetComponentsInChildren<T>(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  ~SceneObject();

 private:
  friend class SceneGraph;
  friend class Component;
  friend struct UiParts;
  SceneObject() = default;
  void Attach(std::unique_ptr<Component> c);
  void PropagateActive(bool nowActive);  // runs the enable/disable hooks of this subtree

  std::string name_;
  uint64_t id_ = 0;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 localPosition_{};
  Vec3 localScale_{1, 1, 1};
  float localRotation_ = 0;
  // The world position, scale and rotation, kept until any transform of the scene changes (a
  // move, a scale, a turn or a new parent anywhere: one counter, so a still frame computes each
  // once).
  struct WorldCache {
    uint64_t epoch = 0;
    Vec3 position, scale;
    float rotation = 0;
  };
  mutable WorldCache world_;
  static inline uint64_t transformEpoch_ = 1;
  const WorldCache& World() const;
  // The interface parts found on this object (kept by UiParts, which owns them; cleared when the
  // object is destroyed), so that finding them is one load instead of a table look-up.
  mutable UiParts* uiParts_ = nullptr;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool keep_ = false;
  bool destroyRequested_ = false;
};

}  // namespace engine
