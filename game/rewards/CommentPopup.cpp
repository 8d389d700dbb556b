/*
 * Builds the review prompt, fills its prop counts and runs the trip to the store and back.
 * Pressing the review button only arms _isComment and leaves the game; the reward popup is opened
 * later, by the resume event. Both ways out must end with LevelManager::isPopComment cleared: the
 * close button clears it here, while the store path leaves it set and CommentRewardPopup clears it
 * on confirm. FillRewardLabels and BuildRewardRow are static so that the reward popup can show the
 * same row.
 */
#include "game/rewards/CommentPopup.h"

#include <string>

#include "engine/effects/Animator.h"
#include "engine/effects/AnimatorController.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "framework/platform/PlatformManager.h"
#include "framework/popup/PopupManager.h"
#include "framework/res/TemplateRegistration.h"
#include "game/data/GameConfigManager.h"
#include "game/data/GameTrack.h"
#include "game/data/UserDataManager.h"
#include "game/play/LevelManager.h"
#include "game/play/Palette.h"
#include "game/rewards/CommentRewardPopup.h"
#include "game/widgets/ScreenKit.h"

namespace NimboBlocks {

void CommentPopup::FillRewardLabels(engine::Text* refresh, engine::Text* bomb, engine::Text* brush) {
  const CommentReward& reward = GameConfigManager::Instance().data.commentReward;
  refresh->SetText("x" + std::to_string(reward.refreshNum));
  bomb->SetText("x" + std::to_string(reward.bombNum));
  brush->SetText("x" + std::to_string(reward.brushNum));
}

// Runs on each enabling, so a review press left from an earlier opening can't earn a reward in
// this one.
void CommentPopup::OnEnableProc() {
  PopupBase::OnEnableProc();
  _isComment = false;
  // 1. The counts, and the prompt counts as shown today.
  FillRewardLabels(refreshLabel, bombLabel, brushLabel);
  UserDataManager::Instance().SetIsPopComment(true);
}

void CommentPopup::OnClickComment() {
  // 2. To the store's review page.
  _isComment = true;
  // Unlike _isComment, which lasts for one opening, this flag goes into the user data and is not
  // cleared when the player comes back.
  UserDataManager::Instance().data.isComment = true;
  GameTrack::UpdateComment();
  GameTrack::GoComment();
  // Called last, so both flags are already set if the pause and resume events arrive as soon as
  // the store opens.
  NimboFramework::PlatformManager::Instance().GoGameComment();
}

void CommentPopup::OnApplicationPause(bool paused) {
  // 3. Back from the store while open: the reward, once.
  if (paused || !_isComment || IsClosing() || !Object()->ActiveInHierarchy()) return;
  // Disarmed before the reward is shown, because a later resume would otherwise pass the check
  // above and open a second one.
  _isComment = false;
  Close();
  NimboFramework::PopupManager::Instance().Show<CommentRewardPopup>();
}

void CommentPopup::OnClickClose() {
  // 4. Releases the level manager's wait.
  LevelManager::isPopComment = false;
  Close();
}

// The label arguments are addresses of the caller's fields and must not be null, as the loop
// writes each created label through them.
void CommentPopup::BuildRewardRow(engine::SceneObject* body, float y, engine::Text** refresh, engine::Text** bomb,
                                  engine::Text** brush) {
  const char* arts[3] = {"art/ui/prop_refresh.svg", "art/ui/prop_bomb.svg", "art/ui/prop_brush.svg"};
  const char* names[3] = {"RefreshLabel", "BombLabel", "BrushLabel"};
  engine::Text** labels[3] = {refresh, bomb, brush};
  for (int i = 0; i < 3; ++i) {
    // Columns stand at x = -160, 0 and 160. With y = -10 the pictures are centred at 10 and the
    // counts at -68.
    const float x = (i - 1) * 160.0f;
    engine::UiKit::Picture(std::string("Prop") + std::to_string(i), body, {x, y + 20}, {110, 110}, arts[i], Palette::kOrange)
        ->SetRaycastTarget(false);
    *labels[i] = engine::UiKit::Label(names[i], body, {x, y - 58}, {140, 44}, "x0", 34, engine::Color::FromRgb(0x4a2f7a));
    (*labels[i])->SetWrap(false);
  }
}

namespace {

void BuildCommentPopup(engine::SceneObject& root) {
  engine::SceneObject* body = ScreenKit::DialogBody(root, false, "好评有礼");
  auto* popup = root.AddComponent<CommentPopup>();
  engine::UiKit::Label("Hint", body, {0, 100}, {520, 44}, "给我们五星好评，送你道具大礼包", 28, engine::Color::FromRgb(0x4a2f7a))
      ->SetWrap(false);
  // The popup component has to exist by now, since the row stores its labels straight into the
  // component's fields.
  CommentPopup::BuildRewardRow(body, -10, &popup->refreshLabel, &popup->bombLabel, &popup->brushLabel);
  engine::Button* go = engine::UiKit::MakeButton("CommentBtn", body, {0, -160}, {320, 96}, "art/ui/btn_yellow.svg", Palette::kGold, "OnClickComment", {"去好评", 40, engine::Color::FromRgb(0x7a3a00)});
  go->onClick.Add([popup] { popup->OnClickComment(); });
  engine::Button* close = engine::UiKit::MakeButton("CloseBtn", body, {262, 202}, {64, 64}, "art/ui/btn_close.svg", engine::Color::FromRgb(0xe8407a), "OnClickCommentClose");
  close->onClick.Add([popup] { popup->OnClickClose(); });
  root.AddComponent<engine::Animator>(engine::MakePopupController());
}

}  // namespace

NIMBO_TEMPLATE(CommentPopup, BuildCommentPopup);

}  // namespace NimboBlocks
