#include "framework/res/TemplateHolder.h"

#include "engine/scene/SceneGraph.h"
#include "engine/scene/SceneObject.h"

namespace NimboFramework {

namespace {
engine::SceneObject* g_holder = nullptr;
uint64_t g_generation = 1;
const int kListenerKey = 0;  // its address identifies the holder's listener
}  // namespace

engine::SceneObject* TemplateHolder::Object() {
  if (g_holder != nullptr) return g_holder;
  // 1. A new inactive root, kept across loads.
  g_holder = engine::SceneObject::Create(kName, nullptr, false);
  g_holder->DontDestroyOnLoad();
  // 2. Told when it goes (one listener, whatever happened to earlier ones).
  auto& destroyed = engine::SceneGraph::Instance().ObjectDestroyed;
  destroyed.Remove(&kListenerKey);
  destroyed.Add([](engine::SceneObject* object) { OnObjectDestroyed(object); }, &kListenerKey);
  return g_holder;
}

uint64_t TemplateHolder::Generation() { return g_generation; }

void TemplateHolder::OnObjectDestroyed(engine::SceneObject* object) {
  if (object != g_holder) return;
  g_holder = nullptr;
  ++g_generation;
}

}  // namespace NimboFramework
