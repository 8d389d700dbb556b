#pragma once
// StandInSetting: the settings asset "StandInSetting" of the desktop stand-in plugin.
//
//   {"videoSeconds": 5, "videoFailsToLoad": false, "awaySeconds": 3, "toastSeconds": 2}
//
// Every member is optional; a missing asset gives these defaults. Times are real seconds.
#include <optional>
#include <string>
#include <string_view>

namespace standin {

struct StandInSetting {
  float videoSeconds = 5;         // length of a simulated rewarded video
  bool videoFailsToLoad = false;  // "showVideo" answers OnAdLoadFailed instead of playing
  float awaySeconds = 3;          // "goComment": time spent away before the game resumes
  float toastSeconds = 2;         // how long a toast stays on screen

  template <class V>
  void VisitFields(V& v) {
    v("videoSeconds", videoSeconds);
    v("videoFailsToLoad", videoFailsToLoad);
    v("awaySeconds", awaySeconds);
    v("toastSeconds", toastSeconds);
  }

  // Reads the asset text; an empty optional with `error` set when it is not such an object or a
  // time is not a positive number of seconds.
  static std::optional<StandInSetting> Parse(std::string_view text, std::string& error);
  // The asset "StandInSetting", or the defaults (with one log line when the asset is unreadable).
  static StandInSetting Load();
};

}  // namespace standin
