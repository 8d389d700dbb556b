#include "game/play/KeyboardPlay.h"

#include <algorithm>

#include "engine/app/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "game/board/Block.h"
#include "game/board/GameField.h"
#include "game/play/GroupPreview.h"
#include "game/play/PropButton.h"

namespace NimboBlocks {

void KeyboardPlay::OnEnable() {
  current_ = this;
  _hook = engine::Engine::Instance().AddHook(engine::FramePhase::Input, [this] { OnInput(); });
}

void KeyboardPlay::OnDisable() {
  engine::Engine::Instance().RemoveHook(_hook);
  _hook = 0;
  if (current_ == this) current_ = nullptr;
}

void KeyboardPlay::OnInput() {
  using engine::Key;
  for (Key key : engine::Input::Instance().Keys()) {
    switch (key) {
      case Key::Left: Move(-1, 0); break;
      case Key::Right: Move(1, 0); break;
      case Key::Up: Move(0, -1); break;  // row 0 is the top
      case Key::Down: Move(0, 1); break;
      case Key::Confirm:
        if (GameField* field = GameField::Instance(); field != nullptr && _hasCursor)
          if (Block* block = field->BlockAt(_cursor)) PressIfOnTop(block->Object(), true);
        break;
      case Key::Number1:
      case Key::Number2:
      case Key::Number3: {
        const PropType type = key == Key::Number1 ? PropType::REFRESH : key == Key::Number2 ? PropType::BOMB : PropType::BRUSH;
        if (PropButton* button = PropButton::Find(type)) PressIfOnTop(button->Object(), false);
        break;
      }
    }
  }
}

void KeyboardPlay::Move(int dx, int dy) {
  GameField* field = GameField::Instance();
  if (field == nullptr || !GroupPreview::Allowed()) return;
  // 1. The first arrow shows the cursor at the centre; the next ones move it, held on the board.
  if (!_hasCursor) {
    _hasCursor = true;
    _cursor = {field->fieldSize.x / 2, field->fieldSize.y / 2};
  } else {
    _cursor.x = std::clamp(_cursor.x + dx, 0, field->fieldSize.x - 1);
    _cursor.y = std::clamp(_cursor.y + dy, 0, field->fieldSize.y - 1);
  }
  // 2. The same outline and points as pointing with the mouse.
  if (GroupPreview* preview = GroupPreview::Instance()) preview->PointAt(field->CellIndex(_cursor));
}

void KeyboardPlay::PressIfOnTop(engine::SceneObject* target, bool worldTarget) {
  auto& events = engine::EventSystem::Instance();
  const std::optional<engine::Vec2> p = events.ScreenPointOf(target);
  if (!p) return;
  GameField* field = GameField::Instance();
  const bool guided = field != nullptr && field->guidingBlockTap;
  if (worldTarget) {
    if ((events.UIPressTargetAt(*p) != nullptr && !guided) || events.RaycastWorld(*p) != target) return;
  } else if (events.UIPressTargetAt(*p) != target) {
    return;
  }
  // The press and its release in the next frame, through the pointer's route (the pointer is
  // then where it presses, as the block's over-the-interface test reads it).
  events.ClickAt(*p);
}

}  // namespace NimboBlocks
