#pragma once
// The analytics provider of the game's tests: every call as "track <json>", "userSet <json>" or
// "userAdd <json>", in order.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/platform/TrackHelperBase.h"

namespace gametest {

class RecordingTrack : public NimboFramework::TrackHelperBase {
 public:
  // `onCall` runs at each call, after it was recorded.
  explicit RecordingTrack(std::vector<std::string>& calls, std::function<void()> onCall = {})
      : calls_(calls), onCall_(std::move(onCall)) {}
  std::string AndroidClass() const override { return "test"; }
  void Track(const std::string& json) override { Record("track " + json); }
  void UserSet(const std::string& json) override { Record("userSet " + json); }
  void UserAdd(const std::string& json) override { Record("userAdd " + json); }

 private:
  void Record(std::string call) {
    calls_.push_back(std::move(call));
    if (onCall_) onCall_();
  }
  std::vector<std::string>& calls_;
  std::function<void()> onCall_;
};

}  // namespace gametest
