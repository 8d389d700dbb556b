#pragma once
// WithdrawRecordPopup: the history of the player's withdrawal orders, newest as the backend lists
// them, under a header with the nickname, the platform's pid and the backend player id.
// Opened: listens to GwDataManager::onWithdrawRecords (until closed), asks for the history,
// fills the header and the list from what is known; the answer fills the list again.
// The item objects are rebuilt only when the number of records changes; with the same number they
// are filled again from the fresh records, so that an order paid meanwhile shows "支付完成".
#include <vector>

#include "framework/popup/PopupBase.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace NimboBlocks {

class UIWithdrawRecordItem;

class WithdrawRecordPopup : public NimboFramework::PopupBase {
 public:
  engine::Text* nicknameLabel = nullptr;
  engine::Text* pidLabel = nullptr;
  engine::Text* playerIdLabel = nullptr;
  engine::SceneObject* content = nullptr;
  engine::Text* emptyLabel = nullptr;  // "暂无提现记录" while the list is empty

  void UpdateLabels();
  void UpdateItems();
  const std::vector<UIWithdrawRecordItem*>& Items() const { return _items; }

 protected:
  void OnEnableProc() override;
  void OnDisableProc() override;

 private:
  std::vector<UIWithdrawRecordItem*> _items;
};

}  // namespace NimboBlocks
