#include "game/play/TutorialManager.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <string_view>

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/platform/AdManager.h"
#include "game/board/Block.h"
#include "game/board/GameField.h"
#include "game/data/UserDataManager.h"
#include "game/play/ColorSelector.h"
#include "game/play/GameManager.h"
#include "game/play/PropButton.h"
#include "game/play/TutorialConfig.h"
#include "game/data/GameTrack.h"
#include "engine/ui/UiKit.h"

namespace NimboBlocks {

using engine::UiKit;

namespace {

UserData& User() { return UserDataManager::Instance().data; }

bool BoardReady() {
  GameField* field = GameField::TryInstance();
  return field != nullptr && field->IsAllBlockReady();
}

}  // namespace

// ---- set-up ------------------------------------------------------------------------------------

TutorialManager* TutorialManager::Create(engine::SceneObject* canvas) {
  engine::SceneObject* root = UiKit::Element("TutorialManager", canvas, {0, 0}, {720, 1280});
  UiKit::Fill(root);
  engine::Image* dark = UiKit::Panel("Mask", root, {0, 0}, {720, 1280}, engine::Color{0, 0, 0, 0.65f});
  UiKit::Fill(dark->Object());
  dark->SetRaycastTarget(false);  // presses reach the highlighted elements and the blocks
  auto* layer = dark->Object()->AddComponent<engine::Canvas>();
  layer->SetOverrideSorting(true);
  layer->SetSortingOrder(kHighlightOrder - 1);
  // The pointing hand: its fingertip (41, 6 of the 120 x 140 picture) is the point it shows.
  engine::Image* hand = UiKit::Panel("Finger", dark->Object(), {0, 0}, {96, 112}, engine::Color::White());
  hand->SetSprite("art/ui/finger.svg");
  hand->SetPreserveAspect(true);
  engine::RectTransform::Of(hand->Object())->SetPivot({41.f / 120.f, 1.f - 6.f / 140.f});
  hand->SetRaycastTarget(false);
  auto* handLayer = hand->Object()->AddComponent<engine::Canvas>();  // above the highlighted elements
  handLayer->SetOverrideSorting(true);
  handLayer->SetSortingOrder(kHighlightOrder + 1);
  hand->Object()->SetActive(false);
  dark->Object()->SetActive(false);
  auto* tutorial = root->AddComponent<TutorialManager>();
  tutorial->mask = dark->Object();
  tutorial->finger = hand->Object();
  return tutorial;
}

void TutorialManager::OnDestroy() {
  MonoSimpleSingleton<TutorialManager>::OnDestroy();
  if (GameField* field = GameField::TryInstance()) field->guidingBlockTap = false;
}

void TutorialManager::TellBoardOfTheStep() {
  if (GameField* field = GameField::TryInstance()) field->guidingBlockTap = _isGuiding && guideType == GuideType::CLICK_BLOCK;
}

// ---- the script --------------------------------------------------------------------------------

std::vector<BlockColor> TutorialManager::ParseGrid(const std::string& gridInit) {
  std::vector<BlockColor> colors;
  if (gridInit.empty()) return colors;
  size_t start = 0;
  while (true) {
    const size_t comma = gridInit.find(',', start);
    const size_t end = comma == std::string::npos ? gridInit.size() : comma;
    std::string_view piece(gridInit.data() + start, end - start);
    while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
    while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
    int value = -1;
    auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    const bool whole = ec == std::errc() && ptr == piece.data() + piece.size() && !piece.empty();
    colors.push_back(whole && value >= 0 && value < kColorCount ? static_cast<BlockColor>(value) : BlockColor::BLUE);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return colors;
}

void TutorialManager::Init() {
  // 1. The tutorial board's colours.
  _initBlocks = ParseGrid(TutorialConfig::Instance().gridInit);
  // 2. The board: tutorial colours on a board that is not restored; untouchable blocks.
  if (GameField* field = GameField::TryInstance()) {
    field->tutorialColors.assign(_initBlocks.size(), 0);
    for (size_t i = 0; i < _initBlocks.size(); ++i) field->tutorialColors[i] = static_cast<int>(_initBlocks[i]);
    field->InitBlocks();
  }
  // 3. The steps.
  if (_guide) StopRoutine(_guide);
  _guide = StartRoutine(DoGuide());
}

engine::Routine TutorialManager::DoGuide() {
  while (true) {
    // 1-2. Guiding, once the board is ready.
    _isGuiding = true;
    TellBoardOfTheStep();
    co_await engine::WaitUntil([] { return BoardReady(); });
    // 3. The step to do, or the end.
    const int step = User().guideStep;
    const GuideStepConfig* config = TutorialConfig::Instance().FindStep(step);
    if (config == nullptr) {
      FinishGuide();
      co_return;
    }
    // 4. Begun.
    Guide(*config);
    // 5. Until it is completed or the tutorial has ended.
    co_await engine::WaitUntil([step] { return User().guideStep != step || User().isFinishTutorial; });
    // 6. The next step.
    if (User().isFinishTutorial) co_return;
  }
}

void TutorialManager::Guide(const GuideStepConfig& config) {
  GameTrack::Guide(config.stepId);
  guideType = config.guideType;
  TellBoardOfTheStep();
  switch (config.guideType) {
    case GuideType::CLICK_BLOCK:
      GuideClickBlock(GetBlock(config.blockIndex));
      break;
    case GuideType::CLICK_PROP:
      GuideClickProp(config.propType);
      break;
    case GuideType::BLOCK_BRUSH:
      targetColor = config.selectColor;
      GuideChangeColor(config.selectColor);
      break;
  }
}

// ---- the three kinds of step -------------------------------------------------------------------

void TutorialManager::GuideClickBlock(Block* block) {
  // 1. No block there: the tutorial cannot go on.
  if (block == nullptr) {
    FinishGuide();
    return;
  }
  // 2. Its group above the mask. A tap on any of them crushes the same group; but with the bomb
  //    or the brush selected the tap acts on the tapped block alone, and the steps after it
  //    expect this block (a bomb one cell off leaves another colour under the brush, and when that
  //    is the step's colour the selector cannot offer it), so then only the block takes the tap.
  const bool groupTakesTheTap = GameManager::propStatus == PropStatus::NONE;
  if (GameField* field = GameField::TryInstance())
    for (const Matches& match : field->matches) {
      if (std::find(match.blocks.begin(), match.blocks.end(), block) == match.blocks.end()) continue;
      for (Block* member : match.blocks) {
        member->SetHighlight(true);
        member->SetTouchEnable(groupTakesTheTap);
      }
      break;
    }
  // 3. The block itself.
  block->SetHighlight(true);
  block->SetTouchEnable(true);
  // 4-5. The finger and the mask.
  const engine::Vec3 at = block->Object()->Position();
  ShowMaskWithFinger([this, at] { ShowFinger(at); });
}

void TutorialManager::GuideClickProp(PropType type) {
  // 1. Its button, when there is one.
  PropButton* button = PropButton::Find(type);
  if (button == nullptr) return;
  // 2. Above the mask.
  button->SetHighlight(true);
  // 3-4. The finger and the mask.
  engine::SceneObject* target = button->Object();
  ShowMaskWithFinger([this, target] { ShowFingerAt(target); });
}

void TutorialManager::GuideChangeColor(BlockColor color) {
  ColorSelector* selector = ColorSelector::TryInstance();
  // 1. The selector at the block of the preceding step, unless it is open.
  if (selector == nullptr || !selector->IsShown()) {
    if (const GuideStepConfig* previous = TutorialConfig::Instance().FindStep(User().guideStep - 1))
      if (Block* block = GetBlock(previous->blockIndex)) ColorSelector::Open(block);
    selector = ColorSelector::TryInstance();
  }
  if (selector == nullptr) return;
  // 2. Above the mask.
  selector->SetHighlight(true);
  // 3-4. The finger at the colour's button, and the mask.
  engine::SceneObject* target = selector->Object();
  const int c = static_cast<int>(color);
  if (selector->colorsParent != nullptr && c >= 0 && c < static_cast<int>(selector->colorsParent->Children().size()))
    target = selector->colorsParent->Children()[size_t(c)];
  ShowMaskWithFinger([this, target] { ShowFingerAt(target); });
}

// ---- cells -------------------------------------------------------------------------------------

Block* TutorialManager::GetBlock(int idx) const {
  if (idx < 0 || idx >= static_cast<int>(GameField::blocks.size())) return nullptr;
  Block* block = GameField::blocks[size_t(idx)];
  return block != nullptr && block->IsOnBoard() ? block : nullptr;
}

BlockColor TutorialManager::GetBlockColor(int idx) const {
  if (idx < 0 || idx >= static_cast<int>(_initBlocks.size())) return BlockColor::BLUE;
  return _initBlocks[size_t(idx)];
}

// ---- mask and finger ---------------------------------------------------------------------------

void TutorialManager::ShowFinger(engine::Vec3 worldPos) {
  if (finger == nullptr || mask == nullptr) return;
  // The world position on the screen through the main camera, then in the mask's rectangle.
  const engine::Camera* camera = engine::Camera::Main();
  engine::Vec2 inMask{};
  if (camera == nullptr || !engine::RectTransform::Of(mask)->ScreenToLocal(camera->WorldToScreenPoint(worldPos).XY(), inMask))
    return;
  PlaceFinger({inMask.x, inMask.y, 0});
}

void TutorialManager::ShowFingerAt(engine::SceneObject* element) {
  if (finger == nullptr || mask == nullptr || element == nullptr) return;
  // An interface element: its position in the mask's own coordinates, both laid out first.
  engine::RectTransform::Of(mask)->Refresh();
  engine::RectTransform::Of(element)->Refresh();
  engine::Vec3 local = mask->InverseTransformPoint(element->Position());
  local.z = 0;
  PlaceFinger(local);
}

void TutorialManager::PlaceFinger(engine::Vec3 local) {
  finger->SetLocalPosition(local);
  finger->SetActive(true);
  // It pulses a few times as it points, then holds at its size.
  constexpr int kFingerPulses = 8;
  engine::TweenManager::Instance().KillAll(finger);
  finger->SetLocalScale({1, 1, 1});
  engine::DOScale(finger, 0.75f, 0.4f).SetLoops(kFingerPulses, engine::LoopType::Yoyo);
}

void TutorialManager::ShowMaskWithFinger(std::function<void()> showFinger) {
  if (_fingerCall) StopRoutine(_fingerCall);
  _fingerCall = {};
  if (IsMaskShown()) {
    showFinger();
  } else {
    if (finger != nullptr) finger->SetActive(false);
    _fingerCall = DelayCall(kFingerDelay, [this, showFinger] {
      _fingerCall = {};
      showFinger();
    });
  }
  if (mask != nullptr) mask->SetActive(true);
}

bool TutorialManager::IsMaskShown() const { return mask != nullptr && mask->ActiveSelf(); }

void TutorialManager::HideMask() {
  if (_fingerCall) StopRoutine(_fingerCall);
  _fingerCall = {};
  if (finger != nullptr) {
    engine::TweenManager::Instance().KillAll(finger);
    finger->SetActive(false);
  }
  if (mask != nullptr) mask->SetActive(false);
}

// ---- progress ----------------------------------------------------------------------------------

void TutorialManager::GoNext(float delay) {
  if (delay <= 0) {
    User().guideStep += 1;
    return;
  }
  DelayCall(delay, [] { User().guideStep += 1; });
}

void TutorialManager::FinishGuide() {
  // 1. Done for good.
  _isGuiding = false;
  TellBoardOfTheStep();
  HideMask();
  User().isFinishTutorial = true;
  // 2. Every block back to normal.
  for (Block* block : GameField::blocks)
    if (block != nullptr && block->IsOnBoard()) {
      block->SetHighlight(false);
      block->SetTouchEnable(true);
    }
  for (PropType type : {PropType::REFRESH, PropType::BOMB, PropType::BRUSH})
    if (PropButton* button = PropButton::Find(type)) button->SetHighlight(false);
  // 3. The banner advertisement at the bottom.
  NimboFramework::AdManager::Instance().ShowBanner(false);
  // 4. The new-user reward's offer (0.5 s later, in the red-packet edition with it enabled).
  onFinishGuide.Raise();
}

}  // namespace NimboBlocks
