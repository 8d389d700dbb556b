#pragma once
// KeyboardPlay: the board by keyboard. The arrows move a cursor over the board's cells (it
// starts at the centre on the first arrow); the cursor points the way the mouse does
// (GroupPreview::PointAt: its group outlined with its points, a lone block outlined alone).
// Enter or Space presses the block under the cursor, and 1 to 3 the refresh, bomb and brush
// buttons, each through the pointer's own path at the element's screen point (in the next
// frame), and only when the
// element itself would take that press (a popup on top takes nothing from the keyboard). Escape
// is the back key (the engine's).
#include "engine/scene/Component.h"
#include "game/board/BoardRules.h"

namespace engine {
class SceneObject;
}

namespace NimboBlocks {

class KeyboardPlay : public engine::Component {
 public:
  static KeyboardPlay* Instance() { return current_; }
  // The cursor's cell, or none before the first arrow.
  bool HasCursor() const { return _hasCursor; }
  CellPos Cursor() const { return _cursor; }

  void OnEnable() override;
  void OnDisable() override;
  std::string TypeName() const override { return "KeyboardPlay"; }

 private:
  void OnInput();
  void Move(int dx, int dy);
  // A press at `target`'s screen point when nothing covers it there.
  static void PressIfOnTop(engine::SceneObject* target, bool worldTarget);

  bool _hasCursor = false;
  CellPos _cursor;
  int _hook = 0;
  static inline KeyboardPlay* current_ = nullptr;
};

}  // namespace NimboBlocks
