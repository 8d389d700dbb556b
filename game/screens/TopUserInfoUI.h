#pragma once
// TopUserInfoUI: the player panel at the top of the game scene: avatar, name, best score, the
// new-record tag and the settings button.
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
  engine::Texture _texture;  // the loaded avatar picture, or none
};

}  // namespace NimboBlocks
