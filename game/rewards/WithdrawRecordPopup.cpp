/*
 * Shows the withdrawal records held by the shared GwDataManager as a scrolling list under three
 * header labels. While the popup is enabled, UpdateItems is subscribed to onWithdrawRecords, so it
 * runs at opening with whatever is already held and again when that event fires. The methods write
 * straight to the labels and the content object that the builder further down creates, so those
 * fields must be set before the popup is enabled.
 */
#include "game/rewards/WithdrawRecordPopup.h"

#include <string>

#include "backend/GwDataManager.h"
#include "backend/GwHttpRequest.h"
#include "engine/effects/Animator.h"
#include "engine/effects/AnimatorController.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "framework/platform/PlatformDataHelper.h"
#include "framework/res/ResManager.h"
#include "framework/res/TemplateRegistration.h"
#include "game/rewards/UIWithdrawRecordItem.h"
#include "game/rewards/WithdrawPopup.h"
#include "game/play/Palette.h"

namespace NimboBlocks {

using Gwnet::GwDataManager;

void WithdrawRecordPopup::OnEnableProc() {
  PopupBase::OnEnableProc();
  // 1.-2. The fresh history is asked for; its answer fills the list again.
  GwDataManager::onWithdrawRecords.Add(this, &WithdrawRecordPopup::UpdateItems);
  // Sent only after the subscription above, so that even an answer arriving at once would reach
  // UpdateItems.
  Gwnet::GwHttpRequest::RequestWithdrawRecord();
  // 3.-4. What is known now.
  UpdateLabels();
  UpdateItems();
}

// The object and method must match the Add in OnEnableProc, or the event would go on calling into
// a popup that is no longer enabled.
void WithdrawRecordPopup::OnDisableProc() { GwDataManager::onWithdrawRecords.Remove(this, &WithdrawRecordPopup::UpdateItems); }

void WithdrawRecordPopup::UpdateLabels() {
  const Gwnet::GwUserData& user = GwDataManager::Instance().data;
  nicknameLabel->SetText(user.nickname);
  pidLabel->SetText(NimboFramework::PlatformDataHelper::GetPid());
  playerIdLabel->SetText(std::to_string(user.playerId));
}

// Keeps _items parallel to the records: item i shows record i. With 3 items and 3 records, Init
// runs again on the same three objects; with 3 items and 4 records, all three are destroyed and
// four are made. Two empty lists count as equal, so only the empty label is touched.
void WithdrawRecordPopup::UpdateItems() {
  const auto& records = GwDataManager::Instance().withdrawRecords;
  emptyLabel->Object()->SetActive(records.empty());
  // The same number of records: the items are filled again (a status may have moved on).
  if (records.size() == _items.size()) {
    for (size_t i = 0; i < records.size(); ++i) _items[i]->Init(records[i]);
    return;
  }
  for (UIWithdrawRecordItem* item : _items) engine::SceneObject::Destroy(item->Object());
  // The pointers belong to destroyed objects from here on, and the new items have to start again
  // at index 0 to match the records.
  _items.clear();
  for (const Gwnet::GwWithdrawRecord& record : records) {
    auto* item = NimboFramework::ResManager::Instance()->CreateEntity<UIWithdrawRecordItem>(UIWithdrawRecordItem::kTemplate, content);
    // Stopping here leaves _items shorter than the records, so the next call sees different counts
    // and rebuilds the list.
    if (item == nullptr) return;
    item->Object()->SetLocalPosition({0, 0, 0});
    item->Object()->SetLocalScale({1, 1, 1});
    item->Init(record);
    _items.push_back(item);
  }
}

namespace {

// Makes one title and value pair and returns only the value label, since the title never changes.
// The title spans x -250 to -90 and the value -90 to 230, so the two meet without overlapping.
engine::Text* HeaderLine(engine::SceneObject* body, float y, const char* title, const char* name) {
  engine::UiKit::Label(std::string(name) + "Title", body, {-170, y}, {160, 36}, title, 26, engine::Color::FromRgb(0x7a6aa8))
      ->SetAlignment(engine::TextAlign::Left);
  engine::Text* value = engine::UiKit::Label(name, body, {70, y}, {320, 36}, "", 26, engine::Color::FromRgb(0x4a2f7a));
  value->SetAlignment(engine::TextAlign::Left);
  value->SetWrap(false);
  return value;
}

void BuildWithdrawRecordPopup(engine::SceneObject& root) {
  auto* popup = root.AddComponent<WithdrawRecordPopup>();
  engine::SceneObject* body = WithdrawPopup::BuildTallPanel(root, popup, "提现记录");
  popup->nicknameLabel = HeaderLine(body, 380, "昵称", "NicknameLabel");
  popup->pidLabel = HeaderLine(body, 336, "设备号", "PidLabel");
  popup->playerIdLabel = HeaderLine(body, 292, "玩家ID", "PlayerIdLabel");
  // The orders in a scroll list: the rows stack from the top and the list scrolls when they
  // are more than it shows.
  engine::Image* view = engine::UiKit::Panel("List", body, {0, -100}, {576, 700}, engine::Color::Clear());
  auto* scroll = view->Object()->AddComponent<engine::ScrollRect>();
  engine::SceneObject* list = engine::UiKit::Element("Content", view->Object(), {0, 0}, {0, 0});
  engine::RectTransform* rt = engine::RectTransform::Of(list);
  // Anchored along the top edge of the view with the pivot at its own top: the content is as wide
  // as the view and grows downwards as rows are added.
  rt->SetAnchors({0, 1}, {1, 1});
  rt->SetPivot({0.5f, 1});
  rt->SetSizeDelta({0, 0});
  rt->SetAnchoredPosition({0, 0});
  auto* layout = list->AddComponent<engine::LayoutGroup>();
  layout->SetDirection(engine::LayoutDirection::Vertical);
  layout->SetSpacing(8);
  layout->SetPadding({8, 8, 4, 4});
  scroll->SetContent(rt);
  scroll->SetViewport(engine::RectTransform::Of(view->Object()));
  popup->content = list;
  popup->emptyLabel = engine::UiKit::Label("EmptyLabel", body, {0, 40}, {500, 50}, "暂无提现记录", 30, engine::Color::FromRgb(0xa0a0b6));
  root.AddComponent<engine::Animator>(engine::MakePopupController());
}

}  // namespace

NIMBO_TEMPLATE(WithdrawRecordPopup, BuildWithdrawRecordPopup);

}  // namespace NimboBlocks
