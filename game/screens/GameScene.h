#pragma once
// GameScene: the game scene (build index 1): the main camera and the background, the board
// (GameField), the display canvas with the head-up display, the tutorial's mask and the
// level-end panel, and the play flow's managers (GameManager, LevelManager), placed as the
// scene's own singletons, and its music. GameManager starts the first level on the scene's first
// frame.
#include "engine/core/Math.h"

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

namespace NimboBlocks {

class GameScene {
 public:
  static constexpr int kBuildIndex = 1;
  static constexpr const char* kName = "Game";
  static constexpr const char* kMusic = "kBgmGame";
  static constexpr int kHudSortingOrder = 5;  // above the blocks (0), below the tutorial's mask (11)

  static void Register();
  static void Build();
  // News upward: the play flow's and the board's events reach the head-up display and the
  // popups of the scene (called by Build once everything is made).
  static void Connect();
  // The reward popups follow the play flow's news: a fresh board's entry, the tutorial's end,
  // the review prompt between levels.
  static void ConnectRewards();

  // The main camera of a scene: orthographic 6.4, the design area kept visible.
  static engine::Camera* MakeMainCamera(engine::Color background);
  // A full-screen interface canvas scaled against 720 x 1280, drawn by `camera` (an overlay when
  // null) at `sortingOrder`.
  static engine::SceneObject* MakeCanvas(const char* name, engine::Camera* camera, int sortingOrder);
  // The scene's music: an AudioPlayer that plays `key` as music when the scene wakes (the music
  // already playing goes on when the key is the same).
  static void AddMusic(const char* key);
};

}  // namespace NimboBlocks
