#pragma once
// SettingPopup: the settings, opened from the top panel's settings button: music and sound
// switches, continue, restart, the user agreement, the privacy policy and, on the "OPPO"
// channel, the game centre; it shows the player code and the application version.
#include "framework/popup/PopupBase.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace NimboBlocks {

class SettingPopup : public NimboFramework::PopupBase {
 public:
  engine::Text* pidLabel = nullptr;
  engine::Text* versionLabel = nullptr;
  engine::SceneObject* musicOn = nullptr;
  engine::SceneObject* musicOff = nullptr;
  engine::SceneObject* soundOn = nullptr;
  engine::SceneObject* soundOff = nullptr;
  engine::SceneObject* goGameCenterBtn = nullptr;

  void OnMusicClick();
  void OnSoundClick();
  void OnContinueClick();
  // Only on a settled board while playing: GameManager.Restart(), then close; otherwise the
  // popup stays open and nothing happens.
  void OnRestartClick();
  void OnUserAgreementClick();
  void OnPrivacyPolicyClick();
  void OnClickGoGameCenter();

 protected:
  void OnEnableProc() override;
  void OnPopAnimEnd() override;

 private:
  void RefreshSwitches();
};

}  // namespace NimboBlocks
