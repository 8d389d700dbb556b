#pragma once
// GameUIManager: the head-up display of the game scene: the level, the score with its bar
// towards the level's target, the target marker, the top panel, the marks of the selected prop,
// the brush's colour selector, the floating score pops and crush scores, and the new-record
// animation. Placed in the game scene on the display canvas.
//
// Index: fields · level start and labels · colour selector and props · new record · pops
//
// The score bar runs from the previous level's cumulative target (its base) to this level's
// target. When a level's target equals its base (a configuration that asks for no points in
// that level) there is no distance to measure: the bar then stands full once the score has
// reached the target, and empty before, instead of dividing by zero.
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "framework/core/MonoSimpleSingleton.h"
#include "game/data/BlockColor.h"
#include "game/data/PropStatus.h"

namespace engine {
class ParticleSystem;
class SceneObject;
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace NimboBlocks {

class Block;
class ColorSelector;
class TopUserInfoUI;

class GameUIManager : public NimboFramework::MonoSimpleSingleton<GameUIManager> {
 public:
  static constexpr float kSelectorHalfRange = 280;  // selector-local x limit of its pivot
  static constexpr float kPropRise = 15;            // a selected prop button rises this far
  static constexpr float kPopRise = 50;             // a score pop starts above its block
  static constexpr float kPreviewRise = 70;         // the group preview's points above its block
  static constexpr float kPanelHalfRange = 60;      // the colour panel's centre stays within this x

  // ---- fields ----
  TopUserInfoUI* topUserInfoUI = nullptr;
  ColorSelector* colorSelector = nullptr;
  engine::SceneObject* colorSelectorObject = nullptr;  // the selector's panel (shown / hidden)
  engine::SceneObject* colorSelectorPivot = nullptr;   // the point placed at the block
  engine::Text* curScoreLabel = nullptr;
  engine::Text* previewLabel = nullptr;  // the group preview's points ("+245"), hidden without one
  engine::Text* curLevelLabel = nullptr;
  engine::Text* targetScoreLabel = nullptr;
  engine::SceneObject* refreshTopAnim = nullptr;  // the new-record animation (NewRecordAnim)
  engine::SceneObject* newRecordAnim = nullptr;   // the badge that flies to the top panel's tag
  engine::Slider* scoreSlider = nullptr;
  engine::Toggle* scoreReach = nullptr;
  engine::ParticleSystem* effReach = nullptr;
  std::vector<engine::SceneObject*> propSelect;  // 0: bomb, 1: brush
  // the red-packet balance (UIRedBalance) and the online-reward button (UIOnlineRedButton),
  // shown in the red-packet edition only
  engine::SceneObject* redBalance = nullptr;
  engine::SceneObject* onlineRedBtn = nullptr;

  // ---- level start and labels ----
  // Level start: the target effect may play again, level and target labels, the top panel's
  // new-record tag from the saved game, then InitLabel().
  void Init();
  // Score, bar, target marker and best score.
  void InitLabel();
  // After each score change; a new record leaves the top panel's tag to the animation.
  void UpdateScoreLabel(bool isNewRecord);
  void UpdateTargetLabel();
  // The bar's value: (curScore - base) / (target - base) clamped to 0..1; with no distance
  // between base and target, 1 once the target is reached and 0 before.
  static float ScoreBarValue(int curScore, int base, int target);
  bool IsShowEffReach() const { return _isShowEffReach; }

  // ---- colour selector and props ----
  void ShowColorSelector(Block* block);
  // The selector's pivot at the block, the panel kept on screen (ColorSelector::onOpen).
  void PlaceColorSelector(Block* block);
  void HideColorSelector();
  bool IsColorSelectorShown() const;
  void PropSelect(PropStatus ps);
  void ClickBomb();
  void ClickBrush();

  // ---- new record ----
  void ShowNewRecordAnim();
  void OnNewRecordAnimEnd();

  // ---- pops ----
  // A crush score (CrushScore from the pool) at a world position.
  void ShowScore(int crushNum, BlockColor color, engine::Vec3 pos);
  // A floating score pop 50 units above a block.
  void PopScore(int score, Block* block);
  // ---- group preview ----
  // The points a tap on the group pointed at would score, above the block at `pos` (world).
  void ShowGroupPreview(int points, engine::Vec3 pos);
  void HideGroupPreview();

  // The world position as a position in this display's rectangle (through the main camera).
  engine::Vec3 WorldToDisplay(engine::Vec3 world) const;
  // The same into the rectangle of `rectObject`.
  static engine::Vec3 WorldToRect(engine::Vec3 world, engine::SceneObject* rectObject);

  // The level's target and the bar's base, as the labels use them.
  static int CurrentTarget();
  static int CurrentBase();

 protected:
  void OnAwake() override;

 private:
  void KeepPanelOnScreen(float pivotX);

  bool _isShowEffReach = false;
  std::vector<std::pair<engine::SceneObject*, engine::Vec2>> panelHomes_;
  engine::Vec3 newRecordAnimStart_;
};

}  // namespace NimboBlocks
