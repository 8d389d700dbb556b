#pragma once
// WithdrawRulePopup: the withdrawal rules of the game configuration (withdrawRule), shown when
// it opens.
#include "framework/popup/PopupBase.h"

namespace engine {
class Text;
}

namespace NimboBlocks {

class WithdrawRulePopup : public NimboFramework::PopupBase {
 public:
  engine::Text* contentLabel = nullptr;

 protected:
  void OnEnableProc() override;
};

}  // namespace NimboBlocks
