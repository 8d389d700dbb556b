#pragma once
// TimeSetting: the settings asset "TimeSetting" (settings/TimeSetting.json) that names the web
// site whose Date header gives the time.
//
//   url             the address asked with a GET about once a second; empty: no time server,
//                   the device clock is used at every poll
//   timeoutSeconds  a poll that has no answer after this long counts as failed (device clock),
//                   so that a hung exchange never freezes the time; 0 waits forever
#include <string>

#include "framework/core/ScriptableSingleton.h"

namespace NimboFramework {

struct TimeSetting : ScriptableSingleton<TimeSetting> {
  std::string url;
  double timeoutSeconds = 5;

  template <class V>
  void VisitFields(V& v) {
    v("url", url);
    v("timeoutSeconds", timeoutSeconds);
  }
};

}  // namespace NimboFramework
