#pragma once
// TutorialManager: the scripted first game. On a fixed board it walks the player through the
// steps of the TutorialConfig settings asset: tap this block, press this prop, pick this colour.
// While a step waits, a dark mask covers the screen, the elements the player may use are drawn
// above it and a finger points at the one to tap. Progress lives in the user data
// (guideStep, isFinishTutorial), so an interrupted tutorial resumes at its step. Placed in the
// game scene (TutorialManager::Create).
//
// Who completes a step (GoNext):
//   CLICK_BLOCK, no prop selected   the crush of the tap has finished and the board settled
//   CLICK_BLOCK, bomb or brush      the tap applied the bomb or opened the colour selector
//   CLICK_PROP                      the prop button was pressed
//   BLOCK_BRUSH                     the target colour was picked (0.5 s later)
#include "engine/core/Event.h"
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "framework/core/MonoSimpleSingleton.h"
#include "game/data/BlockColor.h"
#include "game/play/GuideStepConfig.h"
#include "game/play/GuideType.h"
#include "game/data/PropType.h"

namespace engine {
class SceneObject;
}

namespace NimboBlocks {

class Block;

class TutorialManager : public NimboFramework::MonoSimpleSingleton<TutorialManager> {
 public:
  static constexpr int kHighlightOrder = 12;
  static constexpr float kFingerDelay = 0.3f;  // seconds before the finger shows with the mask

  engine::SceneObject* mask = nullptr;    // the full-screen dark mask; its coordinates place the finger
  engine::SceneObject* finger = nullptr;  // the pointing finger
  BlockColor targetColor = BlockColor::BLUE;  // what the current BLOCK_BRUSH step accepts
  GuideType guideType = GuideType::CLICK_BLOCK;  // the type of the current step
  bool IsGuiding() const { return _isGuiding; }

  // The mask and finger under `canvas` (a full-screen interface element), hidden.
  static TutorialManager* Create(engine::SceneObject* canvas);

  // Starts the tutorial: the board's colours from gridInit, the board built (its blocks untouchable
  // until a step enables them), then DoGuide().
  void Init();
  // Runs the current step and, step after step, the rest, until no step is left.
  engine::Routine DoGuide();
  // Begins one step: "guide" to analytics, then by its type.
  void Guide(const GuideStepConfig& config);
  void GuideClickBlock(Block* block);
  void GuideClickProp(PropType type);
  void GuideChangeColor(BlockColor color);
  // The block in cell `idx`; null for a negative index, one beyond the board or an empty cell.
  Block* GetBlock(int idx) const;
  // Entry `idx` of the tutorial board's colours; BLUE outside the list.
  BlockColor GetBlockColor(int idx) const;
  // The finger at the screen point of `worldPos` (through the main camera), in the mask's
  // coordinates, shown.
  void ShowFinger(engine::Vec3 worldPos);
  // The finger at an interface element (a prop button, a colour button), shown.
  void ShowFingerAt(engine::SceneObject* element);
  void HideMask();
  bool IsMaskShown() const;
  // guideStep += 1, at once for 0, else after `delay` seconds of game time.
  void GoNext(float delay);
  // The end: not guiding, no mask, finished for good, every block touchable and unhighlighted,
  // the banner advertisement.
  void FinishGuide();

  // ---- news ----
  // The tutorial has finished (FinishGuide step 4): the new-user reward may be offered.
  engine::Event<> onFinishGuide;

  // "0,1,1,2" -> the colours; a piece that is not a whole number 0..4 reads as BLUE.
  static std::vector<BlockColor> ParseGrid(const std::string& gridInit);

 protected:
  void OnDestroy() override;

 private:
  // The board lets presses over interface elements reach the blocks while a block tap is guided.
  void TellBoardOfTheStep();
  // The mask; the finger at once when the mask is already shown, else 0.3 s later.
  void ShowMaskWithFinger(std::function<void()> showFinger);
  void PlaceFinger(engine::Vec3 local);

  bool _isGuiding = false;
  std::vector<BlockColor> _initBlocks;
  engine::RoutineHandle _guide;
  engine::RoutineHandle _fingerCall;
};

}  // namespace NimboBlocks
