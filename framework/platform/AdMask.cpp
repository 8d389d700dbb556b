#include "framework/platform/AdMask.h"

#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/util/DeviceInfo.h"

namespace NimboFramework {

void AdMask::CreateMask() {
  // 1. The layer: a canvas above everything that catches input, its opacity control at 1.
  _maskCanvas = engine::SceneObject::Create("AdMaskCanvas", Object());
  auto* canvas = _maskCanvas->AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(kSortingOrder);
  _canvasGroup = _maskCanvas->AddComponent<engine::CanvasGroup>();
  _canvasGroup->SetAlpha(1);
  _canvasGroup->SetBlocksRaycasts(true);

  // 2. "Mask": the whole screen in black at 0.78; it is the press target that blocks input.
  engine::SceneObject* mask = engine::SceneObject::Create("Mask", _maskCanvas);
  engine::RectTransform::Of(mask)->Stretch();
  auto* image = mask->AddComponent<engine::Image>();
  image->SetColor({0, 0, 0, kMaskAlpha});
  image->SetRaycastTarget(true);

  // 3. "Tip": centred white text at size 45, free to overflow, in the system's language. The
  //    engine draws every text with its one font, so the tip needs no font of its own.
  engine::SceneObject* tip = engine::SceneObject::Create("Tip", _maskCanvas);
  engine::RectTransform::Of(tip)->Stretch();
  auto* text = tip->AddComponent<engine::Text>();
  text->SetFontSize(45);
  text->SetAlignment(engine::TextAlign::Center);
  text->SetVerticalAlignment(engine::TextVAlign::Middle);
  text->SetWrap(false);
  text->SetColor(engine::Color::White());
  text->SetRaycastTarget(false);
  const bool chinese = engine::DeviceInfo::IsChinese(engine::DeviceInfo::SystemLanguage());
  text->SetText(chinese ? "广告加载中..." : "Ad is loading...");

  _maskCanvas->SetActive(false);
}

void AdMask::Show() {
  // 1. Build if needed, fully visible, on screen.
  if (_maskCanvas == nullptr) CreateMask();
  _canvasGroup->SetAlpha(1);
  _maskCanvas->SetActive(true);
  // 2. Stop game time, remembering the scale to return to (only the first of two Shows saves it).
  if (!_timeStopped) {
    _timeScale = engine::Time::timeScale();
    _timeStopped = true;
  }
  engine::Time::SetTimeScale(0);
  isMasking = true;
}

void AdMask::ShowEmpty() {
  if (_maskCanvas == nullptr) CreateMask();
  _canvasGroup->SetAlpha(0);
  _maskCanvas->SetActive(true);
  isMasking = true;
}

void AdMask::Hide() {
  isMasking = false;
  engine::Time::SetTimeScale(_timeScale);
  _timeStopped = false;
  if (_maskCanvas != nullptr) _maskCanvas->SetActive(false);
}

void AdMask::OnDestroy() {
  // The flag is a static of the class: a mask that goes away leaves nothing masked.
  isMasking = false;
  _maskCanvas = nullptr;
  _canvasGroup = nullptr;
}

}  // namespace NimboFramework
