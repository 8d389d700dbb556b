// Every test program draws off-screen and plays sound into the dummy driver, whether it runs
// under ctest or by hand (an explicit setting in the environment wins).
#include <stdlib.h>

namespace {
const int kHeadlessDrivers = [] {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  return 0;
}();
}  // namespace
