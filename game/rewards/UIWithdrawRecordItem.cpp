/*
 * Fills one history row from a withdrawal order and builds the row's layout. Init is a one-time
 * copy into three labels: nothing here listens or ticks, so a changed order shows only after
 * another Init.
 */
#include "game/rewards/UIWithdrawRecordItem.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "framework/res/TemplateRegistration.h"
#include "game/rewards/RedFormat.h"
#include "game/play/Palette.h"

namespace NimboBlocks {

std::string UIWithdrawRecordItem::GetStatus(int statusCode) {
  switch (statusCode) {
    case 0: return "审核中";
    case 1: return "人工审核通过";
    case 2: return "人工审核失败";
    case 3: return "支付中";
    case 4: return "支付完成";
    case 5: return "支付失败";
    case 6: return "未实名";
    // An unknown code leaves the status label blank; Init still gives it the violet of the waiting
    // states.
    default: return "";
  }
}

// Expects the labels already wired by the builder below; none of them is checked for null.
void UIWithdrawRecordItem::Init(const Gwnet::GwWithdrawRecord& data) {
  amountLabel->SetText(RedFormat::YuanText(data.cash));
  timeLabel->SetText(data.insertTime);
  statusLabel->SetText(GetStatus(data.status));
  // Paid in green, refused or failed in pink, waiting in violet.
  const int s = data.status;
  // Code 1 stays violet because an approved order is not yet a paid one; only 4 counts as paid. A
  // new status code has to be placed both here and in GetStatus.
  statusLabel->SetColor(s == 4 ? engine::Color::FromRgb(0x1fa545)
                        : (s == 2 || s == 5 || s == 6) ? engine::Color::FromRgb(0xe8407a)
                                                       : engine::Color::FromRgb(0x5a45d0));
}

namespace {

void BuildUIWithdrawRecordItem(engine::SceneObject& root) {
  engine::RectTransform::Of(&root)->SetSizeDelta({560, 96});
  auto* item = root.AddComponent<UIWithdrawRecordItem>();
  engine::UiKit::Picture("Row", &root, {0, 0}, {560, 96}, "art/ui/list_row.svg", Palette::kCream)->SetRaycastTarget(false);
  item->amountLabel = engine::UiKit::Label("AmountLabel", &root, {-150, 14}, {200, 44}, "0元", 34, engine::Color::FromRgb(0xd8262e));
  item->amountLabel->SetAlignment(engine::TextAlign::Left);
  item->amountLabel->SetWrap(false);
  item->timeLabel = engine::UiKit::Label("TimeLabel", &root, {-90, -22}, {320, 32}, "", 22, engine::Color::FromRgb(0x6e6e86));
  item->timeLabel->SetAlignment(engine::TextAlign::Left);
  item->timeLabel->SetWrap(false);
  item->statusLabel = engine::UiKit::Label("StatusLabel", &root, {180, 0}, {180, 44}, "", 28, engine::Color::FromRgb(0x5a45d0));
  item->statusLabel->SetWrap(false);
}

}  // namespace

NIMBO_TEMPLATE(UIWithdrawRecordItem, BuildUIWithdrawRecordItem);

}  // namespace NimboBlocks
