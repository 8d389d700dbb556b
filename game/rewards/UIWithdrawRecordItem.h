#pragma once
// UIWithdrawRecordItem: one withdrawal order in the history: its amount ("{0:0.##}元"), the
// time as the backend sent it, and its status text.
//   0 "审核中"  1 "人工审核通过"  2 "人工审核失败"  3 "支付中"  4 "支付完成"  5 "支付失败"
//   6 "未实名"  any other: empty
#include <string>

#include "backend/GwWithdrawRecord.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
}

namespace NimboBlocks {

class UIWithdrawRecordItem : public engine::Component {
 public:
  static constexpr const char* kTemplate = "UIWithdrawRecordItem";

  engine::Text* amountLabel = nullptr;
  engine::Text* timeLabel = nullptr;
  engine::Text* statusLabel = nullptr;

  void Init(const Gwnet::GwWithdrawRecord& data);
  static std::string GetStatus(int statusCode);
};

}  // namespace NimboBlocks
