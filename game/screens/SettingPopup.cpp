/*
 * Runs the settings dialog. The template builds the panel and wires each button to a popup method;
 * on enabling, the popup fills in the texts, the switch faces and the game centre button. The
 * switches keep no state of their own: AudioManager holds it, and the faces are redrawn from there
 * after every press.
 */
#include "game/screens/SettingPopup.h"

#include "engine/effects/Animator.h"
#include "engine/effects/AnimatorController.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "engine/util/DeviceInfo.h"
#include "framework/audio/AudioManager.h"
#include "framework/platform/AdManager.h"
#include "framework/platform/PlatformDataHelper.h"
#include "framework/platform/PlatformManager.h"
#include "framework/res/TemplateRegistration.h"
#include "game/board/GameField.h"
#include "game/data/GameConfigManager.h"
#include "game/play/GameManager.h"
#include "game/play/Palette.h"
#include "game/widgets/ScreenKit.h"

namespace NimboBlocks {

using engine::UiKit;

using NimboFramework::AudioManager;
using NimboFramework::PlatformManager;

// Runs on every enable, so the player code, the version and the switches are current each time the
// popup is shown.
void SettingPopup::OnEnableProc() {
  pidLabel->SetText(NimboFramework::PlatformDataHelper::GetPid());
  versionLabel->SetText(engine::DeviceInfo::Version());
  RefreshSwitches();
  // On other channels the button is hidden and its place stays empty, since the elements below it
  // have fixed positions.
  goGameCenterBtn->SetActive(NimboFramework::PlatformDataHelper::GetChannel() == "OPPO");
}

// The interstitial is requested only after the opening animation has ended, and only if the game
// config switches it on.
void SettingPopup::OnPopAnimEnd() {
  if (GameConfigManager::Instance().data.adCtrl.settingInterSwitch)
    NimboFramework::AdManager::Instance().ShowOptimizedInter("UI_Setting");
}

// Shows exactly one face of each pair, because on and off are set from opposite values of the same
// flag.
void SettingPopup::RefreshSwitches() {
  AudioManager* audio = &AudioManager::Instance();
  musicOn->SetActive(audio->IsMusicOn());
  musicOff->SetActive(!audio->IsMusicOn());
  soundOn->SetActive(audio->IsSoundOn());
  soundOff->SetActive(!audio->IsSoundOn());
}

void SettingPopup::OnMusicClick() {
  AudioManager* audio = &AudioManager::Instance();
  // Flips the manager's value, then reads it back for the faces, so the switch shows what
  // AudioManager holds.
  audio->SetIsMusicOn(!audio->IsMusicOn());
  RefreshSwitches();
}

void SettingPopup::OnSoundClick() {
  AudioManager* audio = &AudioManager::Instance();
  audio->SetIsSoundOn(!audio->IsSoundOn());
  RefreshSwitches();
}

void SettingPopup::OnContinueClick() { Close(); }

void SettingPopup::OnRestartClick() {
  GameField* field = GameField::TryInstance();
  GameManager* game = GameManager::TryInstance();
  // The popup can be opened while blocks are still moving or after play has ended; a restart is
  // refused in both cases, and also when there is no board.
  if (field == nullptr || !field->IsAllBlockReady() || GameManager::gameStatus != GameStatus::PLAYING) return;
  // The restart is issued before the popup closes; without a game manager the popup only closes.
  if (game != nullptr) game->Restart();
  Close();
}

void SettingPopup::OnUserAgreementClick() { PlatformManager::Instance().ShowUserAgreement(); }
void SettingPopup::OnPrivacyPolicyClick() { PlatformManager::Instance().ShowPrivacyPolicy(); }
void SettingPopup::OnClickGoGameCenter() { PlatformManager::Instance().GoGameCenter(); }

namespace {

// A row of the settings: its name at the left and an on/off switch at the right, each state
// its own picture; returns the switch button.
engine::Button* SwitchRow(engine::SceneObject* body, const std::string& name, const std::string& title, float y,
                          const std::string& handler, engine::SceneObject*& on, engine::SceneObject*& off) {
  UiKit::Label(name + "Title", body, {-110, y}, {200, 70}, title, 38, Palette::kBrown);
  // The button itself has no picture and a clear colour; the two faces below are what the player
  // sees.
  engine::Button* button = UiKit::MakeButton(name + "Switch", body, {120, y}, {170, 66}, "", engine::Color::Clear(), handler);
  engine::Image* onFace = UiKit::Picture("On", button->Object(), {0, 0}, {170, 66}, "art/ui/btn_green.svg", Palette::kGreen);
  UiKit::Label("Text", onFace->Object(), {0, 2}, {160, 60}, "开", 32, engine::Color::White());
  engine::Image* offFace =
      UiKit::Picture("Off", button->Object(), {0, 0}, {170, 66}, "art/ui/btn_grey.svg", engine::Color::FromRgb(0xb9b2a6));
  UiKit::Label("Text", offFace->Object(), {0, 2}, {160, 60}, "关", 32, engine::Color::White());
  // The faces cover the whole button, so they must let presses through to it.
  onFace->SetRaycastTarget(false);
  offFace->SetRaycastTarget(false);
  // Both are references to the popup's own fields, which RefreshSwitches later turns on and off.
  on = onFace->Object();
  off = offFace->Object();
  return button;
}

void BuildSettingPopup(engine::SceneObject& root) {
  // The tall panel is 720 high, so its body ends at -720 / 2 + 24 = -336; the lowest row, centred
  // at -298 and 40 high, ends at -318 and still fits.
  engine::SceneObject* body = ScreenKit::DialogBody(root, true, "设置");
  auto* popup = root.AddComponent<SettingPopup>();
  // 1. The switches.
  SwitchRow(body, "Music", "音乐", 215, "OnMusicClick", popup->musicOn, popup->musicOff)
      ->onClick.Add([popup] { popup->OnMusicClick(); });
  // Passing the popup's fields here fills them before the popup first refreshes its switches.
  SwitchRow(body, "Sound", "音效", 130, "OnSoundClick", popup->soundOn, popup->soundOff)
      ->onClick.Add([popup] { popup->OnSoundClick(); });
  // 2. The game buttons.
  UiKit::MakeButton("ContinueBtn", body, {0, 32}, {320, 88}, "art/ui/btn_green.svg", Palette::kGreen, "OnContinueClick", {"继续游戏", 38})
      ->onClick.Add([popup] { popup->OnContinueClick(); });
  // The three game buttons are 88 high and 98 apart (32, -66, -164), which leaves a gap of 10
  // between them.
  UiKit::MakeButton("RestartBtn", body, {0, -66}, {320, 88}, "art/ui/btn_yellow.svg", Palette::kOrange, "OnRestartClick", {"重新开始", 38, Palette::kBrown})
      ->onClick.Add([popup] { popup->OnRestartClick(); });
  engine::Button* center = UiKit::MakeButton("GoGameCenterBtn", body, {0, -164}, {320, 88}, "art/ui/btn_grey.svg", engine::Color::FromRgb(0x3a8ee6), "OnClickGoGameCenter", {"游戏中心", 38});
  center->onClick.Add([popup] { popup->OnClickGoGameCenter(); });
  // Kept so that OnEnableProc can show or hide the button by channel.
  popup->goGameCenterBtn = center->Object();
  // 3. The documents, as links.
  const engine::Color link = engine::Color::FromRgb(0x5a45d0);
  // Each link is 220 wide and centred 120 from the middle, so the pair leaves a gap of 20.
  UiKit::MakeButton("UserAgreementBtn", body, {-120, -243}, {220, 56}, "", engine::Color::Clear(), "OnUserAgreementClick", {"《用户协议》", 28, link})
      ->onClick.Add([popup] { popup->OnUserAgreementClick(); });
  UiKit::MakeButton("PrivacyPolicyBtn", body, {120, -243}, {220, 56}, "", engine::Color::Clear(), "OnPrivacyPolicyClick", {"《隐私政策》", 28, link})
      ->onClick.Add([popup] { popup->OnPrivacyPolicyClick(); });
  // 4. Player code and version on one line.
  const engine::Color grey = engine::Color::FromRgb(0x9a6a45);
  UiKit::Label("PidTitle", body, {-170, -298}, {90, 40}, "ID：", 24, grey)->SetAlignment(engine::TextAlign::Right);
  // The text is a placeholder until OnEnableProc writes the player code.
  popup->pidLabel = UiKit::Label("PidLabel", body, {-50, -298}, {150, 40}, "000", 24, grey);
  popup->pidLabel->SetAlignment(engine::TextAlign::Left);
  UiKit::Label("VersionTitle", body, {80, -298}, {90, 40}, "版本：", 24, grey)->SetAlignment(engine::TextAlign::Right);
  popup->versionLabel = UiKit::Label("VersionLabel", body, {190, -298}, {130, 40}, "", 24, grey);
  popup->versionLabel->SetAlignment(engine::TextAlign::Left);
  // 5. The close cross on the panel's corner.
  UiKit::MakeButton("CloseBtn", body, {262, 300}, {72, 72}, "art/ui/btn_close.svg", engine::Color::FromRgb(0xe8412c), "ClickClose")
      ->onClick.Add([popup] { popup->ClickClose(); });
  root.AddComponent<engine::Animator>(engine::MakePopupController());
}

}  // namespace

NIMBO_TEMPLATE(SettingPopup, BuildSettingPopup);

}  // namespace NimboBlocks
