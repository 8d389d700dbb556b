#pragma once
// WebPlugin: the browser build's native side. Every plugin call goes to the page's JavaScript
// bridge (web/nimbo-bridge.js), which answers the same classes and methods as the desktop
// stand-in (videos, login, platform data, analytics, toasts) and, for the HTML5 games platform,
// "com.nimbo.plugin.mgr.FbIgManager" through a small in-page stand-in of that platform. The
// bridge's messages come back through nimbo_bridge_message into engine::NativeBridge.
#include <string>

#include "engine/bridge/NativeBridge.h"

class WebPlugin : public engine::NativePlugin {
 public:
  static void Install();
  // The page's origin ("http://127.0.0.1:8080"): the backend that served the page answers there.
  static std::string PageOrigin();

  void Call(const std::string& cls, const std::string& method, const engine::NativeArgs& args) override;
  bool CallBool(const std::string& cls, const std::string& method, const engine::NativeArgs& args) override;
  std::string CallText(const std::string& cls, const std::string& method, const engine::NativeArgs& args) override;
};
