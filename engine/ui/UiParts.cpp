/*
 * Caches typed pointers to each scene object's interface components. Of goes through the object's
 * own uiParts_ pointer, turns to the table only when that is null, and rescans when the component
 * count has changed. The table owns the entries; Forget clears the pointer and erases the entry
 * when the graph reports the object destroyed.
 */
#include "engine/ui/UiParts.h"

#include <memory>
#include <unordered_map>

#include "engine/scene/SceneGraph.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {

// The owner of every object's parts; the object keeps a pointer to its own entry.
std::unordered_map<const SceneObject*, std::unique_ptr<UiParts>>& Table() {
  static std::unordered_map<const SceneObject*, std::unique_ptr<UiParts>> table;
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    // Hooked on first use, before any entry exists to be dropped.
    SceneGraph::Instance().ObjectDestroyed.Add([](SceneObject* o) { UiParts::Forget(o); }, &table);
  }
  return table;
}

template <class T>
void Take(T*& slot, Component* c) {
  // The first component of a type keeps the slot.
  if (!slot)
    if (auto* t = dynamic_cast<T*>(c)) slot = t;
}

}  // namespace

void UiParts::Forget(SceneObject* object) {
  object->uiParts_ = nullptr;
  Table().erase(object);
}

const UiParts& UiParts::Of(const SceneObject* object) {
  static const UiParts none;
  if (object->IsDestroyed()) return none;  // its entry went with it; make no new one
  UiParts* slot = object->uiParts_;
  if (slot == nullptr) {
    std::unique_ptr<UiParts>& owned = Table()[object];
    if (!owned) owned = std::make_unique<UiParts>();
    slot = object->uiParts_ = owned.get();
  }
  UiParts& p = *slot;
  const auto& comps = object->Components();
  // A fresh entry's seen_ is the largest size_t, so even zero components lead to a scan.
  if (p.seen_ == comps.size()) return p;
  // Reset in place: uiParts_ stays valid, and the lists do not gain duplicates.
  p = UiParts{};
  for (auto& up : comps) {
    Component* c = up.get();
    Take(p.rect, c);
    Take(p.canvas, c);
    Take(p.group, c);
    Take(p.selectable, c);
    Take(p.mask, c);
    Take(p.layout, c);
    Take(p.raycaster, c);
    Take(p.scaler, c);
    if (auto* g = dynamic_cast<Graphic*>(c)) p.graphics.push_back(g);
    if (auto* h = dynamic_cast<PointerHandler*>(c)) p.handlers.push_back({c, h});
  }
  p.seen_ = comps.size();
  return p;
}

}  // namespace engine
