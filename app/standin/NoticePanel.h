#pragma once
// NoticePanel: the stand-in's closable screens other than the video and the login.
//
//   kind            shown for                         looks like                  ad messages
//   "interstitial"  showInterstitial, showOptimized-   an ad card with a "×"        OnAdShow / OnAdClose
//                   Inter, showVideoInterstitial                                   "Interstitial" or
//                                                                                  "VideoInterstitial"
//   "native"        showNative                        an ad card with a "×"        "Native"
//   "splash"        showSplash, showHotSplash         a full-screen ad, "跳过"      none
//   "agreement"     showUserAgreement                 a page, "我知道了"            none
//   "privacy"       showPrivacyPolicy                 a page, "我知道了"            none
//   "gameCenter"    goGameCenter                      a page, "返回游戏"            none
//   "store"         goComment, while away             a page without a close       none
//
// An ad panel sends OnAdShow with its type when it opens and OnAdClose when the player closes it.
#include <string>

#include "app/standin/StandInPanel.h"

namespace standin {

class StandInOverlay;

class NoticePanel : public StandInPanel {
 public:
  explicit NoticePanel(std::string kind) : StandInPanel(std::move(kind)) {}

  // `adType` is the ad type of the messages for "interstitial" and "native"; empty otherwise.
  static NoticePanel* Open(StandInOverlay& overlay, const std::string& kind, const std::string& adType = "");

  const std::string& AdType() const { return adType_; }
  // Whether the player can close it ("store" goes by itself).
  bool Closable() const { return Kind() != "store"; }
  // The close control.
  void CloseByPlayer();

  std::string TypeName() const override { return "NoticePanel"; }

 private:
  void BuildAd(const std::string& title);
  void BuildSplash();
  void BuildPage(const std::string& title, const std::string& body, const std::string& closeLabel);
  void BuildAway();

  std::string adType_;
};

}  // namespace standin
