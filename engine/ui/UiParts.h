#pragma once
// UiParts: the interface components of one scene object, found once and kept, so that the
// layout, drawing and hit-testing passes do not search the component list of every object on
// every pass. Components are only ever added to an object (they go with it), so the list is
// looked at again only when its length changed; the entry goes when the object is destroyed.
#include <cstddef>
#include <vector>

namespace engine {

class Canvas;
class CanvasGroup;
class CanvasScaler;
class Graphic;
class GraphicRaycaster;
class LayoutGroup;
class PointerHandler;
class RectMask;
class RectTransform;
class SceneObject;
class Selectable;
class Component;

struct UiParts {
  RectTransform* rect = nullptr;
  Canvas* canvas = nullptr;
  CanvasGroup* group = nullptr;
  Selectable* selectable = nullptr;
  RectMask* mask = nullptr;
  LayoutGroup* layout = nullptr;
  GraphicRaycaster* raycaster = nullptr;
  CanvasScaler* scaler = nullptr;
  std::vector<Graphic*> graphics;  // in component order
  struct Handler {
    Component* component;
    PointerHandler* handler;
  };
  std::vector<Handler> handlers;  // in component order

  // The parts of `object` (valid until the next call that adds a component or destroys it).
  static const UiParts& Of(const SceneObject* object);
  // Drops the parts of an object that is being destroyed (called from its ObjectDestroyed news).
  static void Forget(SceneObject* object);

 private:
  size_t seen_ = static_cast<size_t>(-1);  // component count when last looked at
};

}  // namespace engine
