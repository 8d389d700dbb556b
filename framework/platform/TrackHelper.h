#pragma once
// TrackHelper: the analytics adapter of the native plugin class "com.nimbo.plugin.mgr.TrackManager"
// (methods "track", "userSet", "userAdd", each given the JSON text).
#include <string>

#include "framework/platform/TrackHelperBase.h"

namespace NimboFramework {

class TrackHelper : public TrackHelperBase {
 public:
  static constexpr const char* kAndroidClass = "com.nimbo.plugin.mgr.TrackManager";

  std::string AndroidClass() const override;
  void Track(const std::string& json) override;
  void UserSet(const std::string& json) override;
  void UserAdd(const std::string& json) override;
};

}  // namespace NimboFramework
