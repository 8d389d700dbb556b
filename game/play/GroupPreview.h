#pragma once
// GroupPreview: pointing at a block (a mouse hovering, a finger moving on the board) outlines
// its group with the blocks' selection markers and tells the display the points a tap would
// score (onShow), as long as nothing else is going on: the game is PLAYING on a settled board,
// no prop is selected and the tutorial is not guiding. A tap is untouched: a press clears the
// preview and the block takes it as always.
//
// The keyboard cursor (KeyboardPlay) points the same way (PointAt).
//
// The preview follows the pointer's moves only (an engine hook right after input is read), and
// changes what is drawn only when the group pointed at changes, so a still screen stays still.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace NimboBlocks {

class Block;

class GroupPreview : public engine::Component {
 public:
  // The points of the group and the world position of the block pointed at.
  engine::Event<int, engine::Vec3> onShow;
  engine::Event<> onHide;

  static GroupPreview* Instance() { return current_; }
  // The cells outlined now (ascending), and the points shown.
  const std::vector<int>& Cells() const { return _cells; }
  int Points() const { return _points; }

  // The keyboard cursor's cell: its group outlined (a lone block on its own) and its points.
  void PointAt(int cell);
  // A preview may show now: PLAYING on a settled board, no prop selected, no tutorial guiding.
  static bool Allowed();

  void OnEnable() override;
  void OnDisable() override;
  std::string TypeName() const override { return "GroupPreview"; }

 private:
  void OnInput();
  // The cells of the group of `block` (ascending); a lone block only when `lone`.
  static std::vector<int> CellsOf(Block* block, bool lone);
  void Show(const std::vector<int>& cells, engine::Vec3 at);
  void Clear();

  std::vector<int> _cells;
  int _points = 0;
  int _hook = 0;
  static inline GroupPreview* current_ = nullptr;
};

}  // namespace NimboBlocks
