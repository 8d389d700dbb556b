#pragma once
// TemplateHolder: the inactive root object "ResTemplates" under which templates are built.
//
// Copies of a template are built here first, so that none of their components wakes while the
// builder is still adding the rest; the stored copies that the catalogue looks at (prototypes)
// and the placeholder templates of the pools stay here for the run, inert. The holder is kept
// across scene loads and made again when it was destroyed (tests reset the scene graph).
#include <cstdint>

namespace engine {
class SceneObject;
}

namespace NimboFramework {

class TemplateHolder {
 public:
  static constexpr const char* kName = "ResTemplates";

  // The holder, found or made.
  static engine::SceneObject* Object();
  // Grows each time the holder is destroyed, so that whatever was kept under it counts as gone.
  static uint64_t Generation();

 private:
  static void OnObjectDestroyed(engine::SceneObject* object);
};

}  // namespace NimboFramework
