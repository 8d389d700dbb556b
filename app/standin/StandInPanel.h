#pragma once
// StandInPanel: one thing the stand-in plugin shows over the game (a video, the login card,
// an interstitial, the banner, the quit question...). Its kind names it in the driver's dump.
#include <string>

#include "engine/scene/Component.h"

namespace standin {

class StandInPanel : public engine::Component {
 public:
  explicit StandInPanel(std::string kind) : kind_(std::move(kind)) {}

  // "video", "login", "interstitial", "native", "splash", "agreement", "privacy", "gameCenter",
  // "store", "banner", "quit".
  const std::string& Kind() const { return kind_; }
  // On screen: not closed and not destroyed.
  bool IsOpen() const;
  // Takes the panel off the screen at once; the object goes at the end of the frame.
  void Close();

 private:
  std::string kind_;
  bool closed_ = false;
};

}  // namespace standin
