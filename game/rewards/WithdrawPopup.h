#pragma once
// WithdrawPopup: turns the balance into a WeChat payment. It shows the balance, the WeChat
// identity (or a login button), and one UIWithdrawItem per tier offered by the backend, with
// buttons to the rules and the history. Opened from the balance's withdraw button.
//   userInfoRoot  avatar and name; avatarImage, nameLabel
//   amountLabel   the balance, "{0: 0.##}元" (with a blank before the number)
//   loginBtn      the WeChat login, shown on the first frame without a login (not on "OPPO")
//   content       the tier items' container; _items the items shown
//
// Opened (OnEnableProc): listens to the platform login and the player data, refreshes the
// balance every second; uploads the best score ("maxlevel"); fills the balance, the identity
// and the items; reports "cash_trigger". Closed: the three registrations go.
// The item objects are rebuilt only when the number of tiers changes; with the same number they
// are filled again from the fresh tiers (an amount changed on the backend shows at once).
#include <string>
#include <vector>

#include "engine/json/JsonFwd.h"
#include "engine/render/RenderDevice.h"
#include "framework/platform/LoginType.h"
#include "framework/popup/PopupBase.h"

namespace engine {
class Image;
class SceneObject;
class Text;
}  // namespace engine

namespace NimboBlocks {

class UIWithdrawItem;

class WithdrawPopup : public NimboFramework::PopupBase {
 public:
  engine::SceneObject* userInfoRoot = nullptr;
  engine::Image* avatarImage = nullptr;
  engine::Text* nameLabel = nullptr;
  engine::Text* amountLabel = nullptr;
  engine::SceneObject* loginBtn = nullptr;
  engine::SceneObject* content = nullptr;

  void UpdateAmount();
  void UpdateUserInfo();
  void UpdateItems();
  void OnGetPlayerData(const engine::Json& obj);
  void OnLogin(NimboFramework::LoginType t, const std::string& openId);
  void OnClickLogin();
  void OnClickRule();
  void OnClickRecord();

  const std::vector<UIWithdrawItem*>& Items() const { return _items; }

  // The tall panel the withdrawal and history popups share, on a popup template's root: the
  // dim backdrop, the panel with `title` in its ribbon and the close button; returns the panel.
  static engine::SceneObject* BuildTallPanel(engine::SceneObject& root, NimboFramework::PopupBase* popup,
                                             const std::string& title);

 protected:
  void OnEnableProc() override;
  void OnDisableProc() override;
  void StartProc() override;
  void OnPopAnimEnd() override;

 private:
  engine::Texture _avatarTex;
  std::vector<UIWithdrawItem*> _items;
};

}  // namespace NimboBlocks
