#pragma once
// GameStatus: where the game stands.
//   NONE        before the first level start
//   PLAYING     the player may tap blocks and use props
//   LEVEL_END   no group is left; the level-end sequence runs
//   LEVEL_PASS  the level was passed
//   GAME_OVER   the level was failed; the game is over
#include <cstdint>

namespace NimboBlocks {

enum class GameStatus : int32_t { NONE = 0, PLAYING = 1, LEVEL_END = 2, LEVEL_PASS = 3, GAME_OVER = 4 };

// "PLAYING", ... for logs and the driver's dump.
constexpr const char* GameStatusName(GameStatus s) {
  switch (s) {
    case GameStatus::NONE: return "NONE";
    case GameStatus::PLAYING: return "PLAYING";
    case GameStatus::LEVEL_END: return "LEVEL_END";
    case GameStatus::LEVEL_PASS: return "LEVEL_PASS";
    case GameStatus::GAME_OVER: return "GAME_OVER";
  }
  return "NONE";
}

}  // namespace NimboBlocks
