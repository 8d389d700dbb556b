/*
 * Settles a finished level: fixes the result from the blocks left, plays it out over many frames,
 * then adds the bonus and sets the final game status. Run stores what Decide returns before the
 * first wait, so other code can read the result while the countdown is still showing. The order
 * matters, because the countdown destroys the blocks the bonus is computed from, and the record
 * report and final status read what AddScore has changed. Singletons are fetched again after
 * waits, as the scene may have changed meanwhile.
 */
#include "game/play/LevelEnd.h"

#include "backend/GwHttpRequest.h"
#include "engine/json/Json.h"
#include "engine/scene/SceneObject.h"
#include "framework/audio/AudioManager.h"
#include "game/board/Block.h"
#include "game/board/BoardRules.h"
#include "game/board/GameField.h"
#include "game/data/GameLimits.h"
#include "game/data/GameConfigManager.h"
#include "game/data/UserDataManager.h"
#include "game/play/CrushEffect.h"
#include "game/play/GameManager.h"
#include "game/play/LevelManager.h"
#include "game/play/LevelSettlementUI.h"
#include "game/data/GameTrack.h"

namespace NimboBlocks {

namespace {

// Without a settlement UI this does nothing, and the countdown still runs with its usual waits.
void ShowRemaining(int num, int reward) {
  if (LevelSettlementUI* ui = LevelSettlementUI::Instance()) ui->ShowRemaining(num, reward);
}

}  // namespace

// Has to run while the blocks are still on the board. It uses the same AddScoreSafe as
// LevelManager::AddScore, so scoreAfter matches the later score as long as nothing else scores in
// between. Reaching the target exactly passes: 2000 against 2000 is a pass, 1999 is not.
LevelEnd::Outcome LevelEnd::Decide() {
  const LevelSettlementConfig cfg = GameConfigManager::Instance().data.levelSettlementConfig;
  GameField* field = GameField::Instance();
  const int blocks = field != nullptr ? field->ToBoard().BlockCount() : 0;
  const int bonus = LevelEndBonus(blocks, cfg.rewardMax, cfg.unitScore, cfg.perfectReward);
  LevelManager* level = LevelManager::Instance();
  const int target = level != nullptr ? level->levelConfig().targetScore : 0;
  Outcome decided;
  decided.scoreAfter = AddScoreSafe(LevelManager::curScore, bonus);
  decided.passed = decided.scoreAfter >= target;
  return decided;
}

engine::Routine LevelEnd::Run() {
  // 1. The blocks left and the bonus before deductions; the outcome is decided here.
  outcome = Decide();
  GameField* field = GameField::Instance();
  int k = field != nullptr ? field->ToBoard().BlockCount() : 0;
  const LevelSettlementConfig cfg = GameConfigManager::Instance().data.levelSettlementConfig;
  // Taken before the countdown, which empties the board and counts k down; computed afterwards it
  // would be the bonus of a cleared board.
  const int bonus = LevelEndBonus(k, cfg.rewardMax, cfg.unitScore, cfg.perfectReward);
  int reward = cfg.rewardMax;
  LevelSettlementUI* ui = LevelSettlementUI::Instance();
  // 2. The countdown over the blocks left.
  if (k > 0) {
    ShowRemaining(k, reward);
    co_await engine::WaitForSeconds(1.0f);
    field = GameField::Instance();
    const int width = field != nullptr ? field->fieldSize.x : 0;
    const int height = field != nullptr ? field->fieldSize.y : 0;
    for (int y = 0; y < height; ++y)
      for (int x = width - 1; x >= 0; --x) {
        Block* block = GameField::blocks[size_t(x + y * width)];
        if (block == nullptr || !block->IsOnBoard()) continue;
        // Colour and position are read before Destroy because the crush effect needs them
        // afterwards.
        const BlockColor color = block->color;
        const engine::Vec3 at = block->Object()->Position();
        block->Destroy();
        NimboFramework::AudioManager::Instance().PlaySound("kEliminateSingle");
        CrushEffect::Play(color, at);
        if (GameManager* gm = GameManager::Instance(); gm != nullptr && reward > 0) gm->onPopScore.Raise(-cfg.unitScore, block);
        k -= 1;
        reward -= cfg.unitScore;
        // With rewardMax 50 and unitScore 20, reward goes 50, 30, 10, -10: the first two blocks
        // update the panel and wait, the third still raises a pop but does not wait, and later
        // blocks do neither.
        if (reward >= 0) {
          ShowRemaining(k, reward);
          co_await engine::WaitForSeconds(0.2f);
        }
      }
    co_await engine::WaitForSeconds(1.0f);
    if ((ui = LevelSettlementUI::Instance()) != nullptr) ui->HideRemaining();
  } else {
    // 3. A cleared board.
    if ((ui = LevelSettlementUI::Instance()) != nullptr && ui->clearAnim != nullptr) {
      ui->ShowClearAnim();
      // Ends when OnClearAnimEnd switches the crown off. The UI is looked up at each check, so one
      // that disappears ends the wait instead of leaving a stale pointer.
      co_await engine::WaitUntil([] {
        LevelSettlementUI* shown = LevelSettlementUI::Instance();
        return shown == nullptr || shown->clearAnim == nullptr || !shown->clearAnim->ActiveSelf();
      });
    }
  }
  // 4. The bonus flies to the score bar and is added.
  if (bonus > 0) {
    if ((ui = LevelSettlementUI::Instance()) != nullptr && ui->scoreParticle != nullptr) {
      ui->ShowScoreParticle();
      // ShowScoreParticle stops the emitter when its flight arrives, which ends this wait, so the
      // score rises only once the particle is there.
      co_await engine::WaitUntil([] {
        LevelSettlementUI* shown = LevelSettlementUI::Instance();
        return shown == nullptr || !shown->IsScoreParticleEmitting();
      });
    }
    if (LevelManager* level = LevelManager::Instance()) level->AddScore(bonus);
    co_await engine::WaitForSeconds(0.5f);
  }
  // 5. A broken record is reported at every level end of the game.
  if (LevelManager::newBest) {
    GameTrack::UpdateMaxScore();
    Gwnet::GwHttpRequest::RequestUploadData("maxlevel", engine::Json(UserDataManager::Instance().data.bestScore),
                                            false);
  }
  // 6. Passed or over.
  LevelManager* level = LevelManager::Instance();
  const int target = level != nullptr ? level->levelConfig().targetScore : 0;
  // The mirror of the test in Decide, made on the real score now that the bonus is in: equal to
  // the target is still a pass.
  if (GameManager* gm = GameManager::Instance())
    gm->SetGameStatus(LevelManager::curScore < target ? GameStatus::GAME_OVER : GameStatus::LEVEL_PASS);
}

}  // namespace NimboBlocks
