#pragma once
// AndroidHelper: the one door to static methods of the native plugin's classes.
//
//   AndroidHelper::CallAndroidStatic("com.nimbo.plugin.mgr.AdManager", "showVideo", {"StartRed"});
//   bool ready = AndroidHelper::CallAndroidStatic<bool>(kAdClass, "isVideoReady");
//   std::string data = AndroidHelper::CallAndroidStatic<std::string>(kPlatformClass, "getData");
//
// Three forms: no result, a boolean, a text. The calls go through engine::NativeBridge to the
// installed plugin (the phone's, or the desktop stand-in); with no plugin installed each returns
// at once with false or an empty text. A failure inside the plugin's call reaches the caller.
#include <string>

#include "engine/bridge/NativeBridge.h"

namespace NimboFramework {

class AndroidHelper {
 public:
  template <class R = void>
  static R CallAndroidStatic(const std::string& cls, const std::string& method,
                             const engine::NativeArgs& args = {});
};

template <>
void AndroidHelper::CallAndroidStatic<void>(const std::string& cls, const std::string& method,
                                            const engine::NativeArgs& args);
template <>
bool AndroidHelper::CallAndroidStatic<bool>(const std::string& cls, const std::string& method,
                                            const engine::NativeArgs& args);
template <>
std::string AndroidHelper::CallAndroidStatic<std::string>(const std::string& cls, const std::string& method,
                                                          const engine::NativeArgs& args);

}  // namespace NimboFramework
