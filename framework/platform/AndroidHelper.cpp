/*
 * Passes static plugin calls on to the engine's bridge, with the requested result type choosing
 * the bridge call. The header declares the template without a general body, so a result type other
 * than these three compiles but does not link.
 */
#include "framework/platform/AndroidHelper.h"

namespace NimboFramework {

template <>
void AndroidHelper::CallAndroidStatic<void>(const std::string& cls, const std::string& method,
                                            const engine::NativeArgs& args) {
  engine::NativeBridge::Instance().CallStatic(cls, method, args);
}

template <>
bool AndroidHelper::CallAndroidStatic<bool>(const std::string& cls, const std::string& method,
                                            const engine::NativeArgs& args) {
  return engine::NativeBridge::Instance().CallStaticBool(cls, method, args);
}

// A new result type needs its own body here and a matching declaration in the header, placed
// before any use.
template <>
std::string AndroidHelper::CallAndroidStatic<std::string>(const std::string& cls, const std::string& method,
                                                          const engine::NativeArgs& args) {
  return engine::NativeBridge::Instance().CallStaticText(cls, method, args);
}

}  // namespace NimboFramework
