#pragma once
// SingletonRegistry: the one place that knows every singleton class in use, so that a test can
// put them all back to "never asked for" between cases.
//
// Each singleton base registers its class's reset function the first time it stores an instance.
// ResetAllForTests() runs them in reverse order of registration and forgets them. It does not
// touch the scene graph: destroy the scene objects first (engine::SceneGraph::Instance().Reset()),
// then call this. Never called by the game.
#include <functional>
#include <string_view>

namespace NimboFramework {

class SingletonRegistry {
 public:
  static void AddReset(std::function<void()> reset);
  static void ResetAllForTests();
  // A long-lived manager's Instance() asked after the manager was destroyed: logs which one and
  // stops the program. Code that runs while the program shuts down asks TryInstance() instead.
  [[noreturn]] static void Gone(std::string_view className);
};

}  // namespace NimboFramework
