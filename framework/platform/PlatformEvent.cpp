#include "framework/platform/PlatformEvent.h"

namespace NimboFramework {

engine::Event<LoginType, const std::string&> PlatformEvent::loginEvent =
    PlatformEvent::WithOneListenerThatDoesNothing<LoginType, const std::string&>();
engine::Event<> PlatformEvent::updateDataEvent = PlatformEvent::WithOneListenerThatDoesNothing<>();
engine::Event<> PlatformEvent::lunchFromGC = PlatformEvent::WithOneListenerThatDoesNothing<>();
engine::Event<float> PlatformEvent::withdrawSuccessEvent = PlatformEvent::WithOneListenerThatDoesNothing<float>();
engine::Event<const std::string&> PlatformEvent::billingSuccessEvent =
    PlatformEvent::WithOneListenerThatDoesNothing<const std::string&>();
engine::Event<const std::string&> PlatformEvent::billingFailEvent =
    PlatformEvent::WithOneListenerThatDoesNothing<const std::string&>();

}  // namespace NimboFramework
