/*
 * Holds the one shared instance of each platform event, which PlatformManager raises when the
 * plugin reports something. They are set up during static initialization, so code in other source
 * files should not use them from its own global constructors.
 */
#include "framework/platform/PlatformEvent.h"

namespace NimboFramework {

// Listeners must check the type first: with NONE the text can be the plugin's whole raw answer
// instead of an id.
engine::Event<LoginType, const std::string&> PlatformEvent::loginEvent =
    engine::Event<LoginType, const std::string&>::WithOneListenerThatDoesNothing();
// Raised after the new data is in place, so a listener already reads the new values. A reload
// through GetData replaces the data without raising it.
engine::Event<> PlatformEvent::updateDataEvent = engine::Event<>::WithOneListenerThatDoesNothing();
engine::Event<> PlatformEvent::lunchFromGC = engine::Event<>::WithOneListenerThatDoesNothing();
engine::Event<float> PlatformEvent::withdrawSuccessEvent = engine::Event<float>::WithOneListenerThatDoesNothing();
engine::Event<const std::string&> PlatformEvent::billingSuccessEvent =
    engine::Event<const std::string&>::WithOneListenerThatDoesNothing();
engine::Event<const std::string&> PlatformEvent::billingFailEvent =
    engine::Event<const std::string&>::WithOneListenerThatDoesNothing();

}  // namespace NimboFramework
