/*
 * Draws a prop's stock and decides what a press on it does. Enabled buttons keep themselves in the
 * shared list live_, through which Find and UpdateAll reach them, and redraw on data changes. The
 * use limits, the stock and the video count live in the shared config and data managers, so the
 * badge and the press answer from the same rules. A press passes through Press, which ends in a
 * refusal, a video offer or a new prop status in the game manager.
 */
#include "game/play/PropButton.h"

#include <algorithm>
#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/data/DataBase.h"
#include "framework/platform/AdManager.h"
#include "framework/ui/GameTips.h"
#include "game/board/GameField.h"
#include "game/data/GameConfigManager.h"
#include "game/data/GameDataManager.h"
#include "game/data/UserDataManager.h"
#include "game/play/GameManager.h"
#include "game/play/TutorialManager.h"
#include "engine/ui/UiKit.h"
#include "game/play/Palette.h"

namespace NimboBlocks {

using engine::UiKit;

namespace {

const char* IconOf(PropType type) {
  switch (type) {
    case PropType::REFRESH: return "art/ui/prop_refresh.svg";
    case PropType::BOMB: return "art/ui/prop_bomb.svg";
    case PropType::BRUSH: return "art/ui/prop_brush.svg";
  }
  return "";
}

const char* HandlerOf(PropType type) {
  switch (type) {
    case PropType::REFRESH: return "OnClickRefresh";
    case PropType::BOMB: return "OnClickBomb";
    case PropType::BRUSH: return "OnClickBrush";
  }
  return "";
}

}  // namespace

PropButton* PropButton::Create(engine::SceneObject* parent, PropType type, engine::Vec2 pos) {
  engine::Button* button = UiKit::MakeButton(std::string("Prop_") + PropTypeName(type), parent, pos, {140, 140}, IconOf(type), Palette::kOrange, HandlerOf(type));
  engine::SceneObject* root = button->Object();
  auto* layer = root->AddComponent<engine::Canvas>();
  layer->SetOverrideSorting(true);
  engine::SceneObject* badge = UiKit::Picture("NumBadge", root, {48, 48}, {56, 56}, "art/ui/prop_badge.svg", engine::Color::FromRgb(0xf2474b))->Object();
  engine::Text* num = UiKit::Label("Num", badge, {0, 0}, {56, 56}, "0", 30, engine::Color::White());
  engine::SceneObject* video = UiKit::Picture("VideoTag", root, {48, 48}, {64, 48}, "art/ui/prop_video_badge.svg", Palette::kGreen)->Object();
  auto* prop = root->AddComponent<PropButton>();
  prop->type = type;
  prop->numLabel = num;
  prop->videoTag = video;
  prop->sortingGroup = layer;
  button->onClick.Add([prop] { prop->OnClick(); }, prop);
  // Needed after the fields are set: an update made earlier from OnEnable would have used the
  // default type and had no labels to fill.
  prop->UpdateNum();
  return prop;
}

// The list is in the order of enabling, so with two buttons of one type the one enabled first is
// returned.
PropButton* PropButton::Find(PropType type) {
  for (PropButton* button : live_)
    if (button->type == type) return button;
  return nullptr;
}

// The redraw catches up with changes made while the button was disabled and not listening.
void PropButton::OnEnable() {
  live_.push_back(this);
  NimboFramework::DataBase::DataChangedEvent.Add(this, &PropButton::OnDataUpdate);
  UpdateNum();
}

// Undoes both registrations of OnEnable. A pointer left in live_ would still be reached by Find
// and UpdateAll after the button is gone.
void PropButton::OnDisable() {
  live_.erase(std::remove(live_.begin(), live_.end(), this), live_.end());
  NimboFramework::DataBase::DataChangedEvent.Remove(this, &PropButton::OnDataUpdate);
}

// The sender is ignored because the badges depend on both the user's stock and this game's counts,
// so a change in either matters.
void PropButton::OnDataUpdate(NimboFramework::DataBase*) { UpdateNum(); }

int PropButton::GetPropNum() const { return UserDataManager::Instance().data.PropCount(type); }

void PropButton::UpdateNum() {
  const int n = GetPropNum();
  // An empty stock is not enough: once the video grants or the uses are spent, the badge shows the
  // number 0 and no video tag.
  const bool offerVideo = n <= 0 && VideoOffered(type);
  if (videoTag != nullptr) videoTag->SetActive(offerVideo);
  if (numLabel != nullptr) {
    // The label sits inside the badge, so hiding the parent hides both the number and its
    // background.
    if (engine::SceneObject* badge = numLabel->Object()->Parent()) badge->SetActive(!offerVideo);
    numLabel->SetText(std::to_string(n));
  }
  // The tint follows the use limits and not the stock: a prop with 3 left is grey once its uses
  // are over, and one with 0 left keeps its colours while it can still be used.
  if (auto* icon = Object()->GetComponent<engine::Image>())
    icon->SetColor(UsableThisGame(type) ? engine::Color::White() : Palette::kSpent);
}

void PropButton::UpdateAll() {
  for (PropButton* button : live_) button->UpdateNum();
}

bool PropButton::UsableThisGame(PropType type) {
  const PropConfig& limits = GameConfigManager::Instance().data.propConfig;
  const GameData& game = GameDataManager::Instance().data;
  // The limit shared by all props wins over each prop's own: with propUseMax 5 and uses 2 + 0 + 3,
  // even the unused bomb is refused.
  if (game.useRefreshCnt + game.useBombCnt + game.useBrushCnt >= limits.propUseMax) return false;
  switch (type) {
    case PropType::REFRESH: return game.useRefreshCnt < limits.refreshUseMax;
    case PropType::BOMB: return game.useBombCnt < limits.bombUseMax;
    case PropType::BRUSH: return game.useBrushCnt < limits.brushUseMax;
  }
  return false;
}

bool PropButton::VideoOffered(PropType type) {
  const PropConfig& limits = GameConfigManager::Instance().data.propConfig;
  // The stock is not tested here; UpdateNum and Press check for an empty one themselves.
  return UsableThisGame(type) && GameDataManager::Instance().data.videoPropNum < limits.videoPropMax;
}

// The flag is kept even without a layer, so IsHighlighted still answers then.
void PropButton::SetHighlight(bool isHighlight) {
  _highlighted = isHighlight;
  if (sortingGroup != nullptr) sortingGroup->SetSortingOrder(isHighlight ? kHighlightOrder : 0);
}

void PropButton::UseProp() {
  if (GameManager* gm = GameManager::Instance()) gm->SetPropStatus(ToPropStatus(type));
}

void PropButton::Press(PropType type, PropButton* button) {
  // 1. Only while playing on a settled board.
  GameField* field = GameField::Instance();
  // A board with blocks still moving refuses the press silently, without a tip.
  if (GameManager::gameStatus != GameStatus::PLAYING || field == nullptr || !field->IsAllBlockReady()) return;
  // 2. The tutorial takes only its prop steps.
  TutorialManager* tutorial = TutorialManager::Instance();
  if (tutorial != nullptr && tutorial->IsGuiding()) {
    if (tutorial->guideType == GuideType::CLICK_PROP) {
      // The status is set before the step advances, because the next block step reads it: with a
      // prop selected, only the target block takes the tap, not its whole group.
      if (GameManager* gm = GameManager::Instance()) gm->SetPropStatus(ToPropStatus(type));
      if (button != nullptr) button->SetHighlight(false);
      tutorial->GoNext(0);
    } else {
      NimboFramework::GameTips::PopTips("请先完成引导");
    }
    // Guided presses end here, so the use limits and the stock below play no part in the tutorial.
    return;
  }
  const PropConfig& limits = GameConfigManager::Instance().data.propConfig;
  const GameData& game = GameDataManager::Instance().data;
  // 3. Uses of all props in this game.
  if (game.useRefreshCnt + game.useBombCnt + game.useBrushCnt >= limits.propUseMax) {
    NimboFramework::GameTips::PopTips("本局道具使用已达上限!");
    return;
  }
  // 4. Uses of this prop in this game.
  if (!UsableThisGame(type)) {
    // The shared total was ruled out just above, so a refusal here can only come from this prop's
    // own limit, and the tip can say so.
    NimboFramework::GameTips::PopTips("该道具本局已达使用上限");
    return;
  }
  // 5. No stock: a video, while this game's video grants last.
  if (UserDataManager::Instance().data.PropCount(type) <= 0) {
    if (game.videoPropNum >= limits.videoPropMax) {
      NimboFramework::GameTips::PopTips("本局道具获取已达上限!");
    } else {
      // The reward is this callback; GameAdHelper counts the video on the backend after it.
      NimboFramework::AdManager::Instance().ShowVideo(
          std::string("GET_") + PropTypeName(type), [type] { GrantVideo(type); },
          [] { NimboFramework::GameTips::PopTips(kVideoClosedEarly); });
    }
    // The press ends here even when a video is shown. Watching it only adds stock; the prop is
    // neither selected nor applied until the next press.
    return;
  }
  // 6. Selected or applied.
  if (GameManager* gm = GameManager::Instance()) gm->SetPropStatus(ToPropStatus(type));
}

// Static and given only the type, so the video's callback does not depend on the button still
// existing when the video ends.
void PropButton::GrantVideo(PropType type) {
  const PropConfig& limits = GameConfigManager::Instance().data.propConfig;
  // The brush is the last branch, so a new prop type would receive the brush's grant unless it is
  // added here.
  const int grant = type == PropType::REFRESH ? limits.videoRefreshNum
                    : type == PropType::BOMB  ? limits.videoBombNum
                                              : limits.videoBrushNum;
  // The count first: the stock's change event redraws the badges with both.
  GameDataManager::Instance().data.videoPropNum += 1;
  UserDataManager::Instance().data.AddProp(type, grant);
}

}  // namespace NimboBlocks
