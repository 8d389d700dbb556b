#pragma once
// PlatformEvent: the platform plugin's answers, as static events for the rest of the game.
// Each starts holding one listener that does nothing, so raising one never needs a test.
// Listeners add themselves when their object is enabled and remove themselves when disabled.
//
//   loginEvent            (LoginType, id)  OnLogin
//   updateDataEvent       ()               OnUpdateData (the platform data object was replaced)
//   lunchFromGC           ()               OnLaunchFromGameCenter
//   withdrawSuccessEvent  (amount)         OnWithdrawSuccess
//   billingSuccessEvent   (product id)     OnBillingSuccess
//   billingFailEvent      (product id)     OnBillingFailed
#include <string>

#include "engine/core/Event.h"
#include "framework/platform/LoginType.h"

namespace NimboFramework {

class PlatformEvent {
 public:
  static engine::Event<LoginType, const std::string&> loginEvent;
  static engine::Event<> updateDataEvent;
  static engine::Event<> lunchFromGC;
  static engine::Event<float> withdrawSuccessEvent;
  static engine::Event<const std::string&> billingSuccessEvent;
  static engine::Event<const std::string&> billingFailEvent;
};

}  // namespace NimboFramework
