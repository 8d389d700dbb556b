/*
 * Runs a board block from its template through pooling, presses, visual states and moves.
 * GameField::blocks holds the block at its index, and MoveToCell() and Destroy() keep that array
 * in step with the block's own pos and index. Activation and deactivation reset the visual state,
 * because a recycled block is used again. Presses are only reported to the field through
 * onBlockPressed; the block doesn't decide what they do.
 */
#include "game/board/Block.h"

#include <filesystem>

#include "engine/core/Assets.h"
#include "engine/effects/Animator.h"
#include "engine/effects/AnimatorController.h"
#include "engine/effects/ParticlePresets.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/BoxCollider2D.h"
#include "framework/adaptation/CanvasExtensions.h"
#include "framework/core/Utils.h"
#include "framework/res/PoolMgrExternal.h"
#include "framework/res/PoolObject.h"
#include "framework/res/TemplateRegistration.h"
#include "game/board/GameField.h"
#include "game/board/Grid.h"

namespace NimboBlocks {

using engine::SceneObject;
using engine::SpriteRenderer;
using engine::Vec3;

namespace {

constexpr const char* kColorNames[kColorCount] = {"blue", "green", "orange", "red", "purple"};
constexpr float kSpriteSize = 0.96f;  // a thin gap between neighbouring blocks
constexpr float kMarkSize = 1.2f * kSpriteSize;  // the hint and the selection marker

// The error_code overload makes a failed file check count as missing art instead of throwing.
bool ArtExists(const std::string& relative) {
  std::error_code ec;
  return std::filesystem::exists(engine::Assets::Path(relative), ec);
}

// The hint (a glowing frame) and the selection marker (corner brackets) are drawn over the block
// with their own pictures; without that art they are a larger, translucent copy of the block's
// own picture.
const std::string& HintArt() {
  static const std::string art = ArtExists("art/fx/hint.svg") ? "art/fx/hint.svg" : "";
  return art;
}
const std::string& SelectArt() {
  static const std::string art = ArtExists("art/fx/select.svg") ? "art/fx/select.svg" : "";
  return art;
}

// The sprite's parent is Body, which has its own scale, separate from the one the refresh tween
// changes on the sprite object.
SceneObject* SpriteParent(const Block& b) {
  return b.spriteRenderer != nullptr ? b.spriteRenderer->Object()->Parent() : nullptr;
}

}  // namespace

// ---- the template -------------------------------------------------------------------------------

void Block::BuildTemplate(SceneObject& root) {
  root.AddComponent<NimboFramework::PoolObject>();
  // The collider is 1 x 1 while the picture is 0.96 wide, so a press just beside the picture still
  // hits the block.
  root.AddComponent<engine::BoxCollider2D>(engine::Vec2{1, 1});
  auto* anim = root.AddComponent<engine::Animator>(engine::MakeBlockController("Body"));

  SceneObject* body = SceneObject::Create("Body", &root);
  SceneObject* spriteObject = SceneObject::Create("Sprite", body);
  auto* sprite = spriteObject->AddComponent<SpriteRenderer>();
  sprite->SetSize({kSpriteSize, kSpriteSize});

  SceneObject* glow = SceneObject::Create("Glow", body, false);
  auto* glowSprite = glow->AddComponent<SpriteRenderer>();
  glowSprite->SetSize({kMarkSize, kMarkSize});
  // Without the art this is an empty name; SetMatchGuide() then puts in the block's picture when
  // the hint is shown, since the colour can differ by then.
  glowSprite->SetSprite(HintArt());
  glowSprite->SetColor(HintArt().empty() ? engine::Color{1, 1, 0.85f, 0.55f} : engine::Color::White());

  SceneObject* select = SceneObject::Create("Select", body, false);
  auto* selectSprite = select->AddComponent<SpriteRenderer>();
  selectSprite->SetSize({kMarkSize, kMarkSize});
  selectSprite->SetSprite(SelectArt());
  selectSprite->SetColor(SelectArt().empty() ? engine::Color{1, 1, 1, 0.45f} : engine::Color::White());

  SceneObject* change = SceneObject::Create("ChangeColor", &root, false);
  auto* changeEffect = change->AddComponent<engine::ParticleSystem>(engine::ParticlePresets::ColorChange(Tint(BlockColor::BLUE)));

  auto* block = root.AddComponent<Block>();
  block->spriteRenderer = sprite;
  for (int c = 0; c < kColorCount; ++c)
    block->sprites[size_t(c)] = std::string("art/blocks/") + kColorNames[c] + ".svg";
  block->animator = anim;
  block->guideEffect = glow;
  block->selected = select;
  block->changeColorEffect = changeEffect;
  // These come last because SetColor() reads the sprites table and SetHighlight() reaches the
  // marks through guideEffect and selected, which must be set by then.
  block->SetColor(BlockColor::BLUE);
  block->SetHighlight(false);
}

NIMBO_TEMPLATE(Block, Block::BuildTemplate);

engine::Color Block::Tint(BlockColor c) {
  switch (c) {
    case BlockColor::BLUE: return engine::Color::FromRgb(0x4aa8ff);
    case BlockColor::GREEN: return engine::Color::FromRgb(0x5fd86a);
    case BlockColor::ORANGE: return engine::Color::FromRgb(0xffb347);
    case BlockColor::RED: return engine::Color::FromRgb(0xff6b6b);
    case BlockColor::PURPLE: return engine::Color::FromRgb(0xc27cff);
  }
  // Reached only for a value outside the five colours.
  return engine::Color::White();
}

// ---- pool hand-over -----------------------------------------------------------------------------

void Block::OnEnable() {
  // Pairs with OnDisable(), which switches the animator off. The old move target is dropped as
  // well, so a reused block doesn't keep the place of its former cell.
  if (animator != nullptr) animator->SetEnabled(true);
  _targetPosition = kNoTarget;
  SetHighlight(false);
  SetGray(false);
}

void Block::OnDisable() {
  SetMatchGuide(false);
  SetMatchSelect(false);
  // The animator goes off before Body's scale is put back to 1 below, so it can't write over the
  // reset.
  if (animator != nullptr) animator->SetEnabled(false);
  StopAnimations();
  if (SceneObject* parent = SpriteParent(*this)) parent->SetLocalScale({1, 1, 1});
  moving = false;
}

// Brings the picture back to rest whatever was running. It doesn't touch moving, which OnDisable()
// clears separately.
void Block::StopAnimations() {
  _moveTween.Kill();
  _refreshAnim.Kill();
  // Beyond the two handles kept here, this also ends tweens that other code has started on the
  // block's object.
  engine::TweenManager::Instance().KillAll(Object());
  if (spriteRenderer != nullptr) {
    engine::TweenManager::Instance().KillAll(spriteRenderer->Object());
    spriteRenderer->Object()->SetLocalScale({1, 1, 1});
    // Refresh() sets color at once but swaps the picture halfway, so a refresh cut short may still
    // show the old picture.
    spriteRenderer->SetSprite(sprites[size_t(color)]);
  }
  if (_grayCall) StopRoutine(_grayCall);
  _grayCall = {};
  SetGray(false);
}

// ---- the press ----------------------------------------------------------------------------------

void Block::OnMouseDown() {
  // A block in motion takes no presses: its array entry already names the new cell while its
  // picture is still on the way.
  if (!_touchEnable || moving) return;
  GameField* field = GameField::TryInstance();
  if (field == nullptr) return;
  // Interface over the block normally swallows the press; guidingBlockTap lets it through all the
  // same.
  if (!field->guidingBlockTap && NimboFramework::CanvasExtensions::IsPointerOverUIObject()) return;
  field->onBlockPressed.Raise(this);
}

// ---- visual states ------------------------------------------------------------------------------

void Block::NoMatchClick() {
  SetGray(true);
  // Dropping the pending call gives a repeated press the full flash time, instead of ending with
  // the first one's timer.
  if (_grayCall) StopRoutine(_grayCall);
  _grayCall = NimboFramework::Utils::DelayInvoke(this, kGrayFlashSeconds, [this] {
    _grayCall = {};
    SetGray(false);
  });
}

// The marks are clipped along with the picture; at 1.2 times its size they would otherwise stick
// out past the edge.
void Block::SetClip(std::optional<engine::Rect> clip) {
  if (spriteRenderer != nullptr) spriteRenderer->SetWorldClip(clip);
  for (SceneObject* part : {guideEffect, selected})
    if (part != nullptr)
      if (auto* r = part->GetComponent<SpriteRenderer>()) r->SetWorldClip(clip);
}

// Keeps the three layers in order whichever base is used: without highlight the picture is at 0,
// the hint at 1 and the selection marker at 2.
void Block::SetHighlight(bool highlight) {
  const int order = highlight ? kHighlightOrder : 0;
  if (spriteRenderer != nullptr) spriteRenderer->SetSortingOrder(order);
  if (guideEffect != nullptr)
    if (auto* r = guideEffect->GetComponent<SpriteRenderer>()) r->SetSortingOrder(order + 1);
  if (selected != nullptr)
    if (auto* r = selected->GetComponent<SpriteRenderer>()) r->SetSortingOrder(order + 2);
}

void Block::SetGray(bool isGray) {
  if (spriteRenderer != nullptr) spriteRenderer->SetMaterial(materials[isGray ? 1 : 0]);
}

void Block::SetMatchGuide(bool isSelected) {
  if (guideEffect == nullptr) return;
  // A pulse cut short leaves the hint at some size between 1 and 1.12, so the scale is reset
  // before a new pulse starts or the hint is hidden.
  _guidePulse.Kill();
  guideEffect->SetLocalScale({1, 1, 1});
  if (isSelected) {
    if (HintArt().empty())
      if (auto* r = guideEffect->GetComponent<SpriteRenderer>()) r->SetSprite(sprites[size_t(color)]);
    guideEffect->SetActive(true);
    // A few slow pulses, then the hint holds at its size (an even count ends where it began).
    constexpr int kHintPulses = 6;
    // Each loop is one leg of 0.5 s, out or back, so six make three swells in 3 seconds.
    _guidePulse = engine::DOScale(guideEffect, 1.12f, 0.5f).SetEase(engine::Ease::InOutSine).SetLoops(kHintPulses, engine::LoopType::Yoyo);
  } else {
    guideEffect->SetActive(false);
  }
}

void Block::SetMatchSelect(bool isSelected) {
  if (selected == nullptr) return;
  if (isSelected && SelectArt().empty())
    if (auto* r = selected->GetComponent<SpriteRenderer>()) r->SetSprite(sprites[size_t(color)]);
  selected->SetActive(isSelected);
}

void Block::SetColor(BlockColor c) {
  color = c;
  if (spriteRenderer != nullptr) spriteRenderer->SetSprite(sprites[size_t(c)]);
}

// Changes the colour either with a shrink-and-grow sequence or at once with a particle burst. In
// both cases color is new straight away, so game logic needn't wait for the picture.
void Block::Refresh(BlockColor col, bool isShowAnim) {
  color = col;
  if (spriteRenderer == nullptr) return;
  SceneObject* picture = spriteRenderer->Object();
  // Two sequences would pull at the same scale. A new animated refresh carries on from whatever
  // size the old one had reached.
  _refreshAnim.Kill();
  if (isShowAnim) {
    // 1. Shrink to nothing, 2. the new picture, 3. grow back.
    _refreshAnim = engine::DOSequence()
                       .Append(engine::DOScale(picture, 0.f, kRefreshHalfSeconds))
                       .AppendCallback([this] { spriteRenderer->SetSprite(sprites[size_t(color)]); })
                       .Append(engine::DOScale(picture, 1.f, kRefreshHalfSeconds));
    // The callback uses this block, so the sequence is tied to the life of its object.
    _refreshAnim.SetLink(Object());
    return;
  }
  // The sequence killed above may have left the picture shrunk, even to nothing.
  picture->SetLocalScale({1, 1, 1});
  if (changeColorEffect != nullptr) {
    changeColorEffect->SetSettings(engine::ParticlePresets::ColorChange(Tint(col)));
    // An effect that is already active gets no new activation to play on, so it has to be
    // restarted.
    if (changeColorEffect->Object()->ActiveSelf()) changeColorEffect->Restart();
    else changeColorEffect->Object()->SetActive(true);  // plays on activation
  }
  spriteRenderer->SetSprite(sprites[size_t(col)]);
}

void Block::PlayBounce() {
  if (animator != nullptr && animator->HasController()) animator->SetTrigger("Bounce");
}

void Block::PlayFall() {
  if (animator != nullptr && animator->HasController()) animator->SetTrigger("Fall");
}

// ---- leaving the board and moves ----------------------------------------------------------------

void Block::Destroy() {
  auto& cells = GameField::blocks;
  // The entry is cleared only if it still holds this block, so a stale index can't erase another
  // block that has taken the cell. It must happen before recycling, or the array would go on
  // pointing at a pooled block.
  if (index >= 0 && size_t(index) < cells.size() && cells[size_t(index)] == this) cells[size_t(index)] = nullptr;
  NimboFramework::PoolMgrExternal::Recycle(this);
}

// Expects index to name the destination already, since the target is read from that cell's grid
// object; MoveToCell() sees to this.
void Block::MoveTo(bool down) {
  // 1. Moving, towards the anchor of its cell.
  moving = true;
  GameField* field = GameField::TryInstance();
  if (field != nullptr && index >= 0 && size_t(index) < field->grids.size() && field->grids[size_t(index)] != nullptr)
    _targetPosition = field->grids[size_t(index)]->Object()->Position();
  // 2. The tween: in-back when falling, linear sideways.
  _moveTween = engine::DOMove(Object(), _targetPosition, kMoveSeconds)
                   .SetEase(down ? engine::Ease::InBack : engine::Ease::Linear)
                   .OnComplete([this, down] {
                     // 3. Cells below may have emptied while it fell: fall on; then rest.
                     if (down) {
                       CheckMoveDown(pos.x, pos.y);
                       PlayBounce();
                     }
                     StopMove();
                   });
}

void Block::StopMove() {
  Object()->SetPosition(_targetPosition);
  moving = false;
}

// The whole fall is one move to the landing cell, and it takes kMoveSeconds however many cells it
// spans.
void Block::CheckMoveDown(int posX, int posY) {
  GameField* field = GameField::TryInstance();
  if (field == nullptr) return;
  // 1. The last empty cell of the unbroken run below; 2. none: resting on a block or the bottom.
  const int landing = FallLanding(field->ToBoard(), {posX, posY});
  if (landing < 0) return;
  // 3. The array first, then the move.
  MoveToCell(field->CellPosOf(landing), true);
}

// Updates the array before the tween starts, so other checks see the old cell free and the new one
// taken during the flight. The cell must lie on the board, as its index is used unchecked, and
// should be empty: a block already there is overwritten, not recycled.
void Block::MoveToCell(CellPos cell, bool down) {
  GameField* field = GameField::TryInstance();
  if (field == nullptr) return;
  auto& cells = GameField::blocks;
  if (index >= 0 && size_t(index) < cells.size() && cells[size_t(index)] == this) cells[size_t(index)] = nullptr;
  pos = cell;
  index = field->CellIndex(cell);
  cells[size_t(index)] = this;
  MoveTo(down);
}

// ---- figures ------------------------------------------------------------------------------------

bool Block::IsMatchGuideShown() const { return guideEffect != nullptr && guideEffect->ActiveSelf(); }
bool Block::IsMatchSelectShown() const { return selected != nullptr && selected->ActiveSelf(); }
bool Block::IsGray() const { return spriteRenderer != nullptr && spriteRenderer->IsGrey(); }
int Block::DrawOrder() const { return spriteRenderer != nullptr ? spriteRenderer->SortingOrder() : 0; }

// Index alone proves nothing, because Destroy() leaves it set on a recycled block; the array entry
// must also point back to this block.
bool Block::IsOnBoard() const {
  const auto& cells = GameField::blocks;
  return Object() != nullptr && Object()->ActiveInHierarchy() && index >= 0 && size_t(index) < cells.size() &&
         cells[size_t(index)] == this;
}

}  // namespace NimboBlocks
