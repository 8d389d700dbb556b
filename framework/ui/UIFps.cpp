/*
 * Measures the frame rate in real time and shows it in a label on its own canvas. OnAwake() builds
 * the label before Init() sets the style and draws for the first time. Update() then gathers
 * samples, and Draw() copies the public fields into the label every frame, so a change to them
 * shows on the next one.
 */
#include "framework/ui/UIFps.h"

#include <cstdio>

#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace NimboFramework {

namespace {
constexpr int kSortingOrder = 32000;  // over everything, toasts included
const engine::Color kRed{1, 0, 0, 1}, kYellow{1, 0.92f, 0.016f, 1}, kGreen{0, 1, 0, 1};
}  // namespace

void UIFps::OnAwake() {
  // A pixel-sized overlay canvas with one text.
  engine::SceneObject* canvasObject = engine::SceneObject::Create("FpsCanvas", Object());
  auto* canvas = canvasObject->AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(kSortingOrder);
  engine::SceneObject* labelObject = engine::SceneObject::Create("Fps", canvasObject);
  label_ = labelObject->AddComponent<engine::Text>();
  label_->SetRaycastTarget(false);
  label_->SetAlignment(engine::TextAlign::Left);
  label_->SetVerticalAlignment(engine::TextVAlign::Top);
  label_->SetWrap(false);
  Init();
}

void UIFps::Init() {
  // 1.
  leftTimer = timerInterval;
  guiStyle.color = kRed;
  guiStyle.fontSize = 20;
  posSize = {0, 30, 150, 100};
  Draw();
}

void UIFps::OnEnable() { SetUpdateEnabled(true); }

void UIFps::Update() {
  // 2. Count the frame; every interval, the mean rate of its frames.
  float delta = engine::Time::unscaledDeltaTime();
  ++frames;
  leftTimer -= delta;
  // A frame with no elapsed time adds no rate but still counts in frames. The result is a mean of
  // rates: frames of 10 ms and 40 ms give (100 + 25) / 2 = 62.5.
  if (delta > 0) accum += 1 / delta;
  if (leftTimer <= 0) {
    float rate = frames > 0 ? accum / static_cast<float>(frames) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "FPS:%.2f", rate);
    textData = text;
    guiStyle.color = rate < 20 ? kRed : (rate < 25 ? kYellow : kGreen);
    frames = 0;
    accum = 0;
    leftTimer = timerInterval;
  }
  // 3.
  Draw();
}

void UIFps::Draw() {
  if (label_ == nullptr) return;
  label_->Object()->SetActive(isShow);
  if (!isShow) return;
  auto* rect = engine::RectTransform::Of(label_->Object());
  rect->SetAnchors({0, 1}, {0, 1});
  rect->SetPivot({0, 1});
  // The anchor is the top-left corner and y points up, so 30 pixels down becomes -30.
  rect->SetAnchoredPosition({posSize.x, -posSize.y});
  rect->SetSizeDelta({posSize.w, posSize.h});
  label_->SetFontSize(guiStyle.fontSize);
  label_->SetColor(guiStyle.color);
  label_->SetText(textData);
}

}  // namespace NimboFramework
