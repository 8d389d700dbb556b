#pragma once
// ResTemplate: one scene-object template of the resource catalogue: its name and the builder
// that makes a copy of it.
//
//   ResManager::RegisterTemplate("BeginPopup", [](engine::SceneObject& root) {
//     engine::RectTransform::Of(&root);
//     root.AddComponent<engine::Animator>(engine::MakePopupController());
//     root.AddComponent<BeginPopup>();
//   });
//
// A builder fills the root it is given: components, children, local placement; it may leave the
// root inactive. Every copy is built while held under the inactive TemplateHolder, on the layer
// of the parent it is meant for, so no component wakes half-built; placing the copy under its
// parent then runs the wake and enable handling of the whole copy at once, as it would for an
// object authored in a scene.
#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class SceneObject;
}

namespace NimboFramework {

using TemplateBuilder = std::function<void(engine::SceneObject& root)>;

class ResTemplate {
 public:
  ResTemplate(std::string name, TemplateBuilder builder);

  const std::string& Name() const { return name_; }

  // A copy named `name`, placed under `parent` (at the root when null) with the template's local
  // placement; its wake and enable handling run before this returns. Null when the builder
  // failed (logged).
  engine::SceneObject* Clone(engine::SceneObject* parent, const std::string& name) const;
  // A copy still held inert under the holder, built on `layer`; the caller names and places it.
  engine::SceneObject* BuildHeld(int layer) const;
  // The stored copy: built once, kept inert under the holder; what the catalogue's look-ups by
  // component look at. Never activate it.
  engine::SceneObject* Prototype() const;
  bool IsPrototype(const engine::SceneObject* object) const;

 private:
  std::string name_;
  TemplateBuilder builder_;
  mutable engine::SceneObject* prototype_ = nullptr;
  mutable uint64_t prototypeGeneration_ = 0;  // the holder's generation it was built in
};

}  // namespace NimboFramework
