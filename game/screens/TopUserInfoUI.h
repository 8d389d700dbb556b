#pragma once
// TopUserInfoUI: the player panel at the top of the game scene: avatar, name, best score, the
// new-record tag and the settings button. The name is the backend player record's nickname; the
// avatar is downloaded once from its avatar address and kept for the panel's life. Both follow
// platform data changes and the backend's player data.
#include <memory>

#include "engine/json/JsonFwd.h"
#include "engine/render/RenderDevice.h"
#include "framework/core/MonoSimpleSingleton.h"

namespace engine {
class Image;
class SceneObject;
class Text;
}  // namespace engine

namespace NimboBlocks {

class TopUserInfoUI : public NimboFramework::MonoSimpleSingleton<TopUserInfoUI> {
 public:
  engine::Image* avatarImage = nullptr;
  engine::Text* userNameLabel = nullptr;
  engine::Text* bestScoreLabel = nullptr;
  engine::SceneObject* newRecordTag = nullptr;

  // Name and avatar.
  void UpdateInfo();
  // The best score in "N0".
  void UpdateBestScoreLabel();
  // Shows the settings popup.
  void OnSettingClick();

  void ShowNewRecordTag(bool show);
  engine::SceneObject* NewRecordTag() const { return newRecordTag; }
  // The name shown when the player has none.
  static constexpr const char* kDefaultName = "游客";

  void OnEnable() override;
  void OnDisable() override;

 protected:
  void OnStart() override;

 private:
  void OnPlayerData(const engine::Json& data);
  // The download of `url` into `_texture`, once.
  void LoadAvatar(const std::string& url);

  engine::Texture _texture;  // the loaded avatar picture, or none
  bool _avatarLoading = false;
  // Tells a download that ends after the panel is gone that there is nothing to show it in.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace NimboBlocks
