#pragma once
// PlayHeadless: the play flow as the headless driver and its "game" dump see it. Reads of the
// game's state and the presses of the prop buttons and the colour selector, made the way a
// player's press makes them.
//
// Index: reads · presses
#include <string>

#include "game/play/GameStatus.h"
#include "game/data/PropStatus.h"
#include "game/data/PropType.h"

namespace NimboBlocks {

class PlayHeadless {
 public:
  // ---- reads ----
  static GameStatus status();
  static PropStatus propStatus();
  // The level on screen (with its target), and the level the next start plays (one more while
  // a passed level's popups show).
  static int level();
  static int nextLevel();
  static int score();
  static int target();  // the current level's targetScore (0 before the first level start)
  static bool newBest();
  static int bestScore();
  static int bestLevel();
  struct Stock {
    int refresh = 0, bomb = 0, brush = 0;
  };
  static Stock stock();
  struct UseCounts {
    int refresh = 0, bomb = 0, brush = 0;
  };
  static UseCounts useCounts();
  static int videoPropNum();
  static float gameDuration();
  struct Tutorial {
    bool guiding = false;
    int step = 1;
    bool finished = false;
  };
  static Tutorial tutorial();
  // Whether the brush's colour selector is open, and for which cell (-1 for none).
  static bool colorSelectorShown();
  static int colorSelectorCell();

  // ---- presses ----
  // The press of the prop button of `type` (PropButton::OnClick; the same rules without one).
  static void tapProp(PropType type);
  // A colour button of the open colour selector (ColorSelector::ClickColor); false when no
  // selector is open.
  static bool pickColor(int color);
  // The selector's close control (ColorSelector::Close); false when no selector is open.
  static bool closeColorSelector();
};

}  // namespace NimboBlocks
