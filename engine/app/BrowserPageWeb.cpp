// The browser page's side of the application's life: the page's lifecycle events become the
// engine's pause, resume and quit, and the page (its tests, its console) can read the same state
// dump the headless driver prints.
#include <emscripten.h>

#include <string>

#include "engine/app/Engine.h"
#include "engine/driver/HeadlessDriver.h"
#include "engine/json/Json.h"

extern "C" {

// The page was hidden (another tab, the phone's home screen) or shown again. Handled at once,
// not at the next frame: a hidden page may get no more frames, and the pause saves the game.
EMSCRIPTEN_KEEPALIVE void nimbo_page_visible(int visible) { engine::Engine::Instance().SetPaused(visible == 0); }

// The page is going away for good: the quit handling runs (it saves and flushes the storage).
EMSCRIPTEN_KEEPALIVE void nimbo_page_closing() { engine::Engine::Instance().RequestQuit(); }

// The driver's state dump as JSON text; the page frees nothing (the text lives until the next call).
EMSCRIPTEN_KEEPALIVE const char* nimbo_page_dump() {
  static std::string text;
  text = engine::DumpJson(engine::HeadlessDriver::Instance().Dump());
  return text.c_str();
}

}  // extern "C"
