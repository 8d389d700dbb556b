/*
 * Keeps the list of reset callbacks that singleton classes add, and runs it backwards on request.
 */
#include "framework/core/SingletonRegistry.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/util/Log.h"

namespace NimboFramework {

namespace {
std::vector<std::function<void()>>& Resets() {
  // Local to the function, so the list is constructed by the first call, even one made during
  // static initialisation.
  static std::vector<std::function<void()>> resets;
  return resets;
}
}  // namespace

void SingletonRegistry::AddReset(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void SingletonRegistry::ResetAllForTests() {
  // Moved out first, so a reset that registers again does not grow the list being walked.
  auto resets = std::move(Resets());
  Resets().clear();
  for (auto it = resets.rbegin(); it != resets.rend(); ++it) (*it)();
}

void SingletonRegistry::Gone(std::string_view className) {
  engine::LogError(std::string(className) +
                   "::Instance() was asked after the manager was destroyed; ask TryInstance() where "
                   "this can run while the program shuts down");
  std::abort();
}

}  // namespace NimboFramework
