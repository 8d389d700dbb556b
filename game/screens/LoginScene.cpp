#include "game/screens/LoginScene.h"

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneGraph.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/adaptation/SafeArea.h"
#include "game/screens/GameScene.h"
#include "game/screens/LoginMenu.h"
#include "engine/ui/UiKit.h"
#include "game/play/Palette.h"

namespace NimboBlocks {

using engine::UiKit;

using engine::Color;
using engine::SceneObject;

namespace {

// Up-and-down moves of each title block (an even count ends where it started).
constexpr int kTitleBobs = 6;

constexpr const char* kBlockArt[] = {"art/blocks/blue.svg", "art/blocks/green.svg", "art/blocks/orange.svg",
                                     "art/blocks/red.svg", "art/blocks/purple.svg"};

void BuildTitle(SceneObject* parent) {
  engine::Image* logo = UiKit::Picture("Logo", parent, {0, 340}, {600, 300}, "art/game/logo_frame.svg", Palette::kNavy);
  logo->SetRaycastTarget(false);
  engine::Text* title = UiKit::Label("Title", logo->Object(), {0, 28}, {560, 110}, "Nimbo Blocks", 76, Color::White());
  title->SetWrap(false);
  engine::TextStyle s = title->Style();
  s.bold = true;
  s.outline = 4;
  s.outlineColor = Color::FromRgb(0x8e1a4a);
  title->SetStyle(s);
  title->SetGradient(Color::FromRgb(0xfff3b0), Color::FromRgb(0xff9a1f));
  engine::Text* sub = UiKit::Label("Subtitle", logo->Object(), {0, -62}, {520, 56}, "消除方块 · 闯关得高分", 36, Color::White());
  sub->SetWrap(false);
  // A row of blocks that bob under the title a few times, then rest where they started, so a
  // waiting menu is still.
  for (int i = 0; i < 5; ++i) {
    engine::Image* block = UiKit::Picture("Block" + std::to_string(i), parent, {-240.f + 120.f * i, 90}, {100, 100}, kBlockArt[i], Palette::kOrange);
    block->SetRaycastTarget(false);
    engine::DOLocalMoveY(block->Object(), 18, 0.9f)
        .SetRelative()
        .SetDelay(0.15f * i)
        .SetLoops(kTitleBobs, engine::LoopType::Yoyo)
        .SetEase(engine::Ease::InOutQuad);
  }
}

}  // namespace

void LoginScene::Register() { engine::SceneGraph::Instance().RegisterScene(kBuildIndex, kName, Build); }

void LoginScene::Build() {
  // 1. Camera and the menu's background.
  engine::Camera* cam = GameScene::MakeMainCamera(Color::FromRgb(0x2c2a7a));
  SceneObject* bg = SceneObject::Create("Background");
  auto* bgSprite = bg->AddComponent<engine::SpriteRenderer>();
  bgSprite->SetSprite(UiKit::ArtIfPresent("art/game/bg_menu.svg"));
  if (bgSprite->Sprite().empty()) bgSprite->SetColor(Color::FromRgb(0x3a3590));
  bgSprite->SetSize({7.2f, 12.8f});
  bgSprite->SetSortingOrder(-10);
  // 2. The menu's canvas, inside the safe area; drawn by the main camera, so that popups (drawn
  //    by their own camera above it) cover it.
  SceneObject* canvas = GameScene::MakeCanvas("Canvas", cam, 1);
  SceneObject* safe = UiKit::Element("SafeArea", canvas, {0, 0}, {0, 0});
  UiKit::Fill(safe);
  safe->AddComponent<NimboFramework::SafeArea>();
  // The menu is the design column: full height, 720 units wide in the middle, so that a window
  // wider than 9:16 shows more background at the sides and no button outside the art.
  SceneObject* menuObject = UiKit::Element("LoginMenu", safe, {0, 0}, {720, 1280});
  auto* mrt = engine::RectTransform::Of(menuObject);
  mrt->SetAnchors({0.5f, 0}, {0.5f, 1});
  mrt->SetSizeDelta({720, 0});
  mrt->SetAnchoredPosition({0, 0});
  menuObject->SetActive(false);  // woken whole once its fields are set
  auto* menu = menuObject->AddComponent<LoginMenu>();
  BuildTitle(menuObject);
  // 3. Start, login and settings.
  UiKit::MakeButton("StartBtn", menuObject, {0, -250}, {380, 116}, "art/ui/btn_yellow.svg", Palette::kGold, "OnStartGameClick", {"开始游戏", 50, Palette::kBrown})
      ->onClick.Add([menu] { menu->OnStartGameClick(); });
  engine::Button* login = UiKit::MakeButton("LoginBtn", menuObject, {0, -390}, {380, 116}, "art/ui/btn_green.svg", Palette::kGreen, "OnLoginClick", {"微信登录", 46});
  login->onClick.Add([menu] { menu->OnLoginClick(); });
  menu->loginBtn = login->Object();
  // The best-scores table, at the top-left corner facing the settings button.
  engine::Button* best = UiKit::MakeButton("BestScoresBtn", menuObject, {0, 0}, {200, 80}, "art/ui/btn_yellow.svg", Palette::kGold, "OnBestScoresClick", {"最佳成绩", 32, Palette::kBrown});
  UiKit::Pin(best->Object(), {0, 1}, {24, -22});
  best->onClick.Add([menu] { menu->OnBestScoresClick(); });
  engine::Button* settings = UiKit::MakeButton("SettingBtn", menuObject, {0, 0}, {84, 84}, "art/game/btn_settings.svg", Color::FromRgb(0x6a5ae0), "OnSettingClick");
  auto* srt = engine::RectTransform::Of(settings->Object());
  srt->SetAnchors({1, 1}, {1, 1});
  srt->SetAnchoredPosition({-62, -62});
  settings->onClick.Add([menu] { menu->OnSettingClick(); });
  // 4. The version at the bottom.
  menu->versionLabel = UiKit::Label("VersionLabel", menuObject, {0, 0}, {600, 40}, "", 24, Color::FromRgb(0x5a45d0));
  auto* vrt = engine::RectTransform::Of(menu->versionLabel->Object());
  vrt->SetAnchors({0.5f, 0}, {0.5f, 0});
  vrt->SetAnchoredPosition({0, 40});
  menuObject->SetActive(true);
  // 5. The menu's music.
  GameScene::AddMusic(kMusic);
}

}  // namespace NimboBlocks
