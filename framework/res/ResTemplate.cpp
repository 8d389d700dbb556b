/*
 * Copies are built under the inactive holder and stay asleep until moved to their real parent.
 * Clone and the stored prototype both start from BuildHeld, so a failing builder comes out of
 * either as null. The prototype is cached with the holder's generation, which tells when the
 * pointer has gone stale.
 */
#include "framework/res/ResTemplate.h"

#include <exception>

#include "engine/scene/SceneObject.h"
#include "engine/util/Log.h"
#include "framework/res/TemplateHolder.h"

namespace NimboFramework {

ResTemplate::ResTemplate(std::string name, TemplateBuilder builder)
    : name_(std::move(name)), builder_(std::move(builder)) {}

engine::SceneObject* ResTemplate::BuildHeld(int layer) const {
  // 1. An empty root under the inert holder, on the layer of its future parent.
  engine::SceneObject* holder = TemplateHolder::Object();
  holder->SetLayer(layer);
  engine::SceneObject* root = engine::SceneObject::Create(name_, holder);
  // 2. The builder fills it; a failing builder leaves nothing behind.
  std::string failure;
  try {
    if (builder_) builder_(*root);
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (...) {
    failure = "an unknown exception";
  }
  if (!failure.empty()) {
    engine::LogError("template '" + name_ + "' could not be built (" + failure +
                     "); fix the builder registered for it");
    engine::SceneObject::DestroyImmediate(root);
    return nullptr;
  }
  return root;
}

engine::SceneObject* ResTemplate::Clone(engine::SceneObject* parent, const std::string& name) const {
  engine::SceneObject* copy = BuildHeld(parent != nullptr ? parent->Layer() : 0);
  if (copy == nullptr) return nullptr;
  // Named before SetParent, because wake handlers run inside that call and would otherwise see the
  // template's own name.
  copy->SetName(name);
  copy->SetParent(parent, false);  // wakes and enables the whole copy
  return copy;
}

engine::SceneObject* ResTemplate::Prototype() const {
  // A changed generation means the holder was destroyed, so the old pointer is dropped unread. A
  // failed build stores null and is tried again on the next call.
  if (prototype_ != nullptr && prototypeGeneration_ == TemplateHolder::Generation()) return prototype_;
  prototype_ = BuildHeld(0);
  prototypeGeneration_ = TemplateHolder::Generation();
  return prototype_;
}

bool ResTemplate::IsPrototype(const engine::SceneObject* object) const {
  return object != nullptr && object == prototype_ && prototypeGeneration_ == TemplateHolder::Generation();
}

}  // namespace NimboFramework
