#include "framework/core/SingletonRegistry.h"

#include <vector>

namespace NimboFramework {

namespace {
std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}
}  // namespace

void SingletonRegistry::AddReset(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void SingletonRegistry::ResetAllForTests() {
  auto resets = std::move(Resets());
  Resets().clear();
  for (auto it = resets.rbegin(); it != resets.rend(); ++it) (*it)();
}

}  // namespace NimboFramework
