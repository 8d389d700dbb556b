#pragma once
// PropWallet: a player's props as the prop buttons count them. The stock carries over from game
// to game; the use counts and the video grants start again at every new game. A prop is taken
// only within the configuration's limits: its own uses per game, all uses per game, and, with
// no stock left, a video grant while the game's grants last.
#include "game/data/PropConfig.h"

namespace NimboBlocks::sim {

enum class Prop { REFRESH = 0, BOMB = 1, BRUSH = 2 };

struct PropWallet {
  int stock[3] = {0, 0, 0};    // refresh, bomb, brush
  int used[3] = {0, 0, 0};     // this game
  int videoGrants = 0;         // this game
  int videosWatched = 0;       // all games, for the withdrawal conditions

  void NewGame() {
    used[0] = used[1] = used[2] = 0;
    videoGrants = 0;
  }
  // Takes one of `p` when the limits allow, watching a video for it when the stock is out.
  // Returns whether the prop may be applied now.
  bool Take(Prop p, const PropConfig& limits) {
    const int i = static_cast<int>(p);
    // 1. All props together, then this prop's own limit (a player who would be refused does
    //    not watch a video first).
    if (used[0] + used[1] + used[2] >= limits.propUseMax) return false;
    const int own = i == 0 ? limits.refreshUseMax : i == 1 ? limits.bombUseMax : limits.brushUseMax;
    if (used[i] >= own) return false;
    // 2. With no stock, a video adds some while the game's grants last.
    if (stock[i] <= 0) {
      if (videoGrants >= limits.videoPropMax) return false;
      const int grant = i == 0 ? limits.videoRefreshNum : i == 1 ? limits.videoBombNum : limits.videoBrushNum;
      ++videoGrants;
      ++videosWatched;
      stock[i] += grant;
      if (stock[i] <= 0) return false;
    }
    // 3. Consumed.
    --stock[i];
    ++used[i];
    return true;
  }
};

}  // namespace NimboBlocks::sim
