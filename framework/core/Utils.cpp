#include "framework/core/Utils.h"

#include "engine/scene/Component.h"

namespace NimboFramework {

namespace {
engine::Routine DelayedInvoke(float time, bool unscale, std::function<void()> call) {
  // 1. Wait, in game time unless unscaled.
  if (unscale) co_await engine::WaitForSecondsRealtime(time);
  else co_await engine::WaitForSeconds(time);
  // 2. Call, if there is something to call.
  if (call) call();
}
}  // namespace

engine::RoutineHandle Utils::DelayInvoke(engine::Component* behaviour, float time,
                                         std::function<void()> call, bool unscale) {
  if (behaviour == nullptr) return {};
  return behaviour->StartRoutine(DelayedInvoke(time, unscale, std::move(call)));
}

}  // namespace NimboFramework
