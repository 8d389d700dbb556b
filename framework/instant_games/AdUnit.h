/*
 * Carries four ids as plain strings that start empty; VisitFields hands a visitor each one with
 * its name, so one function serves reading and writing.
 */
#pragma once
// AdUnit: the games platform's advertisement unit ids.
#include <string>

namespace NimboFramework {

struct AdUnit {
  std::string bannerId;
  std::string interstitialId;
  std::string rewardInterstitialId;
  std::string rewardVideoId;

  template <class V>
  void VisitFields(V& v) {
    v("bannerId", bannerId);
    v("interstitialId", interstitialId);
    v("rewardInterstitialId", rewardInterstitialId);
    v("rewardVideoId", rewardVideoId);
  }
  bool operator==(const AdUnit&) const = default;
};

}  // namespace NimboFramework
