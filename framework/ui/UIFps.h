#pragma once
// UIFps: a frame-rate overlay for developers. Nothing makes it unless asked
// (UIFps::Instance().Init()), so it is off by default; once made it shows while isShow is on.
//
// Every frame: frames + 1, leftTimer - real delta, accum + 1 / real delta. When leftTimer reaches
// 0: rate = accum / frames, textData = "FPS:{0:F2}", red below 20, yellow below 25, green
// otherwise; then frames, accum and leftTimer start again. The text is drawn in posSize (screen
// pixels from the top-left corner) with guiStyle. It asks for every frame while it exists, so
// it also keeps an idle loop awake: measure with it, don't ship with it.
#include <string>

#include "engine/core/Math.h"
#include "engine/render/TextRenderer.h"
#include "framework/core/AutoSingleton.h"

namespace engine {
class Text;
}

namespace NimboFramework {

class UIFps : public AutoSingleton<UIFps> {
 public:
  float timerInterval = 0.5f;  // seconds
  bool isShow = true;
  float leftTimer = 0;
  int frames = 0;
  float accum = 0;
  std::string textData;
  engine::TextStyle guiStyle;
  engine::Rect posSize;  // x, y from the top-left corner, width, height (pixels)

  // Placement and style: red, size 20, at (0, 30), 150 x 100.
  void Init() override;

  void Update() override;
  void OnEnable() override;

 protected:
  void OnAwake() override;

 private:
  void Draw();

  engine::Text* label_ = nullptr;
};

}  // namespace NimboFramework
