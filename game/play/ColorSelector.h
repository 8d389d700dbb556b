#pragma once
// ColorSelector: the brush's colour choice, a panel of the head-up display (ColorSelector::Create).
//   pivot          the point placed at the chosen block
//   colorsParent   its child i is the button of colour value i
//   canvas         the drawing layer: order 12 while highlighted, else 0
//   raycaster      its input receiver, on while highlighted
//   _targetBlock   the block being recoloured, or none
//
// Opened by Open(): it raises onOpen (the head-up display places the pivot at the block), then
// shows the colours and the panel.
#include "engine/core/Event.h"
#include "framework/core/MonoSimpleSingleton.h"
#include "game/data/BlockColor.h"

namespace engine {
class Canvas;
class GraphicRaycaster;
class SceneObject;
}  // namespace engine

namespace NimboBlocks {

class Block;

class ColorSelector : public NimboFramework::MonoSimpleSingleton<ColorSelector> {
 public:
  static constexpr int kHighlightOrder = 12;
  static constexpr float kButtonSpacing = 110;  // canvas units between two colour buttons

  engine::SceneObject* pivot = nullptr;
  engine::SceneObject* colorsParent = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::GraphicRaycaster* raycaster = nullptr;
  // Raised as it opens at a block, before the colours show.
  engine::Event<Block*> onOpen;

  // The panel under `parent` (a full-screen interface element), hidden.
  static ColorSelector* Create(engine::SceneObject* parent);
  // Opens the selector of the scene at `block`: onOpen, the colours (ShowColors), the panel.
  static void Open(Block* block);

  // 1. highlighted; the target is `block`, with its marker shown and drawn at order 12;
  // 2. the buttons of the level's colours (below maxColor, at most five) except the block's own.
  void ShowColors(Block* block);
  void SetHighlight(bool isHighlight);
  // A colour button: ignored without a target, or during the tutorial for any colour but its
  // target; the block takes the colour (no animation), the selector hides, the board is searched
  // again, the brush is deselected ("kUseBrush"); the tutorial moves on after 0.5 s, otherwise
  // one brush is taken and counted.
  void ClickColor(int color);
  // The close control: hidden and deselected; nothing is taken.
  void Close();

  Block* TargetBlock() const { return _targetBlock; }
  bool IsShown() const;
  bool IsHighlighted() const { return _highlighted; }
  // The colour buttons shown now, by colour value.
  bool IsColorOffered(int color) const;

  void OnDisable() override;

 private:
  Block* _targetBlock = nullptr;
  bool _highlighted = false;
};

}  // namespace NimboBlocks
