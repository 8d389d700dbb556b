#include "game/screens/GameHud.h"

#include <string>

#include "engine/effects/ParticlePresets.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiKit.h"
#include "framework/adaptation/SafeArea.h"
#include "game/board/Block.h"
#include "game/play/ColorSelector.h"
#include "game/play/Palette.h"
#include "game/play/PropButton.h"
#include "game/rewards/UIGetRedAnim.h"
#include "game/rewards/UIOnlineRedButton.h"
#include "game/rewards/UIRedBalance.h"
#include "game/screens/GameUIManager.h"
#include "game/screens/NewRecordAnim.h"
#include "game/screens/TopUserInfoUI.h"
#include "game/widgets/ScreenKit.h"

namespace NimboBlocks {

using engine::UiKit;

using engine::Color;
using engine::SceneObject;
using engine::Vec2;

namespace {

// The props' centre above the middle of the bottom band (230 units; a banner of about 115 takes
// its lower half).
constexpr float kPropsAboveBand = 74;

engine::TextStyle Bold(engine::Text* t, float outline = 0, Color outlineColor = Color::Black()) {
  engine::TextStyle s = t->Style();
  s.bold = true;
  s.outline = outline;
  s.outlineColor = outlineColor;
  t->SetStyle(s);
  return s;
}

// An element pinned to the top (edge 1) or bottom (edge 0) of its parent, full width.
SceneObject* EdgeBand(const std::string& name, SceneObject* parent, float edge, float height) {
  SceneObject* o = UiKit::Element(name, parent, {0, 0}, {0, height});
  auto* rt = engine::RectTransform::Of(o);
  rt->SetAnchors({0, edge}, {1, edge});
  rt->SetPivot({0.5f, edge});
  rt->SetSizeDelta({0, height});
  rt->SetAnchoredPosition({0, 0});
  return o;
}

// ---- the top panel ----
TopUserInfoUI* BuildTopPanel(SceneObject* top, GameUIManager* ui) {
  engine::Image* bar = UiKit::Picture("TopBar", top, {0, 70}, {720, 150}, "art/game/top_bar.svg", Palette::kNavy);
  SceneObject* b = bar->Object();
  auto* panel = b->AddComponent<TopUserInfoUI>();
  // Avatar and name.
  panel->avatarImage = UiKit::Picture("Avatar", b, {-298, 4}, {84, 84}, "art/game/avatar_default.svg", Palette::kOrange);
  panel->avatarImage->SetRaycastTarget(false);
  UiKit::Picture("AvatarFrame", b, {-298, 4}, {96, 96}, "art/game/avatar_frame.svg", Color::Clear())->SetRaycastTarget(false);
  panel->userNameLabel = UiKit::Label("UserNameLabel", b, {-160, 20}, {160, 40}, TopUserInfoUI::kDefaultName, 28, Color::White());
  panel->userNameLabel->SetAlignment(engine::TextAlign::Left);
  panel->userNameLabel->SetWrap(false);
  // Best score, with the crown and the new-record tag.
  UiKit::Picture("Crown", b, {-220, -24}, {38, 31}, "art/game/crown.svg", Palette::kGold)->SetRaycastTarget(false);
  UiKit::Label("BestTitle", b, {-160, -24}, {70, 36}, "最高", 24, Color::FromRgb(0xc9c3ff))->SetAlignment(engine::TextAlign::Left);
  panel->bestScoreLabel = UiKit::Label("BestScoreLabel", b, {-60, -24}, {140, 36}, "0", 28, Palette::kGold);
  panel->bestScoreLabel->SetAlignment(engine::TextAlign::Left);
  panel->bestScoreLabel->SetWrap(false);
  engine::Image* tag = ScreenKit::NewRecordTag("NewRecordTag", b, {70, -22}, {120, 45});
  tag->Object()->SetActive(false);
  panel->newRecordTag = tag->Object();
  // The red-packet balance and the online reward's button, between the name and the settings
  // button (shown in the red-packet edition only, GameUIManager::Init).
  ui->redBalance = UIRedBalance::Build(b, 96, 22)->Object();
  ui->onlineRedBtn = UIOnlineRedButton::Build(b, 222, 10)->Object();
  // Settings.
  engine::Button* settings = UiKit::MakeButton("SettingBtn", b, {300, 4}, {80, 80}, "art/game/btn_settings.svg", Color::FromRgb(0x6a5ae0), "OnSettingClick");
  settings->onClick.Add([panel] { panel->OnSettingClick(); });
  return panel;
}

// ---- level, score, target and the bar ----
void BuildScoreRow(SceneObject* top, GameUIManager* ui) {
  // Level badge.
  engine::Image* badge = UiKit::Picture("LevelBadge", top, {-272, -55}, {112, 112}, "art/game/level_badge.svg", Palette::kOrange);
  badge->SetRaycastTarget(false);
  Bold(UiKit::Label("LevelTitle", badge->Object(), {0, 17}, {100, 26}, "关卡", 18, Color::White()), 2,
       Color::FromRgb(0x8e1a4a));
  ui->curLevelLabel = UiKit::Label("CurLevelLabel", badge->Object(), {0, -12}, {100, 44}, "1", 36, Color::White());
  Bold(ui->curLevelLabel, 2, Color::FromRgb(0x8e1a4a));
  // Score.
  engine::Image* panel = UiKit::Picture("ScorePanel", top, {0, -50}, {300, 90}, "art/game/score_panel.svg", Palette::kNavy);
  panel->SetRaycastTarget(false);
  ui->curScoreLabel = UiKit::Label("CurScoreLabel", panel->Object(), {0, 0}, {280, 80}, "0", 50, Color::White());
  ui->curScoreLabel->SetWrap(false);
  Bold(ui->curScoreLabel, 2, Color::FromRgb(0x2c2a7a));
  // Target.
  UiKit::Label("TargetTitle", top, {262, -30}, {150, 34}, "目标", 26, Color::FromRgb(0xc9c3ff));
  ui->targetScoreLabel = UiKit::Label("TargetScoreLabel", top, {262, -68}, {170, 44}, "0", 34, Palette::kGold);
  ui->targetScoreLabel->SetWrap(false);
  Bold(ui->targetScoreLabel, 2, Color::FromRgb(0x2c2a7a));
  // The bar towards the target, and its marker at the right end.
  engine::Image* frame = UiKit::Picture("ScoreSlider", top, {-26, -128}, {520, 40}, "art/game/progress_frame.svg", Palette::kNavy);
  frame->SetRaycastTarget(false);
  auto* slider = frame->Object()->AddComponent<engine::Slider>();
  slider->SetInteractable(false);
  engine::Image* fill = UiKit::Picture("Fill", frame->Object(), {0, 0}, {512, 30}, "art/game/progress_fill.svg", Palette::kGold);
  fill->SetImageType(engine::ImageType::Filled);
  fill->SetRaycastTarget(false);
  slider->SetFillRect(engine::RectTransform::Of(fill->Object()));
  ui->scoreSlider = slider;
  engine::Image* off = UiKit::Picture("ScoreReach", top, {262, -128}, {64, 64}, "art/game/reach_off.svg", Color::FromRgb(0x8a84b8));
  off->SetRaycastTarget(false);
  engine::Image* on = UiKit::Picture("On", off->Object(), {0, 0}, {64, 64}, "art/game/reach_on.svg", Palette::kGold);
  on->SetRaycastTarget(false);
  auto* reach = off->Object()->AddComponent<engine::Toggle>();
  reach->SetTargetGraphic(on);
  reach->disabledColor = Color::Clear();  // unlit: only the grey marker shows
  reach->SetIsOnWithoutNotify(true);
  reach->SetGraphic(on);
  reach->SetInteractable(false);
  ui->scoreReach = reach;
}

// ---- the new-record banner and its badge ----
void BuildNewRecord(SceneObject* hud, GameUIManager* ui) {
  SceneObject* banner = UiKit::Element("RefreshTopAnim", hud, {0, 160}, {420, 160});
  auto* group = banner->AddComponent<engine::CanvasGroup>();
  UiKit::Picture("Glow", banner, {0, 0}, {420, 160}, "art/fx/glow.svg", Color(1, 0.85f, 0.3f, 0.6f))->SetRaycastTarget(false);
  ScreenKit::NewRecordTag("Tag", banner, {0, 0}, {300, 112});
  banner->AddComponent<NewRecordAnim>()->group = group;
  banner->SetActive(false);
  ui->refreshTopAnim = banner;
  engine::Image* badge = ScreenKit::NewRecordTag("NewRecordAnim", hud, {0, 160}, {120, 45});
  badge->Object()->SetActive(false);
  ui->newRecordAnim = badge->Object();
}

// ---- the props ----
// A prop's place: the slot at `x`, the lift that rises when the prop is selected, the selection
// mark (bomb and brush) behind the play flow's prop button, and the prop's name on its foot. The
// props stand in the upper part of the band: the banner advertisement takes its lower half.
void BuildProp(SceneObject* bottom, GameUIManager* ui, PropType type, float x, const char* name) {
  SceneObject* slot = UiKit::Element(GameHud::PropObjectName(type), bottom, {x, kPropsAboveBand}, {150, 150});
  SceneObject* lift = UiKit::Element("Lift", slot, {0, 0}, {150, 150});
  lift->SetLocalPosition({0, 0, 0});
  if (type != PropType::REFRESH) {
    engine::Image* sel = UiKit::Picture("Selected", lift, {0, 0}, {168, 168}, "art/ui/prop_selected.svg", Palette::kGold);
    sel->SetRaycastTarget(false);
    sel->Object()->SetActive(false);
    ui->propSelect.push_back(sel->Object());
  }
  PropButton* prop = PropButton::Create(lift, type, {0, 0});
  engine::Text* caption = UiKit::Label("Name", prop->Object(), {0, -50}, {120, 28}, name, 22, Color::White());
  Bold(caption, 2, Color::FromRgb(0x2c2a7a));
}

}  // namespace

const char* GameHud::PropObjectName(PropType type) {
  switch (type) {
    case PropType::REFRESH: return "PropRefresh";
    case PropType::BOMB: return "PropBomb";
    case PropType::BRUSH: return "PropBrush";
  }
  return "PropRefresh";
}

GameUIManager* GameHud::Build(SceneObject* canvas) {
  // Built inactive and woken at once at the end, as a scene's objects wake.
  SceneObject* hud = SceneObject::Create("Hud", canvas, false);
  UiKit::Fill(hud);
  SceneObject* safe = UiKit::Element("SafeArea", hud, {0, 0}, {0, 0});
  UiKit::Fill(safe);
  safe->AddComponent<NimboFramework::SafeArea>();
  auto* ui = hud->AddComponent<GameUIManager>();
  // 1. The top: player panel, level, score, target and the bar.
  SceneObject* top = EdgeBand("Top", safe, 1, 290);
  ui->topUserInfoUI = BuildTopPanel(top, ui);
  BuildScoreRow(top, ui);
  // 2. The new-record banner over the board.
  BuildNewRecord(hud, ui);
  // 2b. The group preview's points, over the board, outlined like the rest of the art.
  ui->previewLabel = UiKit::Label("PreviewLabel", hud, {0, 0}, {260, 64}, "", 44, Palette::kGold, true);
  ui->previewLabel->SetWrap(false);
  engine::TextStyle previewStyle = ui->previewLabel->Style();
  previewStyle.outline = 3;
  previewStyle.outlineColor = Palette::kBrown;
  ui->previewLabel->SetStyle(previewStyle);
  ui->previewLabel->Object()->SetActive(false);
  // 3. The props at the bottom.
  SceneObject* bottom = EdgeBand("Bottom", safe, 0, 230);
  BuildProp(bottom, ui, PropType::REFRESH, -220, "刷新");
  BuildProp(bottom, ui, PropType::BOMB, 0, "炸弹");
  BuildProp(bottom, ui, PropType::BRUSH, 220, "画笔");
  // 4. The brush's colour selector, above everything else of the display.
  ColorSelector* selector = ColorSelector::Create(hud);
  ui->colorSelector = selector;
  ui->colorSelectorObject = selector->Object();
  ui->colorSelectorPivot = selector->pivot;
  // 5. The target effect: a world effect placed at the marker when it plays.
  SceneObject* fx = SceneObject::Create("EffReach", nullptr, false);
  ui->effReach = fx->AddComponent<engine::ParticleSystem>(engine::ParticlePresets::Sparkle(Palette::kGold));
  ui->effReach->MutableSettings().playOnAwake = false;
  ui->effReach->SetSortingOrder(20);
  // 6. The won-amount animation over the whole display.
  UIGetRedAnim::Build(hud);
  hud->SetActive(true);
  return ui;
}

engine::Button* GameHud::PropButtonOf(PropType type) {
  PropButton* prop = PropButton::Find(type);
  return prop != nullptr ? prop->Object()->GetComponent<engine::Button>() : nullptr;
}

engine::Button* GameHud::ColorButtonOf(BlockColor color) {
  ColorSelector* selector = ColorSelector::TryInstance();
  if (selector == nullptr || selector->colorsParent == nullptr || !selector->IsShown()) return nullptr;
  SceneObject* b = selector->colorsParent->FindChild("Color" + std::to_string(static_cast<int>(color)));
  return b != nullptr && b->ActiveSelf() ? b->GetComponent<engine::Button>() : nullptr;
}

engine::Button* GameHud::ColorSelectorClose() {
  ColorSelector* selector = ColorSelector::TryInstance();
  if (selector == nullptr || selector->pivot == nullptr || !selector->IsShown()) return nullptr;
  SceneObject* b = selector->pivot->FindChild("Close");
  return b != nullptr ? b->GetComponent<engine::Button>() : nullptr;
}

}  // namespace NimboBlocks
