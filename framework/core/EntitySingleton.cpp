/*
 * Keeps one replaceable cloning function shared by every user of the base class.
 */
#include "framework/core/EntitySingleton.h"

namespace NimboFramework {

namespace {
EntitySingletonBase::TemplateCloner& Cloner() {
  static EntitySingletonBase::TemplateCloner cloner;
  return cloner;
}
}  // namespace

void EntitySingletonBase::SetTemplateCloner(TemplateCloner cloner) { Cloner() = std::move(cloner); }

engine::SceneObject* EntitySingletonBase::CloneTemplate(const std::string& name) {
  // With no cloner set, the caller gets null instead of an exception.
  return Cloner() ? Cloner()(name) : nullptr;
}

}  // namespace NimboFramework
