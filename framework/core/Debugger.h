#pragma once
// Debugger: the one log call of the game. A message is written to the application log (the
// engine's log, as an information line) only while the debug switch is on; the switch is read
// afresh on every call from the enabled provider. With no provider set (before the platform data
// exists, or a platform without the switch) the switch counts as on.
//
//   Debugger::Log("DATE is null");
//   Debugger::Log("popup opened", popup->Object());  // names the scene object it refers to
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {
class SceneObject;
}

namespace NimboFramework {

class Debugger {
 public:
  static void Log(std::string_view message);
  static void Log(std::string_view message, const engine::SceneObject* context);
  template <class N>
    requires std::is_arithmetic_v<N>
  static void Log(N value) {
    if (IsEnabled()) Write(std::to_string(value));
  }

  // The platform manager sets this to "platform data kIsDebug, true when absent".
  static void SetEnabledProvider(std::function<bool()> provider);
  static bool IsEnabled();

 private:
  static void Write(std::string_view line);
};

}  // namespace NimboFramework
