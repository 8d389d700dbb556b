/*
 * Counts a score up on the derived popup's label as a routine that yields between steps, then
 * shows the exact score and the effect, and plays a flourish on a temporary copy of the label. The
 * derived class supplies the label and is called back once the copy is gone.
 */
#include "game/screens/ScoreCountPopup.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "game/data/NumberFormat.h"
#include "game/widgets/ScreenKit.h"

namespace NimboBlocks {

using engine::UiKit;

// Clears the flag before the routine starts, so CountFinished is false for the whole count.
void ScoreCountPopup::StartCount(float targetValue) {
  _countFinished = false;
  StartRoutine(NumAdd(0, targetValue, kCountSeconds, kCountInterval));
}

engine::Routine ScoreCountPopup::NumAdd(float startValue, float targetValue, float maxDuration, float interval) {
  engine::Text* label = CountLabel();
  // 1.
  const double start = engine::Time::time();
  double prev = start;
  double value = startValue;
  // 2. Steps in proportion to the time since the last one, at least one point each.
  while (engine::Time::time() - start < maxDuration && value < targetValue) {
    const double now = engine::Time::time();
    // With a target of 1000 and 0.022 s since the last step, this adds 22 points.
    double step = (now - prev) / maxDuration * (targetValue - startValue);
    // The first pass has no elapsed time, so its step of 0 becomes 1; a target of 30 also moves by
    // 1, since 0.022 * 30 is only 0.66.
    if (std::fabs(step) <= 1) step = step >= 0 ? 1 : -1;
    prev = now;
    value += step;
    // The last step can pass the target; the text set after the loop replaces it.
    label->SetText(NumberFormat::FormatN0(static_cast<long long>(std::trunc(value))));
    co_await engine::WaitForSeconds(interval);
  }
  // 3. The exact score, and the celebration.
  label->SetText(NumberFormat::FormatN0(static_cast<long long>(std::llround(targetValue))));
  if (effect != nullptr) effect->SetActive(true);
  // 4. The flourish: a copy of the label grows and fades over the original.
  engine::RectTransform* rt = engine::RectTransform::Of(label->Object());
  auto* copyObject = UiKit::Element("CountFlourish", label->Object(), {0, 0}, rt->SizeDelta());
  copyObject->SetLocalPosition({0, 0, 0});
  copyObject->SetLocalScale({1, 1, 1});
  auto* copy = copyObject->AddComponent<engine::Text>();
  copy->SetStyle(label->Style());
  copy->SetFontSize(label->FontSize());
  copy->SetColor(label->GetColor());
  copy->SetText(label->GetText());
  copy->SetWrap(false);
  copy->SetRaycastTarget(false);
  auto fade = engine::DOFade(copy, 0, 1.0f);
  // The two growths take 0.3 + 0.7 s, as long as the fade.
  auto grow = engine::DOScale(copyObject, 1.7f, 0.3f).OnComplete([copyObject] {
    if (!copyObject->IsDestroyed()) engine::DOScale(copyObject, 2.0f, 0.7f);
  });
  co_await fade.WaitForCompletion();
  co_await grow.WaitForCompletion();
  engine::SceneObject::Destroy(copyObject);
  // Set before the callback, so OnCountUpEnd already sees CountFinished as true.
  _countFinished = true;
  OnCountUpEnd();
}

}  // namespace NimboBlocks
