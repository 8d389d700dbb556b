#pragma once
// ScoreCountPopup: the base of the level-complete and game-over popups, which count their score
// label up from 0 to the game's score in about one second (NumAdd), show their celebration
// effect, play a closing flourish on the label, and then reveal their button.
#include "engine/routine/Routine.h"
#include "framework/popup/PopupBase.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace NimboBlocks {

class ScoreCountPopup : public NimboFramework::PopupBase {
 public:
  static constexpr float kCountSeconds = 1.0f;     // the longest count-up, game time
  static constexpr float kCountInterval = 0.022f;  // seconds between steps

  engine::SceneObject* effect = nullptr;  // the celebration effect, shown when the count ends

  // Whether the count-up and its closing flourish have finished since the last Init.
  bool CountFinished() const { return _countFinished; }

 protected:
  // The count-up routine (game time):
  //   1. start = prev = now; value = startValue;
  //   2. while now - start < maxDuration and value < targetValue: step = (now - prev) /
  //      maxDuration * (targetValue - startValue), at least one point either way; prev = now;
  //      value += step; the label shows value (fraction dropped) in "N0"; wait `interval`;
  //   3. the label shows targetValue in "N0"; the effect is shown;
  //   4. the flourish: a copy of the label, as its child, fades out over 1 s while it grows to
  //      1.7 in 0.3 s and then to 2 in 0.7 s; after 1 s the copy goes and OnCountUpEnd() runs.
  engine::Routine NumAdd(float startValue, float targetValue, float maxDuration, float interval);
  // The label NumAdd writes.
  virtual engine::Text* CountLabel() const = 0;
  // After the flourish: show the button and maybe an interstitial.
  virtual void OnCountUpEnd() = 0;

  void StartCount(float targetValue);

  bool _countFinished = false;
};

}  // namespace NimboBlocks
