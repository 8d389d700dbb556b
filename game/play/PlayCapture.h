#pragma once
// PlayCapture: the game in progress as a save must store it (PlaySnapshot), taken before every
// save of the saved game and the user data. A save never holds a state the rules do not allow:
//   - before the first level start: nothing (the stored game stays as it is);
//   - the game is over: a fresh game;
//   - a level end under way: what it has decided; a passed level is the next level with its
//     score after the bonus and no board, a lost one is a fresh game;
//   - a passed level (its popups showing): the next level, no board;
//   - playing: the board with a crush under way taken as done (the rest of its group gone, its
//     points added), then fallen and with its empty columns closed, as the collapse leaves it.
#include <optional>

#include "game/data/PlaySnapshot.h"

namespace NimboBlocks {

class PlayCapture {
 public:
  static std::optional<PlaySnapshot> Take();
};

}  // namespace NimboBlocks
