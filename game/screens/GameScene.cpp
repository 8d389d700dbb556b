/*
 * Registers the game scene and assembles it in code when it is built. The camera comes first
 * because the display canvas is drawn by it, then the board, the canvas with its panels, and the
 * play managers. Only then are events wired: Connect and ConnectRewards find their objects through
 * instance lookups and skip those that are absent, so an object made later would stay unconnected
 * without any error. Calls go from the play flow to the display and popups through these
 * subscriptions.
 */
#include "game/screens/GameScene.h"

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneGraph.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "framework/adaptation/AdaptationCamera2D.h"
#include "framework/adaptation/AdaptationCanvas.h"
#include "framework/adaptation/SafeArea.h"
#include "framework/audio/AudioPlayer.h"
#include "game/board/GameField.h"
#include "game/play/GameManager.h"
#include "game/play/GroupPreview.h"
#include "game/play/KeyboardPlay.h"
#include "game/play/LevelManager.h"
#include "game/play/LevelSettlementUI.h"
#include "game/play/TutorialManager.h"
#include "framework/popup/PopupManager.h"
#include "game/play/ColorSelector.h"
#include "game/rewards/RedOffers.h"
#include "game/screens/BeginPopup.h"
#include "game/screens/GameOverPopup.h"
#include "game/screens/GameUIManager.h"
#include "game/screens/LevelCompletePopup.h"
#include "game/screens/GameHud.h"
#include "engine/ui/UiKit.h"

namespace NimboBlocks {

using engine::UiKit;

using NimboFramework::PopupManager;

using engine::SceneObject;

engine::Camera* GameScene::MakeMainCamera(engine::Color background) {
  SceneObject* o = SceneObject::Create("Main Camera");
  o->SetLocalPosition({0, 0, -10});
  auto* cam = o->AddComponent<engine::Camera>();
  // Half the visible height in world units: 6.4 gives 12.8, the height of the background sprite.
  // Against the 720 x 1280 canvas reference that makes 100 interface units to one world unit.
  cam->orthographicSize = 6.4f;
  cam->background = background;
  o->AddComponent<NimboFramework::AdaptationCamera2D>();
  return cam;
}

SceneObject* GameScene::MakeCanvas(const char* name, engine::Camera* camera, int sortingOrder) {
  SceneObject* o = SceneObject::Create(name);
  engine::RectTransform::Of(o);
  auto* canvas = o->AddComponent<engine::Canvas>();
  // Without a camera the canvas keeps its default render mode, and plane distance has no part to
  // play.
  if (camera != nullptr) {
    canvas->SetRenderMode(engine::CanvasRenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    canvas->SetPlaneDistance(5);
  }
  canvas->SetSortingOrder(sortingOrder);
  auto* scaler = o->AddComponent<engine::CanvasScaler>();
  scaler->SetUiScaleMode(engine::CanvasScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({720, 1280});
  // Expand scales by the smaller of the two screen ratios, so the whole reference area fits. On
  // 1080 x 2400 the ratios are 1.5 and 1.875; 1.5 is used and the canvas becomes 720 x 1600.
  scaler->SetScreenMatchMode(engine::ScreenMatchMode::Expand);
  o->AddComponent<NimboFramework::AdaptationCanvas>();
  o->AddComponent<engine::GraphicRaycaster>();
  return o;
}

void GameScene::AddMusic(const char* key) {
  // Created inactive so that the player does not wake before its type and key are set; activating
  // it at the end starts the music with those values.
  SceneObject* o = SceneObject::Create("Music", nullptr, false);
  auto* player = o->AddComponent<NimboFramework::AudioPlayer>();
  player->playOnAwake = true;
  player->type = NimboFramework::AudioType::Music;
  player->audioName = key;
  o->SetActive(true);
}

void GameScene::Register() { engine::SceneGraph::Instance().RegisterScene(kBuildIndex, kName, Build); }

void GameScene::Build() {
  // 1. Camera and background.
  engine::Camera* cam = MakeMainCamera(engine::Color::FromRgb(0x2c2a7a));
  SceneObject* bg = SceneObject::Create("Background");
  auto* bgSprite = bg->AddComponent<engine::SpriteRenderer>();
  bgSprite->SetSprite(UiKit::ArtIfPresent("art/game/bg_game.svg"));
  // The flat colour stands in only when the artwork is absent; an existing sprite keeps its own
  // colours. The board frame below follows the same rule.
  if (bgSprite->Sprite().empty()) bgSprite->SetColor(engine::Color::FromRgb(0x3a3590));
  bgSprite->SetSize({7.2f, 12.8f});
  // Drawing order from back to front is background -10, board frame -5, blocks 0, display canvas
  // 5.
  bgSprite->SetSortingOrder(-10);
  // 2. The board, with its frame behind it.
  GameField* field = GameField::Create();
  // If no field was made, a 6.8 unit square around the origin is used, so the frame still has a
  // place and a size.
  const engine::Rect r = field != nullptr ? field->fieldRect : engine::Rect{-3.4f, -3.4f, 6.8f, 6.8f};
  SceneObject* frame = SceneObject::Create("BoardFrame");
  // The rect is given by its corner while the object is placed by its centre: with the fallback,
  // -3.4 + 6.8 / 2 = 0 on both axes.
  frame->SetLocalPosition({r.x + r.w / 2, r.y + r.h / 2, 0});
  auto* frameSprite = frame->AddComponent<engine::SpriteRenderer>();
  frameSprite->SetSprite(UiKit::ArtIfPresent("art/game/board_frame.svg"));
  if (frameSprite->Sprite().empty()) frameSprite->SetColor(engine::Color(0.1f, 0.1f, 0.3f, 0.55f));
  // The margin is doubled because it is added on both sides of the board.
  frameSprite->SetSize({r.w + 2 * GameField::kFrameMargin, r.h + 2 * GameField::kFrameMargin});
  frameSprite->SetSortingOrder(-5);
  // 3. The display canvas: the head-up display, the level-end panel, the tutorial's mask.
  SceneObject* canvas = MakeCanvas(GameHud::kCanvasName, cam, kHudSortingOrder);
  GameHud::Build(canvas);
  LevelSettlementUI::Create(canvas);
  TutorialManager::Create(canvas);
  // 4. The play flow's managers; GameManager starts the level on the first frame.
  SceneObject::Create("LevelManager")->AddComponent<LevelManager>();
  SceneObject* gameManager = SceneObject::Create("GameManager");
  gameManager->AddComponent<GameManager>();
  gameManager->AddComponent<GroupPreview>();
  gameManager->AddComponent<KeyboardPlay>();
  // 5. The news of the play flow reaches the display and the popups.
  Connect();
  ConnectRewards();
  // 6. The game's music.
  AddMusic(kMusic);
}

// Subscribes the popups first and the display second. Each source is checked on its own, so one
// absent manager does not stop the others from being connected.
void GameScene::Connect() {
  GameManager* game = GameManager::TryInstance();
  LevelManager* level = LevelManager::TryInstance();
  GameUIManager* ui = GameUIManager::TryInstance();
  if (game != nullptr) {
    game->onShowBeginPopup.Add([] {
      // Show can give back null, so Init runs only on a popup that was really opened; it replaces
      // the placeholder texts of the template with current values.
      if (auto* p = PopupManager::Instance().Show<BeginPopup>()) p->Init();
    }, game);
  }
  if (level != nullptr) {
    level->onLevelComplete.Add([] {
      if (auto* p = PopupManager::Instance().Show<LevelCompletePopup>()) p->Init();
    }, level);
    level->onGameOver.Add([] {
      if (auto* p = PopupManager::Instance().Show<GameOverPopup>()) p->Init();
    }, level);
  }
  // This return stands after the popup subscriptions on purpose of order: without a display
  // manager the begin, complete and game-over popups still open.
  if (ui == nullptr) return;
  if (game != nullptr) {
    game->onLevelInit.Add(ui, &GameUIManager::Init);
    game->onPopScore.Add(ui, &GameUIManager::PopScore);
    game->onCrushScore.Add(ui, &GameUIManager::ShowScore);
    game->onPropSelect.Add(ui, &GameUIManager::PropSelect);
  }
  if (GroupPreview* preview = GroupPreview::Instance()) {
    preview->onShow.Add(ui, &GameUIManager::ShowGroupPreview);
    preview->onHide.Add(ui, &GameUIManager::HideGroupPreview);
  }
  if (level != nullptr) {
    level->onNewRecord.Add(ui, &GameUIManager::ShowNewRecordAnim);
    level->onScoreChanged.Add(ui, &GameUIManager::UpdateScoreLabel);
  }
  if (ui->colorSelector != nullptr) ui->colorSelector->onOpen.Add(ui, &GameUIManager::PlaceColorSelector);
  // The settlement panel and the display are built separately, so the panel is handed the
  // display's target marker here, once both exist.
  if (LevelSettlementUI* settlement = LevelSettlementUI::TryInstance(); settlement != nullptr && ui->scoreReach != nullptr)
    settlement->scoreReach = ui->scoreReach->Object();
}

// Independent of the display manager: the reward offers need just the object that raises each
// event.
void GameScene::ConnectRewards() {
  if (GameField* field = GameField::TryInstance()) field->onFreshBoardEntered.Add([] { RedOffers::OfferLevelStart(); }, field);
  if (TutorialManager* tutorial = TutorialManager::TryInstance())
    tutorial->onFinishGuide.Add([tutorial] { RedOffers::OfferNewUser(tutorial); }, tutorial);
  if (LevelManager* level = LevelManager::TryInstance()) level->onPopComment.Add([] { RedOffers::ShowComment(); }, level);
}

}  // namespace NimboBlocks
