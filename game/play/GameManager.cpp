#include "game/play/GameManager.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "framework/audio/AudioManager.h"
#include "framework/core/SingletonRegistry.h"
#include "framework/core/Utils.h"
#include "framework/res/PoolManager.h"
#include "framework/ui/GameTips.h"
#include "game/board/Block.h"
#include "game/board/GameField.h"
#include "game/board/Matches.h"
#include "game/data/BestScoresManager.h"
#include "game/data/GameDataManager.h"
#include "game/data/UserDataManager.h"
#include "game/play/ColorSelector.h"
#include "game/play/CrushEffect.h"
#include "game/play/LevelEnd.h"
#include "game/play/LevelManager.h"
#include "game/play/PlayCapture.h"
#include "game/play/PropButton.h"
#include "game/play/TutorialManager.h"
#include "game/data/GameTrack.h"

namespace NimboBlocks {

namespace {

bool TutorialGuiding() {
  TutorialManager* tutorial = TutorialManager::TryInstance();
  return tutorial != nullptr && tutorial->IsGuiding();
}

bool BoardReady() {
  GameField* field = GameField::TryInstance();
  return field != nullptr && field->IsAllBlockReady();
}

// The group of the last search that holds `tapped`, when `tapped` is at rest and every block of
// the group is still in its cell and at rest; empty otherwise.
std::vector<Block*> TappedGroup(GameField& field, Block* tapped) {
  if (tapped == nullptr || !tapped->IsOnBoard() || tapped->moving) return {};
  std::vector<Block*> group = field.GroupOf(tapped);
  for (Block* block : group)
    if (block == nullptr || !block->IsOnBoard() || block->moving) return {};
  return group;
}

}  // namespace

// ---- status ------------------------------------------------------------------------------------

void GameManager::ResetStatics() {
  gameStatus = GameStatus::NONE;
  propStatus = PropStatus::NONE;
}

void GameManager::SetGameStatus(GameStatus status) {
  // 1. The status (the play time so far counted first: the game over reports it and resets it).
  FlushDuration();
  gameStatus = status;
  RefreshUpdate();
  // 2-3. Its consequences.
  if (status == GameStatus::LEVEL_PASS) {
    GameTrack::LevelComplete(LevelManager::curLevel);
    if (LevelManager* level = LevelManager::TryInstance()) level->NextLevel();
  } else if (status == GameStatus::GAME_OVER) {
    GameTrack::GameOver(LevelManager::curLevel, LevelManager::curScore);
    if (LevelManager* level = LevelManager::TryInstance()) level->GameOver();
  }
}

// ---- wake --------------------------------------------------------------------------------------

void GameManager::OnAwake() {
  static bool registered = false;
  if (!registered) {
    registered = true;
    NimboFramework::SingletonRegistry::AddReset([] {
      ResetStatics();
      registered = false;
    });
  }
  // The game in progress, for the saved game.
  GameDataManager::Instance().onCapturePlay.Add(this, &GameManager::CapturePlay);
  _durationMark = engine::Time::time();
}

void GameManager::OnStart() { Init(); }

void GameManager::OnDestroy() {
  MonoSimpleSingleton<GameManager>::OnDestroy();
  if (GameField* field = GameField::TryInstance(); field != nullptr && field == _listenedBoard) {
    field->onBlockPressed.Remove(this, &GameManager::ActivateBlock);
    field->onNoGroupLeft.Remove(this, &GameManager::OnNoGroupLeft);
  }
  _listenedBoard = nullptr;
  GameDataManager::Instance().onCapturePlay.Remove(this, &GameManager::CapturePlay);
}

void GameManager::ListenToBoard() {
  GameField* field = GameField::TryInstance();
  if (field == nullptr || field == _listenedBoard) return;
  field->onBlockPressed.Add(this, &GameManager::ActivateBlock);
  field->onNoGroupLeft.Add(this, &GameManager::OnNoGroupLeft);
  _listenedBoard = field;
}

void GameManager::OnNoGroupLeft() {
  SetGameStatus(GameStatus::LEVEL_END);
  if (GameField* field = GameField::TryInstance()) field->StartRoutine(LevelEnd::Run());
}

void GameManager::CapturePlay(std::optional<PlaySnapshot>& snapshot) { snapshot = PlayCapture::Take(); }

// ---- level start -------------------------------------------------------------------------------

void GameManager::Init() {
  // 1. No crush, no hint, no refresh lock.
  _isMatching = false;
  _crushPending.clear();
  _crushGuided = false;
  LevelEnd::outcome.reset();
  _matchGuiding = false;
  _isRefreshing = false;
  _matchGuideInterval = 0;
  if (_refreshUnlock) StopRoutine(_refreshUnlock);
  _refreshUnlock = {};
  // 2. Playing.
  FlushDuration();
  gameStatus = GameStatus::PLAYING;
  RefreshUpdate();
  // 3. The saved selection. A saved REFRESH was a refused refresh; there is no board to apply
  //    it to yet, so the level starts without it.
  PropStatus saved = GameDataManager::Instance().data.propStatus;
  if (saved == PropStatus::REFRESH) saved = PropStatus::NONE;
  SetPropStatus(saved);
  // 4. Level, display, an empty board.
  ListenToBoard();
  if (LevelManager* level = LevelManager::TryInstance()) level->Init();
  PropButton::UpdateAll();  // a new game's use counts
  onLevelInit.Raise();
  if (GameField* field = GameField::TryInstance()) field->Init();
  // 5. The start popup; its close builds the board.
  if (onShowBeginPopup.Count() > 0) onShowBeginPopup.Raise();
  else BuildBoard();
  // 6. Analytics.
  GameTrack::LevelStart(LevelManager::curLevel);
}

void GameManager::Restart() {
  // The game given up counts for the best-scores table.
  BestScoresManager::Instance().AddGame(LevelManager::curLevel, LevelManager::curScore);
  GameDataManager::Instance().ResetData();
  Init();
}

void GameManager::BuildBoard() {
  if (!UserDataManager::Instance().data.isFinishTutorial) {
    if (TutorialManager* tutorial = TutorialManager::TryInstance()) {
      tutorial->Init();
      return;
    }
  }
  if (GameField* field = GameField::TryInstance()) field->InitBlocks();
}

// ---- block taps and the crush ------------------------------------------------------------------

void GameManager::ResetMatchGuide() {
  _matchGuideInterval = 0;
  _matchGuiding = false;
  RefreshUpdate();
  if (GameField* field = GameField::TryInstance()) field->HideMatchGuide();
}

void GameManager::ActivateBlock(Block* blockMatching) {
  // 1. Every tap resets the hint and hides the tutorial mask.
  ResetMatchGuide();
  TutorialManager* tutorial = TutorialManager::TryInstance();
  if (tutorial != nullptr && tutorial->IsGuiding()) tutorial->HideMask();
  // 2. Only a settled, searched board takes taps, while playing and with no crush running.
  if (_isMatching || gameStatus != GameStatus::PLAYING || !BoardReady()) return;
  if (blockMatching == nullptr || !blockMatching->IsOnBoard()) return;
  // 3. By the selected prop.
  if (propStatus == PropStatus::BRUSH) {
    ColorSelector::Open(blockMatching);
  } else if (propStatus == PropStatus::BOMB) {
    UseBomb(blockMatching);
  } else {
    StartRoutine(ActivateBlockAndMatch(blockMatching));
    return;
  }
  // 4. A prop applied or opened completes a tutorial step.
  if (TutorialManager* tutorial = TutorialManager::TryInstance(); tutorial != nullptr && tutorial->IsGuiding())
    tutorial->GoNext(0);
}

engine::Routine GameManager::ActivateBlockAndMatch(Block* blockMatching) {
  // 1. A crush runs.
  _isMatching = true;
  GameField* field = GameField::TryInstance();
  // 2. The tapped group.
  std::vector<Block*> group = field != nullptr ? TappedGroup(*field, blockMatching) : std::vector<Block*>{};
  if (group.empty()) {
    if (blockMatching != nullptr && blockMatching->IsOnBoard()) blockMatching->NoMatchClick();
    _isMatching = false;
    co_return;
  }
  const int n = static_cast<int>(group.size());
  const BlockColor tappedColor = blockMatching->color;
  const engine::Vec3 tappedPos = blockMatching->Object()->Position();
  // 3. Nearest first; the tapped block (distance 0) comes first.
  const auto from = blockMatching->pos;
  auto distance = [&from](const Block* b) {
    float dx = static_cast<float>(b->pos.x - from.x), dy = static_cast<float>(b->pos.y - from.y);
    return std::sqrt(dx * dx + dy * dy);
  };
  std::stable_sort(group.begin(), group.end(), [&](const Block* a, const Block* b) {
    if (a == blockMatching) return b != blockMatching;
    if (b == blockMatching) return false;
    return distance(a) < distance(b);
  });
  // 4. Block by block. Until the last is taken, a save stores the crush as done (PlayCapture).
  const int share = n * 5;
  _crushPending = group;
  _crushShare = share;
  _crushGuided = TutorialGuiding();
  for (Block* block : group) {
    std::erase(_crushPending, block);
    if (block == nullptr || !block->IsOnBoard()) continue;  // gone meanwhile: skipped without a wait
    const BlockColor color = block->color;
    const engine::Vec3 at = block->Object()->Position();
    block->Destroy();
    CrushEffect::Play(color, at);
    auto* audio = &NimboFramework::AudioManager::Instance();
    audio->PlaySound("kEliminateSingle");
    audio->PlaySound("kEliminateDiatonic2");
    if (LevelManager* level = LevelManager::TryInstance()) level->AddScore(share);
    onPopScore.Raise(share, block);
    co_await engine::WaitForSeconds(kCrushInterval);
  }
  // 5. The crush score, one unit above the tapped block.
  onCrushScore.Raise(n, tappedColor, tappedPos + engine::Vec3{0, 1, 0});
  // 6.
  co_await engine::WaitForSeconds(0.1f);
  // 7. The collapse, then the next search.
  if (GameField* f = GameField::TryInstance()) f->CheckMoveDown();
  co_await engine::WaitUntil([] { return BoardReady(); });
  // 8. Done.
  _isMatching = false;
  _crushGuided = false;
  _matchGuiding = false;
  _matchGuideInterval = 0;
  RefreshUpdate();
  if (TutorialManager* tutorial = TutorialManager::TryInstance(); tutorial != nullptr && tutorial->IsGuiding())
    tutorial->GoNext(0);
}

// ---- props -------------------------------------------------------------------------------------

void GameManager::SetPropStatus(PropStatus ps) {
  // 1. Not during a crush.
  if (_isMatching) return;
  // 2. The selected prop again: deselected.
  if (ps == propStatus) {
    if (ps == PropStatus::BRUSH) HideColorSelector();
    propStatus = PropStatus::NONE;
    onPropSelect.Raise(PropStatus::NONE);
    return;
  }
  // 3. Selected. A colour choice still open belongs to the brush: it goes with another choice.
  if (ps != PropStatus::BRUSH) HideColorSelector();
  propStatus = ps;
  onPropSelect.Raise(ps);
  // 4. A bomb or brush waits for a block tap.
  if (ps != PropStatus::REFRESH) return;
  // 5. Refresh: locked for 0.6 s after the previous one.
  if (_isRefreshing) {
    NimboFramework::GameTips::PopTips("道具使用中...");
    return;
  }
  // 6. Applied at once.
  UserData& user = UserDataManager::Instance().data;
  GameDataManager::Instance().data.useRefreshCnt += 1;
  user.SetRefresh(user.Refresh() - 1);
  if (GameField* field = GameField::TryInstance()) field->RefreshAll();
  propStatus = PropStatus::NONE;
  ResetMatchGuide();
  _isRefreshing = true;
  _refreshUnlock = NimboFramework::Utils::DelayInvoke(this, kRefreshLock, [this] {
    _isRefreshing = false;
    _refreshUnlock = {};
  });
}

void GameManager::UseBomb(Block* block) {
  // 1. One bomb, except during the tutorial.
  if (!TutorialGuiding()) {
    UserData& user = UserDataManager::Instance().data;
    GameDataManager::Instance().data.useBombCnt += 1;
    user.SetBomb(user.Bomb() - 1);
  }
  // 2. The blast.
  if (GameField* field = GameField::TryInstance()) field->Bomb(block);
  // 3. Deselected.
  propStatus = PropStatus::NONE;
  onPropSelect.Raise(PropStatus::NONE);
}

void GameManager::HideColorSelector() {
  ColorSelector* selector = ColorSelector::TryInstance();
  if (selector != nullptr && selector->IsShown()) selector->Object()->SetActive(false);
}

// ---- each frame --------------------------------------------------------------------------------

void GameManager::RefreshUpdate() { SetUpdateEnabled(gameStatus == GameStatus::PLAYING && !_matchGuiding); }

void GameManager::FlushDuration() {
  const double now = engine::Time::time();
  if (gameStatus != GameStatus::NONE)
    GameDataManager::Instance().data.gameDuration += static_cast<float>(now - _durationMark);
  _durationMark = now;
}

void GameManager::OnApplicationPause(bool paused) {
  if (paused) FlushDuration();
}

void GameManager::Update() {
  // 1. The game's play time, in every status (counted here while frames run for the hint, and
  //    at every change of status and every pause otherwise, so that a still screen may sleep).
  FlushDuration();
  // 2. The hint counts only on a settled, playable board, without a hint or the tutorial.
  if (gameStatus != GameStatus::PLAYING || !BoardReady() || _matchGuiding || TutorialGuiding()) return;
  // 3. After 3 s the largest group is shown.
  _matchGuideInterval += engine::Time::deltaTime();
  if (_matchGuideInterval > kMatchGuideDelay) {
    _matchGuiding = true;
    RefreshUpdate();
    if (GameField* field = GameField::TryInstance()) field->ShowMatchGuide();
  }
}

float GameManager::GameDuration() {
  FlushDuration();
  return GameDataManager::Instance().data.gameDuration;
}

}  // namespace NimboBlocks
