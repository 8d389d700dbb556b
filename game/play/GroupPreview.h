#pragma once
// GroupPreview: pointing at a block (a mouse hovering, a finger moving on the board) outlines
// its group with the blocks' selection markers and tells the display the points a tap would
// score (onShow), as long as nothing else is going on: the game is PLAYING on a settled board,
// no prop is selected and the tutorial is not guiding. A tap is untouched: a press clears the
// preview and the block takes it as always.
//
// The preview follows the pointer's moves only (an engine hook right after input is read), and
// changes what is drawn only when the group pointed at changes, so a still screen stays still.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace NimboBlocks {

class GroupPreview : public engine::Component {
 public:
  // The points of the group and the world position of the block pointed at.
  engine::Event<int, engine::Vec3> onShow;
  engine::Event<> onHide;

  static GroupPreview* Instance() { return current_; }
  // The cells outlined now (ascending), and the points shown.
  const std::vector<int>& Cells() const { return _cells; }
  int Points() const { return _points; }

  void OnEnable() override;
  void OnDisable() override;
  std::string TypeName() const override { return "GroupPreview"; }

 private:
  void OnInput();
  static bool Allowed();
  void Show(const std::vector<int>& cells, engine::Vec3 at);
  void Clear();

  std::vector<int> _cells;
  int _points = 0;
  int _hook = 0;
  static inline GroupPreview* current_ = nullptr;
};

}  // namespace NimboBlocks
