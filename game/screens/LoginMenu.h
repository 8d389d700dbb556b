#pragma once
// LoginMenu: the menu of the start scene: the version label, the WeChat login button of the
// red-packet edition, the start button (which loads the game scene), the best-scores button and
// the settings button.
// It refreshes the version label on the once-per-second tick, so a remote configuration that
// arrives while the menu shows is followed.
#include <string>

#include "framework/core/UpdatableComponent.h"
#include "framework/platform/LoginType.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace NimboBlocks {

class LoginMenu : public NimboFramework::UpdatableComponent {
 public:
  static constexpr int kGameSceneIndex = 1;

  engine::SceneObject* loginBtn = nullptr;
  engine::Text* versionLabel = nullptr;

  // "v" + application version + "_" + the configuration's version.
  static std::string VersionText();

  void OnLogin(NimboFramework::LoginType t, const std::string& id);
  void OnStartGameClick();
  void OnLoginClick();
  void OnSettingClick();
  // The best-scores table (BestScoresPopup).
  void OnBestScoresClick();

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 protected:
  void OnUpdate() override;
};

}  // namespace NimboBlocks
