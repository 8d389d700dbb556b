/*
 * Carries plugin calls from C++ to the page's JavaScript and messages the other way. CallBridge
 * packs the arguments into a JSON array, nimbo_bridge_call runs Module.nimboBridge and copies the
 * answer onto the C++ heap, and the Call forms differ only in how they read that text. Messages
 * from the page enter through the exported nimbo_bridge_message.
 */
#include "app/web/WebPlugin.h"

#include <emscripten.h>

#include <cstdlib>

#include "engine/json/Json.h"

// The bridge's answer as a text made with malloc (freed here); "" when the bridge has none.
EM_JS(char*, nimbo_bridge_call, (const char* cls, const char* method, const char* argsJson), {
  let answer = "";
  try {
    const bridge = Module.nimboBridge;
    const value = bridge ? bridge.call(UTF8ToString(cls), UTF8ToString(method), JSON.parse(UTF8ToString(argsJson))) : "";
    // false, undefined and null all become "", so a caller cannot tell them apart; a number 0
    // arrives as "0".
    answer = value === true ? "true" : value === false || value === undefined || value === null ? "" : String(value);
  } catch (e) {
    // A bridge that throws is logged and leaves `answer` empty, so C++ carries on as if there were
    // no answer.
    console.error("nimbo bridge: " + UTF8ToString(cls) + "." + UTF8ToString(method) + " failed: " + e);
  }
  const n = lengthBytesUTF8(answer) + 1;
  const p = _malloc(n);
  stringToUTF8(answer, p, n);
  return p;
});

// The caller owns the returned buffer; PageOrigin copies and frees it.
EM_JS(char*, nimbo_page_origin, (), {
  const origin = location.origin;
  const n = lengthBytesUTF8(origin) + 1;
  const p = _malloc(n);
  stringToUTF8(origin, p, n);
  return p;
});

namespace {

std::string CallBridge(const std::string& cls, const std::string& method, const engine::NativeArgs& args) {
  engine::Json list = engine::Json::array();
  for (const engine::NativeArg& a : args) {
    if (auto* n = std::get_if<int64_t>(&a)) list.push_back(*n);
    else list.push_back(std::get<std::string>(a));
  }
  char* answer = nimbo_bridge_call(cls.c_str(), method.c_str(), engine::DumpJson(list).c_str());
  std::string text = answer ? answer : "";
  std::free(answer);
  return text;
}

WebPlugin g_plugin;

}  // namespace

void WebPlugin::Install() { engine::NativeBridge::Instance().SetPlugin(&g_plugin); }

std::string WebPlugin::PageOrigin() {
  char* origin = nimbo_page_origin();
  std::string text = origin ? origin : "";
  std::free(origin);
  return text;
}

void WebPlugin::Call(const std::string& cls, const std::string& method, const engine::NativeArgs& args) {
  CallBridge(cls, method, args);
}

bool WebPlugin::CallBool(const std::string& cls, const std::string& method, const engine::NativeArgs& args) {
  // Only true or the text "true" counts: a bridge answering 1 gives "1", which reads as false.
  return CallBridge(cls, method, args) == "true";
}

std::string WebPlugin::CallText(const std::string& cls, const std::string& method, const engine::NativeArgs& args) {
  return CallBridge(cls, method, args);
}

// A message from the page's bridge to a handler of a named scene object, delivered next frame.
extern "C" EMSCRIPTEN_KEEPALIVE void nimbo_bridge_message(const char* object, const char* method, const char* text) {
  engine::NativeBridge::Instance().SendMessage(object, method, text);
}
