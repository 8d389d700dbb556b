#include "framework/platform/PlatformEvent.h"

namespace NimboFramework {

namespace {
template <class... Args>
engine::Event<Args...> WithOneListenerThatDoesNothing() {
  engine::Event<Args...> event;
  event.Add([](Args...) {});
  return event;
}
}  // namespace

engine::Event<LoginType, const std::string&> PlatformEvent::loginEvent =
    WithOneListenerThatDoesNothing<LoginType, const std::string&>();
engine::Event<> PlatformEvent::updateDataEvent = WithOneListenerThatDoesNothing<>();
engine::Event<> PlatformEvent::lunchFromGC = WithOneListenerThatDoesNothing<>();
engine::Event<float> PlatformEvent::withdrawSuccessEvent = WithOneListenerThatDoesNothing<float>();
engine::Event<const std::string&> PlatformEvent::billingSuccessEvent =
    WithOneListenerThatDoesNothing<const std::string&>();
engine::Event<const std::string&> PlatformEvent::billingFailEvent =
    WithOneListenerThatDoesNothing<const std::string&>();

}  // namespace NimboFramework
