/*
 * Builds and runs the panel in which the player picks a new colour for one block. Open raises
 * onOpen, lets ShowColors take the block as target and lay out the colour buttons, then shows the
 * panel. From there ClickColor repaints the block or Close gives up; both hide the panel, release
 * the target through OnDisable and reset the selected prop. A button's position among the children
 * of colorsParent is its colour value, so the two orders must stay the same.
 */
#include "game/play/ColorSelector.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "framework/audio/AudioManager.h"
#include "game/board/Block.h"
#include "game/board/GameField.h"
#include "game/data/GameConfigManager.h"
#include "game/data/GameDataManager.h"
#include "game/data/UserDataManager.h"
#include "game/play/GameManager.h"
#include "game/play/LevelManager.h"
#include "game/play/TutorialManager.h"
#include "engine/ui/UiKit.h"
#include "game/play/Palette.h"

namespace NimboBlocks {

using engine::UiKit;

namespace {

constexpr const char* kSwatches[kColorCount] = {"art/ui/swatch_blue.svg", "art/ui/swatch_green.svg",
                                                "art/ui/swatch_orange.svg", "art/ui/swatch_red.svg",
                                                "art/ui/swatch_purple.svg"};

bool TutorialGuiding() {
  TutorialManager* tutorial = TutorialManager::Instance();
  return tutorial != nullptr && tutorial->IsGuiding();
}

// The level manager's configuration comes first, then the board's; with neither present, the table
// is asked for the static curLevel.
int LevelMaxColor() {
  if (LevelManager* level = LevelManager::Instance()) return level->levelConfig().maxColor;
  if (GameField* field = GameField::Instance()) return field->CurrentLevelConfig().maxColor;
  return GameConfigManager::Instance().GetLevelConfig(LevelManager::curLevel).maxColor;
}

}  // namespace

ColorSelector* ColorSelector::Create(engine::SceneObject* parent) {
  engine::SceneObject* root = UiKit::Element("ColorSelector", parent, {0, 0}, {720, 1280});
  UiKit::Fill(root);
  // With its own sorting, the panel can be lifted above other canvases, which SetHighlight does
  // through the order.
  auto* layer = root->AddComponent<engine::Canvas>();
  layer->SetOverrideSorting(true);
  auto* rays = root->AddComponent<engine::GraphicRaycaster>();
  engine::SceneObject* pivot = UiKit::Element("Pivot", root, {0, 0}, {0, 0});
  UiKit::Picture("Panel", pivot, {0, 120}, {600, 150}, "art/ui/color_panel.svg", Palette::kCream);
  UiKit::Picture("Pointer", pivot, {0, 40}, {40, 30}, "art/ui/color_pointer.svg", Palette::kCream);
  engine::SceneObject* colors = UiKit::Element("Colors", pivot, {0, 120}, {560, 110});
  // Added before the buttons, because their click handlers capture this pointer.
  auto* selector = root->AddComponent<ColorSelector>();
  for (int c = 0; c < kColorCount; ++c) {
    // The five buttons start at -2 to +2 times kButtonSpacing; ShowColors moves the offered ones
    // each time it runs.
    engine::Button* button = UiKit::MakeButton("Color" + std::to_string(c), colors, {-2 * kButtonSpacing + kButtonSpacing * c, 0}, {96, 96}, kSwatches[c], Block::Tint(static_cast<BlockColor>(c)), "ClickColor" + std::to_string(c));
    button->onClick.Add([selector, c] { selector->ClickColor(c); }, selector);
  }
  engine::Button* close = UiKit::MakeButton("Close", pivot, {290, 190}, {64, 64}, "art/ui/btn_close.svg", Palette::kBrown, "CloseColorSelector");
  close->onClick.Add([selector] { selector->Close(); }, selector);
  selector->pivot = pivot;
  selector->colorsParent = colors;
  selector->canvas = layer;
  selector->raycaster = rays;
  root->SetActive(false);
  // The one of the scene from now on, even while its panel has never been shown (a component on
  // an inactive object wakes only when first shown).
  SetInstance(selector);
  return selector;
}

void ColorSelector::Open(Block* block) {
  ColorSelector* selector = Instance();
  if (selector == nullptr) return;
  // Listeners run before the target changes and before the panel is shown.
  selector->onOpen.Raise(block);
  selector->ShowColors(block);
  selector->Object()->SetActive(true);
}

bool ColorSelector::IsShown() const { return Object() != nullptr && Object()->ActiveInHierarchy(); }

bool ColorSelector::IsColorOffered(int color) const {
  if (colorsParent == nullptr || color < 0 || color >= static_cast<int>(colorsParent->Children().size())) return false;
  // Asks for the button's own flag, so the answer does not depend on whether the panel itself is
  // visible.
  return colorsParent->Children()[size_t(color)]->ActiveSelf();
}

void ColorSelector::ShowColors(Block* block) {
  // 1. Highlighted, with its target.
  SetHighlight(true);
  // The panel can be opened for another block while one is still held; the old one must lose its
  // marks here, since the pointer to it is overwritten next.
  if (_targetBlock != nullptr && _targetBlock != block) {
    _targetBlock->SetHighlight(false);
    _targetBlock->SetMatchSelect(false);
  }
  _targetBlock = block;
  if (block != nullptr) {
    block->SetMatchSelect(true);
    block->SetHighlight(true);
  }
  // 2. The level's colours except the block's own.
  if (colorsParent == nullptr) return;
  const auto& buttons = colorsParent->Children();
  // All are switched off first, so no button from an earlier block or level stays visible.
  for (engine::SceneObject* button : buttons) button->SetActive(false);
  // The smallest of the three limits keeps the index inside both the colour range and the list of
  // buttons.
  const int shown = std::min<int>(std::min(LevelMaxColor(), kColorCount), static_cast<int>(buttons.size()));
  std::vector<engine::SceneObject*> offered;
  for (int i = 0; i < shown; ++i)
    if (block == nullptr || i != static_cast<int>(block->color)) offered.push_back(buttons[size_t(i)]);
  // The offered buttons side by side, centred in the panel.
  for (size_t k = 0; k < offered.size(); ++k) {
    // Four offered buttons stand at -1.5, -0.5, 0.5 and 1.5 times kButtonSpacing, and a single one
    // at 0.
    const float x = (static_cast<float>(k) - (static_cast<float>(offered.size()) - 1) / 2) * kButtonSpacing;
    engine::RectTransform::Of(offered[k])->SetAnchoredPosition({x, 0});
    offered[k]->SetActive(true);
  }
}

void ColorSelector::SetHighlight(bool isHighlight) {
  _highlighted = isHighlight;
  if (canvas != nullptr) canvas->SetSortingOrder(isHighlight ? kHighlightOrder : 0);
  // Without the highlight the raycaster is off, so the panel's buttons take no taps.
  if (raycaster != nullptr) raycaster->SetEnabled(isHighlight);
}

void ColorSelector::ClickColor(int color) {
  // 1. Only with a target; during the tutorial only its colour.
  if (_targetBlock == nullptr) return;
  TutorialManager* tutorial = TutorialManager::Instance();
  // Read once before anything changes, so the whole click follows one answer. True also means that
  // tutorial is not null, which the uses below rely on.
  const bool guiding = TutorialGuiding();
  if (guiding && color != static_cast<int>(tutorial->targetColor)) return;
  // 2. The new colour, at once.
  Block* block = _targetBlock;
  // A block that has left the board keeps its colour.
  if (block->IsOnBoard()) block->Refresh(static_cast<BlockColor>(color), false);
  // 3. Hidden (the disable handling lets the target go).
  Object()->SetActive(false);
  // Called directly as well, so the target is gone before the steps below. A repeated run finds no
  // target and only sets the highlight off again.
  OnDisable();
  // 4. The board is searched again once nothing moves.
  if (GameField* field = GameField::Instance()) field->StartCheckMatches();
  // 5. Deselected.
  if (GameManager* gm = GameManager::Instance()) gm->SetPropStatus(PropStatus::NONE);
  NimboFramework::AudioManager::Instance().PlaySound("kUseBrush");
  // 6. The tutorial goes on in 0.5 s.
  if (guiding) {
    // A guided repaint returns from this branch, so it neither uses up a brush nor raises
    // useBrushCnt.
    tutorial->HideMask();
    tutorial->GoNext(0.5f);
    return;
  }
  // 7. One brush taken and counted.
  UserData& user = UserDataManager::Instance().data;
  // Raised before the stock moves, so listeners to PropChangeEvent already see this use counted.
  GameDataManager::Instance().data.useBrushCnt += 1;
  user.SetBrush(user.Brush() - 1);
}

// Leaves the block's colour and the brush stock as they were, and starts no search of the board.
void ColorSelector::Close() {
  Object()->SetActive(false);
  OnDisable();
  if (GameManager* gm = GameManager::Instance()) gm->SetPropStatus(PropStatus::NONE);
}

void ColorSelector::OnDisable() {
  // The marks must come off before the pointer is cleared, as nothing else here remembers which
  // block carries them.
  if (_targetBlock != nullptr) {
    _targetBlock->SetHighlight(false);
    _targetBlock->SetMatchSelect(false);
  }
  _targetBlock = nullptr;
  SetHighlight(false);
}

}  // namespace NimboBlocks
