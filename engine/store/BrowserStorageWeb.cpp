/*
 * Calls the page's nimboFlushStorage hook when the page defines one.
 */
#include "engine/store/BrowserStorage.h"

#include <emscripten.h>

namespace engine {

void BrowserStorage::Flush() {
  EM_ASM({
    if (Module.nimboFlushStorage) Module.nimboFlushStorage();
  });
}

}  // namespace engine
