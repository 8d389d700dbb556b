/*
 * Pays the review props as soon as the popup is enabled and shows what was paid. The confirm
 * button grants nothing; it ends the level manager's wait that CommentPopup left in place when it
 * handed over. The row and its labels come from CommentPopup's static helpers, so both popups read
 * the same commentReward counts.
 */
#include "game/rewards/CommentRewardPopup.h"

#include "engine/effects/Animator.h"
#include "engine/effects/AnimatorController.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "framework/res/TemplateRegistration.h"
#include "game/data/GameConfigManager.h"
#include "game/data/UserDataManager.h"
#include "game/play/LevelManager.h"
#include "game/play/Palette.h"
#include "game/rewards/CommentPopup.h"
#include "game/widgets/ScreenKit.h"

namespace NimboBlocks {

// The grant is tied to enabling, so each further enabling adds the counts again.
void CommentRewardPopup::OnEnableProc() {
  PopupBase::OnEnableProc();
  // 1. The counts shown, then added to the stock.
  CommentPopup::FillRewardLabels(refreshLabel, bombLabel, brushLabel);
  const CommentReward& reward = GameConfigManager::Instance().data.commentReward;
  UserData& user = UserDataManager::Instance().data;
  // Adds to the current stock instead of replacing it: with 2 in stock and refreshNum 3, the
  // player has 5.
  user.SetRefresh(user.Refresh() + reward.refreshNum);
  user.SetBomb(user.Bomb() + reward.bombNum);
  user.SetBrush(user.Brush() + reward.brushNum);
}

void CommentRewardPopup::OnClickConfirm() {
  // 2. Releases the level manager's wait.
  LevelManager::isPopComment = false;
  Close();
}

namespace {

void BuildCommentRewardPopup(engine::SceneObject& root) {
  engine::SceneObject* body = ScreenKit::DialogBody(root, false, "感谢好评");
  auto* popup = root.AddComponent<CommentRewardPopup>();
  engine::UiKit::Label("Hint", body, {0, 100}, {520, 44}, "道具已放入背包", 30, engine::Color::FromRgb(0x4a2f7a))->SetWrap(false);
  // The labels read "x0" until OnEnableProc fills them.
  CommentPopup::BuildRewardRow(body, -10, &popup->refreshLabel, &popup->bombLabel, &popup->brushLabel);
  engine::Button* ok = engine::UiKit::MakeButton("ConfirmBtn", body, {0, -160}, {320, 96}, "art/ui/btn_green.svg", Palette::kGreen, "OnClickConfirm", {"确定", 40, engine::Color::White()});
  ok->onClick.Add([popup] { popup->OnClickConfirm(); });
  root.AddComponent<engine::Animator>(engine::MakePopupController());
}

}  // namespace

NIMBO_TEMPLATE(CommentRewardPopup, BuildCommentRewardPopup);

}  // namespace NimboBlocks
