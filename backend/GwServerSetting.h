#pragma once
// GwServerSetting: the settings asset "GwServerSetting" (settings/GwServerSetting.json), the
// backend profiles in the order they are tried, read once on first use.
//
//   servers           profiles; the one whose `package` is the running application's identifier
//                     is used, else the first (GwServerManager::Init)
//   timeoutSeconds    a request with no whole answer after this long fails (10)
//   maxAnswerBytes    a longer answer fails instead of being read (1 MiB)
#include <cstddef>
#include <vector>

#include "backend/GwServer.h"
#include "framework/core/ScriptableSingleton.h"

namespace Gwnet {

struct GwServerSetting : NimboFramework::ScriptableSingleton<GwServerSetting> {
  std::vector<GwServer> servers;
  double timeoutSeconds = 10;
  size_t maxAnswerBytes = 1 << 20;

  template <class V>
  void VisitFields(V& v) {
    v("servers", servers);
    v("timeoutSeconds", timeoutSeconds);
    v("maxAnswerBytes", maxAnswerBytes);
  }
};

}  // namespace Gwnet
