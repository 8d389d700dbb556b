/*
 * Filters log lines through a replaceable switch, asked anew for each message before it reaches
 * the engine's log.
 */
#include "framework/core/Debugger.h"

#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/util/Log.h"

namespace NimboFramework {

namespace {
std::function<bool()>& Provider() {
  // Made on first use, so a provider can be set even during static initialisation.
  static std::function<bool()> provider;
  return provider;
}
}  // namespace

void Debugger::SetEnabledProvider(std::function<bool()> provider) { Provider() = std::move(provider); }

// An empty std::function would throw if called, so emptiness is tested first.
bool Debugger::IsEnabled() { return !Provider() || Provider()(); }

void Debugger::Log(std::string_view message) {
  if (IsEnabled()) Write(message);
}

void Debugger::Log(std::string_view message, const engine::SceneObject* context) {
  if (!IsEnabled()) return;
  if (context == nullptr) {
    Write(message);
    return;
  }
  Write(std::string(message) + " (object " + context->Path() + ")");
}

void Debugger::Write(std::string_view line) { engine::LogInfo(line); }

}  // namespace NimboFramework
