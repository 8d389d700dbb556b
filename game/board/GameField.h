#pragma once
// GameField: the board of the game scene: the cell anchors, the one array that says which Block
// sits in which cell, the building of a level's blocks, the entry, the group search, the
// collapse, the hint, the colour refresh and the bomb.
//
// Index: set-up · fields · news · level start and building · cells and neighbours ·
//        group search · collapse · hint · props · headless helpers
//
// The rules of motion and grouping are the board rules' (BoardRules.h): the field turns its
// array into a Board value (ToBoard), asks the rules what moves where, and animates the answer.
// It knows nothing of the play flow: the play flow hands it the level (SetLevel), the tutorial's
// board and whether the tutorial guides a block tap; the field tells its news through its events.
//
// Set-up: the game scene makes it from the template "GameField" (GameField::Create): 8 x 8
// anchors centred in the main camera's view, below the head-up display and above the props,
// each cell 1 x 1 world units or smaller so that the board fits 7.2 units wide with margins.
//
// Readiness: IsAllBlockReady() is false from a level start and from the start of every collapse
// until the board has settled (no block moving) and been searched again. A collapse also empties
// `matches` at once, so a tap that arrives while blocks are still falling or closing columns
// finds no group to crush: the crush sequence never acts on a block that a bomb removed or that
// has moved. Moving blocks refuse presses themselves (Block::OnMouseDown).
#include "engine/core/Event.h"
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "framework/core/MonoSimpleSingleton.h"
#include "game/data/BlockColor.h"
#include "game/board/BoardRules.h"
#include "game/board/Matches.h"
#include "game/data/LevelConfig.h"

namespace engine {
class Camera;
class ParticleSystem;
class SceneObject;
}  // namespace engine

namespace NimboBlocks {

class Block;
class Grid;

class GameField : public NimboFramework::MonoSimpleSingleton<GameField> {
 public:
  static constexpr const char* kTemplateName = "GameField";
  static constexpr const char* kBombEffectName = "EffBomb";
  static constexpr float kEntrySeconds = 0.2f;     // one block's entry move
  static constexpr float kEntryStagger = 0.02f;    // between the starts of two entries
  static constexpr float kBoardWidth = 7.2f;       // the camera's view at 9:16
  static constexpr float kSideMargin = 0.2f;       // world units left and right of the board
  static constexpr float kTopRoom = 2.9f;          // kept free for the head-up display
  static constexpr float kBottomRoom = 2.3f;       // kept free for the props
  static constexpr float kFrameMargin = 0.15f;     // the frame's edge around the cells; blocks are cut off there

  // ---- set-up ----
  // The board of the game scene, made from the template under `parent` (at the root when
  // null), laid out for the main camera.
  static GameField* Create(engine::SceneObject* parent = nullptr);
  // Places one anchor per cell (made on first need) for `camera` (the default view of
  // 7.2 x 12.8 world units around the origin when null), sets gridSize and the field rectangle.
  void LayoutGrids(const engine::Camera* camera);

  // ---- fields ----
  engine::Vec2i fieldSize{8, 8};
  engine::Vec2 gridSize{1, 1};
  std::vector<Grid*> grids;               // one anchor per cell, in cell-index order
  static inline std::vector<Block*> blocks;  // the board; empty cells hold null
  engine::Rect fieldRect;                 // bounding rectangle of all cells, world units
  std::vector<Block*> matchedBlocks;      // every block of a group of the last search
  std::vector<Matches> matches;           // the groups of the last search, in order of discovery
  std::string effBomb = kBombEffectName;  // the bomb blast's template
  engine::ParticleSystem* effRefresh = nullptr;  // the refresh flash
  bool IsAllBlockReady() const { return _isAllBlockReady; }
  // The tutorial guides a block tap: presses over interface elements reach the blocks too.
  bool guidingBlockTap = false;
  // The tutorial's board: the colour of every cell, in cell-index order (missing cells: BLUE).
  std::vector<int> tutorialColors;

  // ---- news ----
  // A block accepted a press (Block::OnMouseDown).
  engine::Event<Block*> onBlockPressed;
  // A group search found no group: the level ends.
  engine::Event<> onNoGroupLeft;

  // ---- level start and building ----
  // The level being played (its number and configuration): the generation and the refresh use
  // its colours and difficulty, and a new board at level 1 starts a new game.
  void SetLevel(int level, const LevelConfig& config);
  int Level() const { return _level; }
  const LevelConfig& CurrentLevelConfig() const { return _levelConfig; }
  // Empty board, not ready, no groups. The board stays empty until InitBlocks.
  void Init();
  void InitFieldRect();
  // Every block of the array back to the pool; the cells emptied.
  void ClearBlocks();
  // The level's blocks: restored from the saved game, laid out by the tutorial, or generated;
  // then the entry (InitMove) and the first search (StartCheckMatches).
  void InitBlocks();
  // A new block in cell `pos`, above the board: `verticalIndex` cells higher than 0.6 of a cell
  // over the top edge (-1: the default, so that a column enters as one stack). Moving, touchable;
  // the caller gives its colour.
  Block* CreateBlock(CellPos pos, int verticalIndex = -1);
  // The first min(maxColor, 5) colours in their order; empty for maxColor <= 0.
  static std::vector<BlockColor> GetColors(int maxColor);

  // ---- cells and neighbours ----
  int CellIndex(CellPos p) const { return p.x + p.y * fieldSize.x; }
  CellPos CellPosOf(int index) const { return {index % fieldSize.x, index / fieldSize.x}; }
  bool IsInsideField(CellPos pos) const;
  Block* BlockAt(CellPos pos) const;  // null outside the board or for an empty cell
  // The block is on the board in its cell and resting: what a tap may act on.
  bool IsBlockReady(const Block* block) const;
  // No block of the array is moving.
  bool IsSettled() const;
  // The board as the rules see it: colours and moving flags by cell.
  Board ToBoard() const;

  // ---- group search ----
  engine::Routine InitMove();
  void StartCheckMatches();
  engine::Routine DoCheckMatchesRoutine();
  // Every group of two or more resting blocks; no group left: the level ends (onNoGroupLeft).
  void CheckMatches();
  // The groups of the last search as cell indexes, in the order of `matches`.
  const std::vector<std::vector<int>>& Groups() const { return _groups; }
  // The group of the last search that holds `block`, empty when it is in none.
  std::vector<Block*> GroupOf(const Block* block) const;

  // ---- collapse ----
  // Not ready; no groups until the next search; every block falls into the gaps below it
  // (ApplyFall), then columns close to the left (StartCheckMoveLeft).
  void CheckMoveDown();
  void StartCheckMoveLeft();
  engine::Routine DoCheckMoveLeftRoutine();
  // Every column moves left over the empty columns at its left (ApplyCloseColumns).
  void CheckMoveLeft();

  // ---- hint ----
  void ShowMatchGuide();  // the first of the largest groups (HintGroup)
  void HideMatchGuide();

  // ---- props ----
  // Recolours every block keeping each colour's count so that a group forms when one can.
  void RefreshAll();
  // Removes the 3 x 3 square around `block`, blasts, shakes the camera, collapses.
  void Bomb(Block* block);

  // ---- headless helpers (the driver's "game" dump and tapCell command) ----
  // Rows from the top, each a colour value per column, -1 for an empty cell.
  std::vector<std::vector<int>> DumpBoard() const;
  // The colour value of every cell in cell-index order, -1 for empty (the saved game's board).
  std::vector<int> CellColors() const;
  // The sizes of the groups of the last search, in order.
  std::vector<int> LastGroupSizes() const;
  // The cell indexes of the blocks whose hint is showing, ascending.
  std::vector<int> HintCells() const;
  // Presses the screen at the block of cell (x, y), as a player would (the press is routed in
  // the next frame, through the block's press rule). False when the cell holds no block.
  bool TapCell(int x, int y);

  // ---- news ----
  // A board that was not restored from the saved game has entered, the tutorial being
  // finished: the level-start reward popups may open.
  engine::Event<> onFreshBoardEntered;

 protected:
  void OnAwake() override;
  void OnDestroy() override;

 private:
  void CreateRestoredBlocks();
  void CreateTutorialBlocks();
  void CreateGeneratedBlocks();
  engine::Vec3 AnchorPosition(int index) const;

  bool _isAllBlockReady = false;
  std::vector<std::vector<int>> _groups;
  int _level = 1;
  LevelConfig _levelConfig;
  engine::RoutineHandle _initMoveCor;
  engine::RoutineHandle _checkMatchesCor;
  engine::RoutineHandle _checkMoveLeftCor;
  bool _initFromSaved = false;
};

}  // namespace NimboBlocks
