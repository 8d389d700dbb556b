#pragma once
// AdCtrl: the interstitial switches of the game configuration. Each one enables the interstitial
// advertisement shown at one moment, under the situation name in brackets:
//   settingInterSwitch    the settings popup has finished opening        ("UI_Setting")
//   withdrawInterSwitch   the withdrawal popup has finished opening      ("UI_Withdraw")
//   gameOverInterSwitch   the game-over popup has counted up the score   ("UI_GameOver")
//   startGameInterSwitch  the level-complete popup has counted up        ("UI_LevelPass")
namespace NimboBlocks {

struct AdCtrl {
  bool settingInterSwitch = false;
  bool withdrawInterSwitch = false;
  bool gameOverInterSwitch = false;
  bool startGameInterSwitch = false;

  template <class V>
  void VisitFields(V& v) {
    v("settingInterSwitch", settingInterSwitch);
    v("withdrawInterSwitch", withdrawInterSwitch);
    v("gameOverInterSwitch", gameOverInterSwitch);
    v("startGameInterSwitch", startGameInterSwitch);
  }
  bool operator==(const AdCtrl&) const = default;
};

}  // namespace NimboBlocks
