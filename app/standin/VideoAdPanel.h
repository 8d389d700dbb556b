#pragma once
// VideoAdPanel: the stand-in's rewarded video. A full-screen card "广告视频" plays for a number
// of real seconds (a phone's video plays on regardless of the game's time scale) with a big
// countdown and a progress bar; the close control "关闭" is there from the start.
//  - Watched to the end: the panel closes and sends AdManager OnAdShow, OnAdShowEnd and
//    OnAdClose with "Video", in that order.
//  - Closed early: it sends only OnAdClose "Video"; nothing is paid.
#include <string>

#include "app/standin/StandInPanel.h"

namespace engine {
class Image;
class SceneObject;
class Text;
}  // namespace engine

namespace standin {

class StandInOverlay;

class VideoAdPanel : public StandInPanel {
 public:
  VideoAdPanel() : StandInPanel("video") {}

  static VideoAdPanel* Open(StandInOverlay& overlay, const std::string& situation, float seconds);

  const std::string& Situation() const { return situation_; }
  float Seconds() const { return seconds_; }
  float Remaining() const;  // real seconds left
  int CountdownShown() const { return shown_; }

  void Watch();       // the end of the video, now
  void CloseEarly();  // the close control

  void Update() override;
  std::string TypeName() const override { return "VideoAdPanel"; }

 private:
  void Build();
  void Refresh(float elapsed);

  std::string situation_;
  float seconds_ = 5;
  double start_ = 0;
  int shown_ = -1;
  engine::Text* countdown_ = nullptr;
  engine::Image* progress_ = nullptr;
  engine::Image* ring_ = nullptr;
  engine::SceneObject* bubbles_[3] = {};
};

}  // namespace standin
