#pragma once
// Block: one coloured tile on the board, a component on a pooled object made from the template
// "Block" (built in Block.cpp).
//
// Index: the template · fields · pool hand-over · the press · visual states · moves · figures
//
// The template:
//   Block          Block, PoolObject, BoxCollider2D (1 x 1), Animator ("Bounce"/"Fall" on Body)
//   ├─ Body        the sprite's parent: the animator's clips squash and stretch it
//   │  ├─ Sprite   spriteRenderer: the colour picture; Refresh tweens its scale
//   │  ├─ Glow     guideEffect: the idle hint, a pulsing glowing frame over it (inactive)
//   │  └─ Select   selected: the brush selector's marker (inactive)
//   └─ ChangeColor changeColorEffect: sparkles in the new colour (inactive until used)
// The root's scale is the board's cell size (set by GameField::CreateBlock).
//
// The block array (GameField::blocks) is the truth: every move stores the block in its new cell
// and empties the old one at once, before the block starts moving on screen; `index` and `pos`
// always agree with the cell that refers to the block.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"
#include "game/data/BlockColor.h"
#include "game/board/BoardRules.h"

namespace engine {
class Animator;
class ParticleSystem;
class SceneObject;
}  // namespace engine

namespace NimboBlocks {

class Block : public engine::Component {
 public:
  static constexpr const char* kTemplateName = "Block";
  static constexpr float kMoveSeconds = 0.3f;     // a fall or a sideways move
  static constexpr float kGrayFlashSeconds = 0.3f;
  static constexpr float kRefreshHalfSeconds = 0.3f;
  static constexpr int kHighlightOrder = 12;      // above the tutorial's mask
  static inline const engine::Vec3 kNoTarget{100, 100, 100};

  // ---- fields ----
  BlockColor color = BlockColor::BLUE;
  engine::SpriteRenderer* spriteRenderer = nullptr;
  std::array<std::string, kColorCount> sprites;  // the picture of each colour value
  std::array<engine::SpriteRenderer::Material, 2> materials{engine::SpriteRenderer::Material::Normal,
                                                           engine::SpriteRenderer::Material::Grey};
  engine::Animator* animator = nullptr;
  engine::SceneObject* guideEffect = nullptr;
  engine::SceneObject* selected = nullptr;
  engine::ParticleSystem* changeColorEffect = nullptr;
  int32_t index = 0;
  CellPos pos;
  bool moving = false;

  // ---- pool hand-over ----
  // Taken: animator on, no target, draw order 0, normal material.
  void OnEnable() override;
  // Given back: hint off, animator off, the sprite's parent at scale 1; and nothing of its past
  // goes on: moves, the refresh animation, a pending grey flash, the selection marker.
  void OnDisable() override;

  // ---- the press ----
  // Accepted when the touch is enabled, the block is not moving, and either the tutorial guides
  // a block tap (GameField::guidingBlockTap) or the press is not over an interface element: the
  // board raises GameField::onBlockPressed (the game manager activates the block).
  void OnMouseDown() override;
  void SetTouchEnable(bool isEnable) { _touchEnable = isEnable; }
  bool TouchEnable() const { return _touchEnable; }

  // ---- visual states (none of them changes `color`) ----
  // Grey at once, normal again 0.3 s of game time later.
  void NoMatchClick();
  void SetHighlight(bool highlight);  // draw order 12 / 0
  // Nothing of the block (body, hint frame, selection marker) is drawn outside `clip`, in world
  // units: the board cuts off the blocks that enter from above it.
  void SetClip(std::optional<engine::Rect> clip);
  void SetGray(bool isGray);          // material 1 / 0
  void SetMatchGuide(bool isSelected);
  void SetMatchSelect(bool isSelected);
  void SetColor(BlockColor c);
  // `color` = col at once. With isShowAnim the picture shrinks to nothing in 0.3 s, changes and
  // grows back in 0.3 s; without, the colour-change sparkles play and the picture changes now.
  void Refresh(BlockColor col, bool isShowAnim);
  void PlayBounce();
  void PlayFall();

  // ---- leaving the board and moves ----
  // Empties its cell (when the cell still refers to it) and goes back to the pool.
  void Destroy();
  // Moves to its current cell's anchor in 0.3 s: in-back when falling, linear sideways. At the
  // end of a fall it falls on if cells below emptied meanwhile, bounces, then stops.
  void MoveTo(bool down);
  // Exactly at the target, not moving.
  void StopMove();
  // Falls to the lowest empty cell of the run of empty cells below (posX, posY), as the board
  // rules say (FallLanding).
  void CheckMoveDown(int posX, int posY);
  // Stores the block in `cell` of the array (emptying its old cell) and moves it there on screen;
  // the board's collapse calls it for every move the rules computed.
  void MoveToCell(CellPos cell, bool down);

  // ---- figures (tests, dumps) ----
  engine::Vec3 TargetPosition() const { return _targetPosition; }
  bool IsMatchGuideShown() const;
  bool IsMatchSelectShown() const;
  bool IsGray() const;
  int DrawOrder() const;
  // On the board: its cell refers to it and it is in use (not back in the pool).
  bool IsOnBoard() const;

  // The template's builder (registered as "Block").
  static void BuildTemplate(engine::SceneObject& root);
  // The tint of a colour for effects (sparkles, crush chips).
  static engine::Color Tint(BlockColor c);

 private:
  void StopAnimations();

  engine::Vec3 _targetPosition = kNoTarget;
  bool _touchEnable = true;
  engine::RoutineHandle _grayCall;
  engine::TweenHandle _moveTween;
  engine::SequenceHandle _refreshAnim;
  engine::TweenHandle _guidePulse;
};

}  // namespace NimboBlocks
