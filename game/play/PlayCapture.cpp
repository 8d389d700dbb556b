/*
 * Works out the state to store from the game and level managers' static values, the level-end
 * decision and the live board. Take branches on the game status: the finished and level-end states
 * return early, while play goes on to a copy of the board, on which the running crush and the
 * collapse are completed without waiting for their animation. The score and the new-best flag are
 * settled on the same footing, so they match the stored cells.
 */
#include "game/play/PlayCapture.h"

#include <algorithm>

#include "game/board/Block.h"
#include "game/board/BoardRules.h"
#include "game/board/GameField.h"
#include "game/data/GameLimits.h"
#include "game/data/UserDataManager.h"
#include "game/play/GameManager.h"
#include "game/play/LevelEnd.h"
#include "game/play/LevelManager.h"

namespace NimboBlocks {

namespace {

// The board without the blocks still to be taken by the crush under way; `pendingOnBoard` counts
// those.
Board LiveBoard(const std::vector<Block*>& pending, int& pendingOnBoard) {
  GameField* field = GameField::Instance();
  Board board = field != nullptr ? field->ToBoard() : Board{};
  pendingOnBoard = 0;
  for (Block* block : pending) {
    // A block that has already left the board is not counted: of a group of 5 with 2 gone,
    // pendingOnBoard ends at 3.
    if (block == nullptr || !block->IsOnBoard() || block->index < 0 || size_t(block->index) >= board.colors.size())
      continue;
    board.colors[size_t(block->index)] = kEmpty;
    ++pendingOnBoard;
  }
  return board;
}

}  // namespace

std::optional<PlaySnapshot> PlayCapture::Take() {
  const GameStatus status = GameManager::gameStatus;
  if (status == GameStatus::NONE) return std::nullopt;
  PlaySnapshot snapshot;
  snapshot.propStatus = GameManager::propStatus;
  snapshot.curLevel = LevelManager::curLevel;
  snapshot.curScore = LevelManager::curScore;
  snapshot.isNewBest = LevelManager::newBest;
  const int32_t bestScore = UserDataManager::Instance().data.bestScore;
  const size_t cells = GameField::blocks.size();  // the board's cell count
  switch (status) {
    case GameStatus::GAME_OVER:
      snapshot.gameOver = true;
      return snapshot;
    case GameStatus::LEVEL_END: {
      // A decision already made is reused; before that, the same decision is worked out now.
      const LevelEnd::Outcome decided = LevelEnd::outcome ? *LevelEnd::outcome : LevelEnd::Decide();
      snapshot.curScore = decided.scoreAfter;
      // The bonus alone can make the record: with a best of 1000 and scoreAfter 1050, the flag is
      // set.
      snapshot.isNewBest = snapshot.isNewBest || decided.scoreAfter > bestScore;
      snapshot.lost = !decided.passed;
      // A pass on kMaxLevel stays on kMaxLevel.
      if (decided.passed) snapshot.curLevel = std::min(snapshot.curLevel + 1, kMaxLevel);
      snapshot.cells.assign(cells, kEmpty);
      return snapshot;
    }
    // curLevel has already moved on to the next level here, so it is not raised again.
    case GameStatus::LEVEL_PASS:
      snapshot.cells.assign(cells, kEmpty);
      return snapshot;
    default: break;
  }
  // Playing: the crush under way done, then the collapse.
  GameManager* gm = GameManager::Instance();
  static const std::vector<Block*> kNone;
  int pendingOnBoard = 0;
  Board board = LiveBoard(gm != nullptr ? gm->CrushPending() : kNone, pendingOnBoard);
  // Only the blocks still pending are paid: a share of 20 with 3 left adds 60. This comes before
  // the new-best test, which must see the full score.
  if (gm != nullptr && pendingOnBoard > 0)
    snapshot.curScore = AddScoreSafe(snapshot.curScore, static_cast<int32_t>(int64_t{gm->CrushShare()} * pendingOnBoard));
  snapshot.isNewBest = snapshot.isNewBest || snapshot.curScore > bestScore;
  snapshot.tutorialStepDone = gm != nullptr && gm->CrushGuided();
  if (!board.colors.empty()) {
    ApplyFall(board);
    ApplyCloseColumns(board);
  }
  snapshot.cells = board.colors;
  return snapshot;
}

}  // namespace NimboBlocks
