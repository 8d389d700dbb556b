#pragma once
// GameTips: the toast of the whole game, for short refusals and confirmations.
//
//   GameTips::PopTips("道具使用中...");
//
// A toast is a dark pill with the text, in the middle of the upper half of the screen, over every
// other interface and letting presses through. It fades in (0.2 s), holds (1.6 s) and fades out
// (0.3 s), in real time, so that it also runs while the game's time stands still. A new toast
// takes the lowest place and pushes the ones still shown up by one place; with more than
// kMaxShown on screen the oldest leaves at once with a quick fade.
//
// Every text shown is also recorded, for the headless driver's dump: RecentTexts() hands them
// over in order and forgets them.
#include <string>
#include <vector>

#include "engine/tween/SequenceHandle.h"
#include "framework/core/AutoSingleton.h"

namespace engine {
class CanvasGroup;
class SceneObject;
}  // namespace engine

namespace NimboFramework {

class GameTips : public AutoSingleton<GameTips> {
 public:
  static void PopTips(const std::string& text);
  // The texts shown since the last call, oldest first; the list is emptied.
  static std::vector<std::string> RecentTexts();

  // The toasts on screen now, lowest place first.
  std::vector<std::string> ShownTexts() const;
  size_t ShownCount() const { return tips_.size(); }

  static constexpr float kFadeIn = 0.2f, kHold = 1.6f, kFadeOut = 0.3f;  // seconds, real time
  static constexpr size_t kMaxShown = 4;
  static constexpr float kBaseY = 0.7f;       // the lowest place, as a fraction of the screen height
  static constexpr float kPlaceStep = 76;     // canvas units between places
  static constexpr float kPillHeight = 64;    // canvas units
  static constexpr float kFontSize = 30;      // canvas units

 protected:
  void OnAwake() override;

 private:
  struct Tip {
    engine::SceneObject* object = nullptr;
    engine::CanvasGroup* group = nullptr;
    std::string text;
    engine::SequenceHandle life;  // fade in, hold, fade out
  };
  void Show(const std::string& text);
  void MoveToPlace(Tip& tip, size_t place);
  void LeaveEarly(Tip& tip);
  void Forget(engine::SceneObject* object);

  engine::SceneObject* canvas_ = nullptr;
  std::vector<Tip> tips_;  // lowest place first
  static inline std::vector<std::string> recent_;
};

}  // namespace NimboFramework
