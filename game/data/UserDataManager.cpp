/*
 * Supplies, mends and updates the player's record around loading and saving. Per-day values go
 * through ValueOfToday, which renews them on both reads and writes. The backend's best score is
 * merged when its event arrives, between OnEnable and OnDisable. SavedRecord works on a copy, into
 * which it merges what the running game has reached.
 */
#include "game/data/UserDataManager.h"

#include <algorithm>
#include <optional>

#include "backend/GwDataManager.h"
#include "backend/GwHttpRequest.h"
#include "backend/GwHttpResponseEvent.h"
#include "engine/json/Json.h"
#include "framework/time/TimeManager.h"
#include "game/data/GameDataManager.h"
#include "game/data/RangeCheck.h"
#include "game/data/UserDataDefault.h"

namespace NimboBlocks {

namespace {

// The holder's value for today: 1. today from the time service; 2. another day in the key
// starts the value again.
template <class T>
T& ValueOfToday(NimboFramework::TimeValue<T>& holder) {
  NimboFramework::DateTime today = NimboFramework::TimeManager::Today();
  // Any difference counts as another day, so a clock set back also starts the value again.
  if (holder.key != today) {
    holder.key = today;
    holder.value = T{};
  }
  return holder.value;
}

}  // namespace

UserData UserDataManager::Default() { return UserDataDefault::Instance().CloneData(); }

bool UserDataManager::isLoginWx() const { return !Gwnet::GwDataManager::Instance().data.openId.empty(); }

int32_t UserDataManager::OnlineRedCount() { return ValueOfToday(data.onlineRedCount); }

void UserDataManager::SetOnlineRedCount(int32_t count) { ValueOfToday(data.onlineRedCount) = count; }

bool UserDataManager::IsPopComment() { return ValueOfToday(data.isPopComment); }

void UserDataManager::SetIsPopComment(bool shown) { ValueOfToday(data.isPopComment) = shown; }

bool UserDataManager::IsPopCommentEnable() { return data.isComment ? false : !IsPopComment(); }

void UserDataManager::OnGetPlayerData(const engine::Json& /*obj*/) {
  // Copied into a local so that clamping leaves the backend's own record as it is.
  int backendBest = Gwnet::GwDataManager::Instance().data.maxLevel;
  RangeCheck check("UserData", RangeCheck::Mode::CLAMP);
  check("bestScore", backendBest, 0, kMaxScore);
  // Equal scores end here without an upload. With 500 from the backend and 800 stored locally, 800
  // is kept and sent.
  if (backendBest >= data.bestScore) {
    data.bestScore = backendBest;
    return;
  }
  // The backend missed an upload (a best score set while it could not be reached): the local
  // record stays and goes up again.
  Gwnet::GwHttpRequest::RequestUploadData("maxlevel", engine::Json(data.bestScore), false);
}

// Returns true whatever was found, as out-of-range values are mended in place; the reason is
// therefore never filled.
bool UserDataManager::CheckStored(UserData& record, std::string& /*reason*/) {
  RangeCheck check("UserData", RangeCheck::Mode::CLAMP);
  record.CheckRanges(check);
  return true;
}

UserData UserDataManager::SavedRecord() const {
  UserData saved = data;
  std::optional<PlaySnapshot> play;
  GameDataManager::Instance().onCapturePlay.Raise(play);
  // play stays empty when no listener fills it in; then, as after a game over, the record is saved
  // unchanged.
  if (!play || play->gameOver) return saved;
  saved.bestScore = std::max(saved.bestScore, play->curScore);
  // A lost game still counts for the best score above, but not for the best level.
  if (!play->lost) saved.bestLevel = std::max(saved.bestLevel, play->curLevel);
  // The cap keeps the step inside the range that CheckRanges applies on loading.
  if (play->tutorialStepDone) saved.guideStep = std::min(saved.guideStep + 1, kMaxGuideStep);
  return saved;
}

void UserDataManager::OnEnable() {
  Gwnet::GwHttpResponseEvent::onGetPlayerData.Add(this, &UserDataManager::OnGetPlayerData);
}

void UserDataManager::OnDisable() {
  Gwnet::GwHttpResponseEvent::onGetPlayerData.Remove(this, &UserDataManager::OnGetPlayerData);
}

}  // namespace NimboBlocks
