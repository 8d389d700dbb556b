// The engine's sample scene: everything the engine offers, at once.
//   - a camera and a background sprite
//   - five block sprites that bob with tweens, one in the grey material
//   - a looping particle effect with trails, and a burst on every press
//   - an overlay canvas (720 x 1280, expand) with a gradient title, a button labelled "￥0.05"
//     and a line of text that a routine rewrites every half second
//   - a click sound and a quiet music loop, synthesised
#include "app/sample/SampleScene.h"

#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/driver/HeadlessDriver.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/json/Json.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneGraph.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"

using namespace engine;

namespace {

int g_clicks = 0;
bool g_still = false;

const char* kBlockArt[] = {"art/blocks/blue.svg", "art/blocks/green.svg", "art/blocks/orange.svg",
                           "art/blocks/red.svg", "art/blocks/purple.svg"};

ParticleSettings Sparkles(bool looping) {
  ParticleSettings s;
  s.looping = looping;
  s.duration = looping ? 2.f : 0.1f;
  s.rateOverTime = looping ? 12.f : 0.f;
  if (!looping) s.bursts = {{0, 24}};
  s.startLifetime = {0.6f, 1.1f};
  s.startSpeed = {1.5f, 3.f};
  s.startSize = {0.12f, 0.22f};
  s.gravity = looping ? 0.5f : 4.f;
  s.startColor = Color::FromRgb(0xffe27a);
  s.trail.enabled = true;
  s.trail.width = 0.08f;
  s.trail.lifetime = 0.2f;
  return s;
}

// Rewrites the status line every half second, as long as the scene lives.
class Ticker : public Component {
 public:
  Text* label = nullptr;
  void Start() override { StartRoutine(Run()); }

 private:
  Routine Run() {
    for (int n = 0;; ++n) {
      label->SetText("<color=#ffe27a>道具使用中...</color> " + std::to_string(n));
      co_await WaitForSeconds(0.5f);
    }
  }
};

void BuildSampleScene() {
  g_clicks = 0;
  // 1. Camera and background.
  auto* camObj = SceneObject::Create("Main Camera");
  camObj->SetLocalPosition({0, 0, -10});
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographicSize = 6.4f;
  cam->background = Color::FromRgb(0x2b3a7a);
  auto* bg = SceneObject::Create("Background");
  auto* bgSprite = bg->AddComponent<SpriteRenderer>();
  bgSprite->SetSprite("art/sample/background.svg");
  bgSprite->SetSize({7.2f, 12.8f});
  bgSprite->SetSortingOrder(-10);

  // 2. Blocks bobbing with tweens; the last one in grey.
  for (int i = 0; i < 5; ++i) {
    auto* b = SceneObject::Create("Block" + std::to_string(i));
    b->SetLocalPosition({-2.6f + 1.3f * i, -1.5f, 0});
    auto* s = b->AddComponent<SpriteRenderer>();
    s->SetSprite(kBlockArt[i]);
    s->SetSize({1.15f, 1.15f});
    if (i == 4) s->SetGrey(true);
    if (!g_still)
      DOLocalMoveY(b, 0.6f, 0.8f).SetRelative().SetDelay(0.12f * i).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutQuad);
  }

  // 3. Particles.
  auto* fx = SceneObject::Create("Sparkles");
  fx->SetLocalPosition({0, 1.2f, 0});
  if (!g_still) fx->AddComponent<ParticleSystem>(Sparkles(true))->SetSortingOrder(5);
  auto* burst = SceneObject::Create("Burst");
  burst->SetLocalPosition({0, -3.6f, 0});
  auto* burstFx = burst->AddComponent<ParticleSystem>(Sparkles(false));
  burstFx->MutableSettings().playOnAwake = false;
  burstFx->SetSortingOrder(6);

  // 4. Interface: title, status line, button.
  auto* canvasObj = SceneObject::Create("Canvas");
  canvasObj->AddComponent<RectTransform>();
  canvasObj->AddComponent<Canvas>()->SetSortingOrder(1);
  auto* scaler = canvasObj->AddComponent<CanvasScaler>();
  scaler->SetUiScaleMode(CanvasScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({720, 1280});
  scaler->SetScreenMatchMode(ScreenMatchMode::Expand);

  auto* title = UiKit::Label("Title", canvasObj, {0, 420}, {640, 120}, "Nimbo Blocks 方块消消乐！", 52, Color::White());
  title->SetGradient(Color::FromRgb(0xfff3b0), Color::FromRgb(0xff9a1f));
  auto* status = UiKit::Label("Status", canvasObj, {0, 300}, {640, 70}, "道具使用中...", 36, Color::White());
  if (!g_still) canvasObj->AddComponent<Ticker>()->label = status;

  auto* button = UiKit::MakeButton("Button", canvasObj, {0, -420}, {300, 100}, "art/sample/button.svg", Color::White(), "OnSampleClick");
  SceneObject* buttonObj = button->Object();
  UiKit::Label("Label", buttonObj, {0, 4}, {280, 90}, "领取 ￥0.05", 40, Color::FromRgb(0x7a3b00));
  auto* count = UiKit::Label("Count", canvasObj, {0, -520}, {640, 60}, "点击次数：0", 30, Color::White());
  button->onClick.Add([=] {
    ++g_clicks;
    count->SetText("点击次数：" + std::to_string(g_clicks));
    burstFx->Play();
    DOScale(buttonObj, 1.1f, 0.1f).SetLoops(2, LoopType::Yoyo);
    AudioDevice::Instance().PlayOneShot("sample.click");
  });

  // 5. Sound: the music loop is synthesised once the first frame is on screen.
  canvasObj->AddComponent<Component>()->DelayCall(0.1f, [] { AudioDevice::Instance().PlayMusic("sample.music"); }, true);
}

void RegisterSampleSounds() {
  auto& audio = AudioDevice::Instance();
  SoundRecipe click;
  click.wave = Waveform::Triangle;
  click.startPitch = 880;
  click.endPitch = 1320;
  click.length = 0.12f;
  click.volume = 0.5f;
  audio.RegisterClip("sample.click", click);
  SoundRecipe music;
  music.tempo = 96;
  music.volume = 0.25f;
  std::vector<SoundNote> melody = {{523, 1}, {659, 1}, {784, 1}, {659, 1}, {587, 1}, {698, 1}, {880, 2}};
  std::vector<SoundNote> bass = {{131, 2}, {165, 2}, {147, 2}, {175, 2}};
  music.voices = {{melody, Waveform::Sine, {0.01f, 0.1f, 0.5f, 0.1f}, 0.5f},
                  {bass, Waveform::Triangle, {0.01f, 0.1f, 0.7f, 0.1f}, 0.4f}};
  audio.RegisterClip("sample.music", music);
}

}  // namespace

void RegisterSampleScene(int buildIndex, bool still) {
  g_still = still;
  RegisterSampleSounds();
  SceneGraph::Instance().RegisterScene(buildIndex, "Sample", BuildSampleScene);
  HeadlessDriver::Instance().AddDumpSection("sample", [] {
    Json j = Json::object();
    j["clicks"] = g_clicks;
    return j;
  });
}
