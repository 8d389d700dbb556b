#include "game/board/GameField.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/effects/ParticlePresets.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/util/Random.h"
#include "framework/audio/AudioManager.h"
#include "framework/core/Debugger.h"
#include "framework/core/SingletonRegistry.h"
#include "framework/res/PoolManager.h"
#include "framework/res/ResManager.h"
#include "framework/res/TemplateRegistration.h"
#include "game/board/Block.h"
#include "game/board/Grid.h"
#include "game/board/RefreshHelper.h"
#include "game/data/GameConfigManager.h"
#include "game/data/GameDataManager.h"
#include "game/data/UserDataManager.h"
#include "game/data/GameTrack.h"

namespace NimboBlocks {

using engine::SceneObject;
using engine::Vec3;

namespace {

// ---- templates: the board and the bomb blast ----------------------------------------------------

void BuildGameField(SceneObject& root) {
  SceneObject* refresh = SceneObject::Create("EffRefresh", &root, false);
  auto* flash = refresh->AddComponent<engine::ParticleSystem>(engine::ParticlePresets::Sparkle(engine::Color::White()));
  SceneObject::Create("Grids", &root);
  auto* field = root.AddComponent<GameField>();
  field->effRefresh = flash;
}

// The blast: a burst of particles and a ring that grows over the 3 x 3 square while it fades
// (GameField::Bomb runs the ring); the whole goes when the particles have ended.
void BuildBombEffect(SceneObject& root) {
  auto* blast = root.AddComponent<engine::ParticleSystem>(engine::ParticlePresets::Bomb());
  blast->onFinished = [object = &root] { SceneObject::Destroy(object); };
  auto* ring = SceneObject::Create("Ring", &root)->AddComponent<engine::SpriteRenderer>();
  ring->SetSprite("art/fx/blast_ring.svg");
  ring->SetSortingOrder(5);
}

bool ValidColor(int c) { return c >= 0 && c < kColorCount; }

// A colour value that names no colour (a damaged save, a short tutorial script) is blue.
BlockColor ToColor(int c) {
  if (ValidColor(c)) return static_cast<BlockColor>(c);
  NimboFramework::Debugger::Log("block colour " + std::to_string(c) + " is no colour; the block is BLUE");
  return BlockColor::BLUE;
}

void PlaySound(std::string_view key) { NimboFramework::AudioManager::Instance().PlaySound(key); }

}  // namespace

NIMBO_TEMPLATE(GameField, BuildGameField);
NIMBO_TEMPLATE(EffBomb, BuildBombEffect);

// ---- set-up -------------------------------------------------------------------------------------

GameField* GameField::Create(SceneObject* parent) {
  GameField* field = NimboFramework::ResManager::Instance()->CreateEntity<GameField>(kTemplateName, parent);
  if (field != nullptr) field->LayoutGrids(engine::Camera::Main());
  return field;
}

void GameField::OnAwake() {
  SetLevel(1, GameConfigManager::Instance().GetLevelConfig(1));
  static bool registered = false;
  if (!registered) {
    registered = true;
    NimboFramework::SingletonRegistry::AddReset([] {
      blocks.clear();
      registered = false;
    });
  }
  if (grids.empty()) LayoutGrids(engine::Camera::Main());
}

void GameField::OnDestroy() {
  // The blocks in use die with the scene; nobody may reach them through the array afterwards.
  if (TryInstance() == this) blocks.clear();
  MonoSimpleSingleton::OnDestroy();
}

void GameField::LayoutGrids(const engine::Camera* camera) {
  // 1. The view: the camera's, or 7.2 x 12.8 around the origin. Its width counts only up to the
  //    design column's, where the head-up display is laid out: a window wider than 9:16 shows
  //    more background at the sides, not a bigger board.
  const Vec3 centre = camera != nullptr ? camera->Object()->Position() : Vec3{};
  const float viewHeight = camera != nullptr ? 2 * camera->orthographicSize : 12.8f;
  const float viewWidth = camera != nullptr ? std::min(kBoardWidth, viewHeight * camera->Aspect()) : kBoardWidth;
  // 2. The cell: 1 unit, or less so that the board fits between the margins and the rooms.
  const float byWidth = (viewWidth - 2 * kSideMargin) / static_cast<float>(fieldSize.x);
  const float byHeight = (viewHeight - kTopRoom - kBottomRoom) / static_cast<float>(fieldSize.y);
  const float cell = std::max(0.1f, std::min({1.f, byWidth, byHeight}));
  gridSize = {cell, cell};
  // 3. The board's centre, below the head-up display and above the props.
  Object()->SetPosition({centre.x, centre.y + (kBottomRoom - kTopRoom) / 2, 0});
  // 4. One anchor per cell, row 0 at the top.
  SceneObject* holder = Object()->FindChild("Grids");
  if (holder == nullptr) holder = SceneObject::Create("Grids", Object());
  const int count = fieldSize.x * fieldSize.y;
  grids.resize(size_t(count), nullptr);
  for (int i = 0; i < count; ++i) {
    if (grids[size_t(i)] == nullptr)
      grids[size_t(i)] = SceneObject::Create("Grid" + std::to_string(i), holder)->AddComponent<Grid>();
    const CellPos p = CellPosOf(i);
    grids[size_t(i)]->Object()->SetLocalPosition({(static_cast<float>(p.x) - (fieldSize.x - 1) / 2.f) * cell,
                                                  ((fieldSize.y - 1) / 2.f - static_cast<float>(p.y)) * cell, 0});
  }
  InitFieldRect();
}

// ---- level start and building -------------------------------------------------------------------

void GameField::SetLevel(int level, const LevelConfig& config) {
  _level = level;
  _levelConfig = config;
}

void GameField::Init() {
  _isAllBlockReady = false;
  matchedBlocks.clear();
  matches.clear();
  _groups.clear();
  // A board being built or collapsing stops where it is.
  StopRoutine(_initMoveCor);
  StopRoutine(_checkMatchesCor);
  StopRoutine(_checkMoveLeftCor);
  _initMoveCor = _checkMatchesCor = _checkMoveLeftCor = {};
  InitFieldRect();
  ClearBlocks();
}

void GameField::InitFieldRect() {
  if (grids.empty()) return;
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  for (Grid* g : grids) {
    if (g == nullptr) continue;
    const Vec3 p = g->Object()->Position();
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
  }
  fieldRect = {minX - gridSize.x / 2, minY - gridSize.y / 2, maxX - minX + gridSize.x, maxY - minY + gridSize.y};
}

void GameField::ClearBlocks() {
  for (Block*& b : blocks) {
    if (b == nullptr) continue;
    Block* block = b;
    b = nullptr;
    block->Destroy();
  }
}

void GameField::InitBlocks() {
  // A board that is still there goes back to the pool first.
  ClearBlocks();
  // 1. A new, empty array.
  blocks.assign(size_t(fieldSize.x * fieldSize.y), nullptr);
  GameData& game = GameDataManager::Instance().data;
  // 2. Restored when the saved game holds a board.
  _initFromSaved = !game.blockSaves.empty();
  // 3. A new game starts.
  if (!_initFromSaved && _level == 1) {
    game.gameDuration = 0;
    GameTrack::AddGameCount();
  }
  // 4. The blocks.
  const bool tutorialDone = UserDataManager::Instance().data.isFinishTutorial;
  if (_initFromSaved) CreateRestoredBlocks();
  else if (!tutorialDone) CreateTutorialBlocks();
  else CreateGeneratedBlocks();
  // 5. The entry and the first search.
  StopRoutine(_initMoveCor);
  _initMoveCor = StartRoutine(InitMove());
  StartCheckMatches();
}

void GameField::CreateRestoredBlocks() {
  const std::vector<BlockSave>& saves = GameDataManager::Instance().data.blockSaves;
  const bool tutorialDone = UserDataManager::Instance().data.isFinishTutorial;
  for (int x = 0; x < fieldSize.x; ++x) {
    int k = 0;  // unsaved cells below: every restored block of a column starts that much higher
    for (int y = BottomEmptyRow(ToBoard(), x); y >= 0; --y) {
      const int idx = CellIndex({x, y});
      auto save = std::find_if(saves.begin(), saves.end(), [idx](const BlockSave& s) { return s.index == idx; });
      if (save == saves.end()) {
        ++k;
        continue;
      }
      Block* b = CreateBlock({x, y}, k);
      b->SetColor(ToColor(static_cast<int>(save->color)));
      if (!tutorialDone) b->SetTouchEnable(false);
    }
  }
}

void GameField::CreateTutorialBlocks() {
  for (int x = 0; x < fieldSize.x; ++x)
    for (int y = fieldSize.y - 1; y >= 0; --y) {
      Block* b = CreateBlock({x, y}, -1);
      b->SetTouchEnable(false);
      const int idx = CellIndex({x, y});
      b->SetColor(size_t(idx) < tutorialColors.size() ? ToColor(tutorialColors[size_t(idx)]) : BlockColor::BLUE);
    }
}

void GameField::CreateGeneratedBlocks() {
  // Seeds column by column from the left, each column from the bottom up; a group grows from
  // each seed into empty cells (the board rules' generation, one draw sequence per seed).
  const LevelConfig cfg = CurrentLevelConfig();
  const Board generated = GenerateBoard(fieldSize.x, fieldSize.y, cfg.maxColor, cfg.difficulty, engine::Random::Global());
  for (int x = 0; x < fieldSize.x; ++x)
    for (int y = fieldSize.y - 1; y >= 0; --y) {
      if (blocks[size_t(CellIndex({x, y}))] != nullptr) continue;
      Block* b = CreateBlock({x, y}, -1);
      b->SetColor(ToColor(generated.At({x, y})));
    }
}

Block* GameField::CreateBlock(CellPos pos, int verticalIndex) {
  // 1. The default height: a column enters as one stack in its final order.
  if (verticalIndex == -1) verticalIndex = fieldSize.y - 1 - pos.y;
  // 2. From the pool, into the cell.
  Block* b = NimboFramework::PoolManager::Instance().CreateObject<Block>(Block::kTemplateName, true, nullptr);
  if (b == nullptr) {
    NimboFramework::Debugger::Log("template 'Block' is not in the catalogue; register it in game/board/Block.cpp");
    return nullptr;
  }
  const int idx = pos.y * fieldSize.x + pos.x;
  if (blocks.size() != size_t(fieldSize.x * fieldSize.y)) blocks.resize(size_t(fieldSize.x * fieldSize.y), nullptr);
  blocks[size_t(idx)] = b;
  b->index = idx;
  b->pos = pos;
  b->Object()->SetLocalScale({gridSize.x, gridSize.y, 1});
  // 3. Above the board, drawn only inside the board's frame, so that it slides in from under the
  //    frame's top edge instead of over the head-up display.
  b->SetClip(engine::Rect{fieldRect.x - kFrameMargin, fieldRect.y - kFrameMargin, fieldRect.w + 2 * kFrameMargin,
                          fieldRect.h + 2 * kFrameMargin});
  const float top = fieldRect.y + fieldRect.h;
  b->Object()->SetPosition({AnchorPosition(idx).x, top + (static_cast<float>(verticalIndex) + 0.6f) * gridSize.y, 0});
  // 4. Moving and touchable.
  b->moving = true;
  b->SetTouchEnable(true);
  return b;
}

std::vector<BlockColor> GameField::GetColors(int maxColor) {
  std::vector<BlockColor> out;
  for (int c : NimboBlocks::GetColors(maxColor)) out.push_back(static_cast<BlockColor>(c));
  return out;
}

Vec3 GameField::AnchorPosition(int index) const {
  if (index < 0 || size_t(index) >= grids.size() || grids[size_t(index)] == nullptr) return {};
  return grids[size_t(index)]->Object()->Position();
}

// ---- cells and neighbours -----------------------------------------------------------------------

bool GameField::IsInsideField(CellPos pos) const {
  return pos.x >= 0 && pos.x < fieldSize.x && pos.y >= 0 && pos.y < fieldSize.y;
}

Block* GameField::BlockAt(CellPos pos) const {
  if (!IsInsideField(pos)) return nullptr;
  const size_t i = size_t(CellIndex(pos));
  return i < blocks.size() ? blocks[i] : nullptr;
}

bool GameField::IsBlockReady(const Block* block) const {
  return block != nullptr && block->IsOnBoard() && !block->moving;
}

bool GameField::IsSettled() const {
  return std::none_of(blocks.begin(), blocks.end(), [](const Block* b) { return b != nullptr && b->moving; });
}

Board GameField::ToBoard() const {
  Board b(fieldSize.x, fieldSize.y);
  for (size_t i = 0; i < blocks.size() && i < b.colors.size(); ++i) {
    if (blocks[i] == nullptr) continue;
    b.colors[i] = static_cast<int>(blocks[i]->color);
    b.moving[i] = blocks[i]->moving ? 1 : 0;
  }
  return b;
}

// ---- group search -------------------------------------------------------------------------------

engine::Routine GameField::InitMove() {
  // 1. One frame.
  co_await engine::NextFrame();
  // 2. Row by row from the bottom, each row from the left: 0.2 s down to the anchor, 0.02 s
  //    between two starts; empty cells cost no wait.
  for (int y = fieldSize.y - 1; y >= 0; --y) {
    for (int x = 0; x < fieldSize.x; ++x) {
      Block* b = BlockAt({x, y});
      if (b == nullptr) continue;
      const Vec3 anchor = AnchorPosition(b->index);
      engine::DOMove(b->Object(), anchor, kEntrySeconds).SetEase(engine::Ease::Linear).OnComplete([b, anchor] {
        b->moving = false;
        b->Object()->SetPosition(anchor);
        b->PlayBounce();
      });
      co_await engine::WaitForSeconds(kEntryStagger);
    }
  }
  // 3. Every block has landed.
  co_await engine::WaitUntil([this] { return IsSettled(); });
  _isAllBlockReady = true;
  // 4. A fresh board after the tutorial.
  if (UserDataManager::Instance().data.isFinishTutorial && !_initFromSaved) onFreshBoardEntered.Raise();
}

void GameField::StartCheckMatches() {
  StopRoutine(_checkMatchesCor);
  _checkMatchesCor = StartRoutine(DoCheckMatchesRoutine());
}

engine::Routine GameField::DoCheckMatchesRoutine() {
  co_await engine::WaitUntil([this] { return IsSettled(); });
  _isAllBlockReady = true;
  CheckMatches();
}

void GameField::CheckMatches() {
  // 1. A new search.
  matches.clear();
  matchedBlocks.clear();
  // 2. Row by row from the top, each row from the left; resting blocks only; depth first.
  _groups = FindGroups(ToBoard());
  for (const std::vector<int>& group : _groups) {
    Matches m;
    for (int idx : group) m.blocks.push_back(blocks[size_t(idx)]);
    matchedBlocks.insert(matchedBlocks.end(), m.blocks.begin(), m.blocks.end());
    matches.push_back(std::move(m));
  }
  // 3. No group left: the level ends.
  if (matches.empty()) onNoGroupLeft.Raise();
}

std::vector<Block*> GameField::GroupOf(const Block* block) const {
  std::vector<Block*> group;
  if (block == nullptr) return group;
  for (int idx : GroupAt(_groups, block->index)) group.push_back(BlockAt(CellPosOf(idx)));
  return group;
}

// ---- collapse -----------------------------------------------------------------------------------

void GameField::CheckMoveDown() {
  // 1. Not ready, and the last search no longer describes the board.
  _isAllBlockReady = false;
  matches.clear();
  matchedBlocks.clear();
  _groups.clear();
  StopRoutine(_checkMatchesCor);  // the search after the collapse is the move-left routine's
  _checkMatchesCor = {};
  // 2. The rules' fall (column by column, each from the bottom up: each block lands on those
  //    moved below it); every block goes to its new cell.
  Board board = ToBoard();
  for (const CellMove& move : ApplyFall(board)) blocks[size_t(move.from)]->MoveToCell(CellPosOf(move.to), true);
  // 3. Then the columns close.
  StartCheckMoveLeft();
}

void GameField::StartCheckMoveLeft() {
  StopRoutine(_checkMoveLeftCor);
  _checkMoveLeftCor = StartRoutine(DoCheckMoveLeftRoutine());
}

engine::Routine GameField::DoCheckMoveLeftRoutine() {
  // 1. Every fall has finished.
  co_await engine::WaitUntil([this] { return IsSettled(); });
  // 2. Columns close to the left.
  CheckMoveLeft();
  // 3. Settled again: ready, and searched.
  co_await DoCheckMatchesRoutine();
}

void GameField::CheckMoveLeft() {
  // The rules' closing of columns; every block goes to its new cell.
  Board board = ToBoard();
  for (const CellMove& move : ApplyCloseColumns(board))
    blocks[size_t(move.from)]->MoveToCell(CellPosOf(move.to), false);
}

// ---- hint ---------------------------------------------------------------------------------------

void GameField::ShowMatchGuide() {
  HideMatchGuide();
  for (int idx : HintGroup(_groups))
    if (Block* b = BlockAt(CellPosOf(idx))) b->SetMatchGuide(true);
}

void GameField::HideMatchGuide() {
  for (Block* b : blocks)
    if (b != nullptr) b->SetMatchGuide(false);
}

// ---- props --------------------------------------------------------------------------------------

void GameField::RefreshAll() {
  // 1. The sound.
  PlaySound("kUseRefresh");
  // 2. The new colours, each colour's count kept.
  const std::vector<int> colors = RefreshHelper::GetRefreshColors(ToBoard(), _levelConfig);
  // 3. Every block takes its new colour at once and shows it through its animation.
  for (size_t i = 0; i < blocks.size() && i < colors.size(); ++i)
    if (blocks[i] != nullptr && ValidColor(colors[i])) blocks[i]->Refresh(static_cast<BlockColor>(colors[i]), true);
  // 4. The flash.
  if (effRefresh != nullptr) {
    if (effRefresh->Object()->ActiveSelf()) effRefresh->Restart();
    else effRefresh->Object()->SetActive(true);
  }
  // 5. The search sees the new colours now; readiness is unchanged.
  CheckMatches();
}

void GameField::Bomb(Block* block) {
  if (block == nullptr || !block->IsOnBoard()) return;  // a block already gone has no square
  const Vec3 at = block->Object()->Position();
  const CellPos centre = block->pos;
  // 1. The 3 x 3 square, the tapped block included; no points.
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (Block* b = BlockAt({centre.x + dx, centre.y + dy})) b->Destroy();
  // 2. The blast.
  if (SceneObject* blast = NimboFramework::ResManager::Instance()->CreateEntity(effBomb, Object())) {
    blast->SetPosition(at);
    blast->SetLocalRotation(0);
    if (SceneObject* ring = blast->FindChild("Ring")) {
      const float square = 3 * gridSize.x;
      ring->SetLocalScale(Vec3{1, 1, 1} * (0.3f * square));
      engine::DOScale(ring, 1.2f * square, 0.4f).SetEase(engine::Ease::OutQuad);
      if (auto* picture = ring->GetComponent<engine::SpriteRenderer>()) engine::DOFade(picture, 0.f, 0.4f);
    }
  }
  // 3. The camera shakes.
  if (engine::Camera* camera = engine::Camera::Main())
    engine::DOShakePosition(camera->Object(), 0.3f, Vec3{0.3f, 0.2f, 0}, 50, 90, false, true);
  // 4. The collapse.
  CheckMoveDown();
  // 5. The sound.
  PlaySound("kUseBomb");
}

// ---- headless helpers ---------------------------------------------------------------------------

std::vector<std::vector<int>> GameField::DumpBoard() const {
  const Board board = ToBoard();
  std::vector<std::vector<int>> rows;
  for (int y = 0; y < board.height; ++y)
    rows.emplace_back(board.colors.begin() + y * board.width, board.colors.begin() + (y + 1) * board.width);
  return rows;
}

std::vector<int> GameField::CellColors() const { return ToBoard().colors; }

std::vector<int> GameField::LastGroupSizes() const {
  std::vector<int> sizes;
  for (const Matches& m : matches) sizes.push_back(static_cast<int>(m.blocks.size()));
  return sizes;
}

std::vector<int> GameField::HintCells() const {
  std::vector<int> cells;
  for (size_t i = 0; i < blocks.size(); ++i)
    if (blocks[i] != nullptr && blocks[i]->IsMatchGuideShown()) cells.push_back(static_cast<int>(i));
  return cells;
}

bool GameField::TapCell(int x, int y) {
  Block* b = BlockAt({x, y});
  if (b == nullptr) return false;
  const std::optional<engine::Vec2> screen = engine::EventSystem::Instance().ScreenPointOf(b->Object());
  if (!screen) return false;
  engine::EventSystem::Instance().ClickAt(*screen);
  return true;
}

}  // namespace NimboBlocks
