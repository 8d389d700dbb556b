/*
 * Keeps one set of cells outlined and reports its points, fed by pointer moves through OnInput or
 * by a cell through PointAt. Both routes check Allowed, turn a block into a sorted cell list with
 * CellsOf and compare it with _cells; only a difference leads to Clear and then Show. _cells
 * records what is marked on the board, so Clear has to run before Show replaces it, or the old
 * markers would stay on.
 */
#include "game/play/GroupPreview.h"

#include <algorithm>

#include "engine/app/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "game/board/Block.h"
#include "game/board/BoardRules.h"
#include "game/board/GameField.h"
#include "game/play/GameManager.h"
#include "game/play/TutorialManager.h"

namespace NimboBlocks {

void GroupPreview::OnEnable() {
  current_ = this;
  _hook = engine::Engine::Instance().AddHook(engine::FramePhase::Input, [this] { OnInput(); });
}

void GroupPreview::OnDisable() {
  engine::Engine::Instance().RemoveHook(_hook);
  _hook = 0;
  Clear();
  // Another preview enabled in the meantime has already put itself in current_, and must stay
  // there.
  if (current_ == this) current_ = nullptr;
}

bool GroupPreview::Allowed() {
  GameField* field = GameField::TryInstance();
  TutorialManager* tutorial = TutorialManager::TryInstance();
  return field != nullptr && field->IsAllBlockReady() && GameManager::gameStatus == GameStatus::PLAYING &&
         GameManager::propStatus == PropStatus::NONE && (tutorial == nullptr || !tutorial->IsGuiding());
}

void GroupPreview::OnInput() {
  // 1. Not now (a crush, a prop, the tutorial, a popup's level end): nothing outlined.
  if (!Allowed()) {
    Clear();
    return;
  }
  // 2. A press is a tap: the preview steps aside. Frames without a move change nothing.
  const auto& events = engine::Input::Instance().PointerEvents();
  const engine::PointerEvent* move = nullptr;
  for (const engine::PointerEvent& e : events) {
    if (e.phase == engine::PointerPhase::Down) {
      Clear();
      return;
    }
    // The last move of the frame wins, but a press anywhere in the list still ends the preview.
    if (e.phase == engine::PointerPhase::Move) move = &e;
  }
  if (move == nullptr) return;
  // 3. The block under the pointer, unless the interface covers it.
  auto& pointer = engine::EventSystem::Instance();
  Block* block = nullptr;
  if (pointer.RaycastUI(move->position) == nullptr)
    if (engine::SceneObject* hit = pointer.RaycastWorld(move->position)) block = hit->GetComponent<Block>();
  // 4. Its group of two or more, or nothing.
  const std::vector<int> cells = CellsOf(block, false);
  // Also true when both are empty, so moving over bare background raises no onHide.
  if (cells == _cells) return;
  Clear();
  // A non-empty list implies a non-null block, since CellsOf returns nothing for null.
  if (!cells.empty()) Show(cells, block->Object()->Position());
}

// Unlike OnInput, this leaves an existing outline alone when previews are not allowed; OnInput
// removes it in its next run.
void GroupPreview::PointAt(int cell) {
  GameField* field = GameField::TryInstance();
  if (!Allowed() || field == nullptr) return;
  Block* block = field->BlockAt(field->CellPosOf(cell));
  const std::vector<int> cells = CellsOf(block, true);
  if (cells == _cells) return;
  Clear();
  if (!cells.empty()) Show(cells, block->Object()->Position());
}

std::vector<int> GroupPreview::CellsOf(Block* block, bool lone) {
  std::vector<int> cells;
  GameField* field = GameField::TryInstance();
  if (field == nullptr || block == nullptr || !block->IsOnBoard()) return cells;
  for (Block* b : field->GroupOf(block))
    if (b != nullptr) cells.push_back(b->index);
  // Sorted so that two blocks of one group give equal lists, whatever order GroupOf returns.
  std::sort(cells.begin(), cells.end());
  if (cells.size() < 2) cells = lone ? std::vector<int>{block->index} : std::vector<int>{};
  return cells;
}

void GroupPreview::Show(const std::vector<int>& cells, engine::Vec3 at) {
  GameField* field = GameField::TryInstance();
  for (int cell : cells)
    if (Block* b = field->BlockAt(field->CellPosOf(cell))) b->SetMatchSelect(true);
  _cells = cells;
  // A lone block (the keyboard cursor on it) scores nothing: outlined, no points.
  _points = cells.size() >= 2 ? GroupScore(static_cast<int>(cells.size())) : 0;
  if (_points > 0) onShow.Raise(_points, at);
}

void GroupPreview::Clear() {
  // Makes repeated calls free: OnInput calls this each frame while previews are not allowed, and
  // onHide is raised only for the first.
  if (_cells.empty()) return;
  // Blocks are found again by cell, not kept as pointers, because they may have been destroyed
  // since Show.
  if (GameField* field = GameField::TryInstance())
    for (int cell : _cells)
      if (Block* b = field->BlockAt(field->CellPosOf(cell))) b->SetMatchSelect(false);
  _cells.clear();
  _points = 0;
  // Raised for a lone block too, although Show raised no onShow for it, so listeners must accept a
  // hide on its own.
  onHide.Raise();
}

}  // namespace NimboBlocks
