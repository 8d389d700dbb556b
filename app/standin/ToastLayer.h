#pragma once
// ToastLayer: the short texts of the stand-in, on top of everything, letting presses through.
//  - a toast is what the game asked for with "showToast": a dark pill low on the screen;
//  - a notice is what the stand-in says of itself ("已退出登录"): a smaller pill at the top.
// A new text replaces the one on screen and starts its time again (real seconds). Each kind
// also keeps the texts shown since they were last taken, for the driver's dump.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiKit.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class SceneObject;
class Text;
}  // namespace engine

namespace standin {

class ToastLayer : public engine::Component {
 public:
  void ShowToast(const std::string& text, float seconds);
  void ShowNotice(const std::string& text, float seconds);

  std::optional<std::string> ToastOnScreen() const { return OnScreen(toast_); }
  std::optional<std::string> NoticeOnScreen() const { return OnScreen(notice_); }
  std::vector<std::string> TakeToasts() { return Take(toastsShown_); }
  // Every toast of the run, counted, and the latest one (neither is taken by a reading).
  size_t ToastCount() const { return toastCount_; }
  const std::string& LastToast() const { return lastToast_; }
  std::vector<std::string> TakeNotices() { return Take(noticesShown_); }

  std::string TypeName() const override { return "ToastLayer"; }

 private:
  // A pill that grows with its text (the interface kit's toast pill).
  struct Pill {
    engine::UiKit::Pill look;
    engine::RoutineHandle hide;
  };
  Pill MakePill(const std::string& name, float fontSize, engine::Vec2 anchor, engine::Vec2 offset);
  void Show(Pill& pill, const std::string& text, float seconds);
  static std::optional<std::string> OnScreen(const Pill& pill);
  static std::vector<std::string> Take(std::vector<std::string>& list);

  Pill toast_, notice_;
  std::vector<std::string> toastsShown_, noticesShown_;
  size_t toastCount_ = 0;
  std::string lastToast_;
};

}  // namespace standin
