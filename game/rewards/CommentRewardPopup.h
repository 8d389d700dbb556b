#pragma once
// CommentRewardPopup: the props granted on coming back from the store's review page. Opening it
// adds commentReward's counts to the stock (refresh, then bomb, then brush, each reported); the
// confirm button releases the level manager and closes it.
//   refreshLabel, bombLabel, brushLabel  "x{0}" with the counts
#include "framework/popup/PopupBase.h"

namespace engine {
class Text;
}

namespace NimboBlocks {

class CommentRewardPopup : public NimboFramework::PopupBase {
 public:
  engine::Text* refreshLabel = nullptr;
  engine::Text* bombLabel = nullptr;
  engine::Text* brushLabel = nullptr;

  void OnClickConfirm();

 protected:
  void OnEnableProc() override;
};

}  // namespace NimboBlocks
