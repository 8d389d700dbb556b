// Rendering figures: a 720 x 1280 off-screen frame with a background, 64 block sprites and a
// few texts (the game's board screen in size), and the costs behind it: an SVG raster, a text
// raster, the same frame on the null device.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Redraw.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/NullDevice.h"
#include "engine/render/RenderPass.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlDevice.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SceneGraph.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

// ---- art written to a temporary folder -------------------------------------------------

const char* kColors[] = {"#3a8dff", "#39c46a", "#ff9a2e", "#ff4d4d", "#a65bff"};

std::string BlockSvg(const char* fill) {
  return std::string(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
  <defs><linearGradient id="g" x1="0%" y1="0%" x2="0%" y2="100%">
    <stop offset="0" stop-color="#ffffff" stop-opacity="0.45"/><stop offset="1" stop-color="#000000" stop-opacity="0.2"/>
  </linearGradient></defs>
  <rect x="2" y="2" width="60" height="60" rx="10" fill=")svg") +
         fill + R"svg("/>
  <rect x="2" y="2" width="60" height="60" rx="10" fill="url(#g)" stroke="#00000055" stroke-width="3"/>
  <circle cx="20" cy="18" r="6" fill="#ffffff" fill-opacity="0.7"/>
</svg>)svg";
}

const char* kBackgroundSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="720" height="1280" viewBox="0 0 720 1280">
  <defs><linearGradient id="sky" x1="0%" y1="0%" x2="0%" y2="100%">
    <stop offset="0" stop-color="#2b3a67"/><stop offset="1" stop-color="#0f1630"/>
  </linearGradient></defs>
  <rect width="720" height="1280" fill="url(#sky)"/>
  <circle cx="600" cy="160" r="90" fill="#ffffff" fill-opacity="0.08"/>
  <rect x="20" y="300" width="680" height="680" rx="24" fill="#000000" fill-opacity="0.25"/>
</svg>)svg";

struct Art {
  std::string dir;
  std::vector<std::string> blocks;
  std::string background;
};

const Art& TheArt() {
  static Art art = [] {
    Art a;
    char tmpl[] = "/tmp/render-bench-XXXXXX";
    a.dir = mkdtemp(tmpl);
    for (int i = 0; i < 5; ++i) {
      std::string p = a.dir + "/block" + std::to_string(i) + ".svg";
      std::ofstream(p) << BlockSvg(kColors[i]);
      a.blocks.push_back(p);
    }
    a.background = a.dir + "/background.svg";
    std::ofstream(a.background) << kBackgroundSvg;
    std::atexit([] { std::filesystem::remove_all(TheArt().dir); });
    return a;
  }();
  return art;
}

// ---- the scene ---------------------------------------------------------------------------

// A screen-space overlay that draws a few texts, as the head-up display would.
class TextOverlay : public CanvasDrawer {
 public:
  TextOverlay() { Register(this); }
  ~TextOverlay() override { Unregister(this); }
  const Camera* TargetCamera() const override { return nullptr; }
  int CanvasSortingOrder() const override { return 0; }
  bool CanvasVisible() const override { return true; }
  int CanvasLayer() const override { return 0; }
  void DrawCanvas(DrawContext& ctx) override {
    TextStyle score;
    score.fontSize = 56;
    score.gradient = true;
    score.color = Color::FromRgb(0xfff27a);
    score.gradientBottom = Color::FromRgb(0xff7a1a);
    score.outline = 3;
    TextStyle label;
    label.fontSize = 32;
    TextStyle money = label;
    money.color = Color::FromRgb(0xffe14a);
    Put(ctx, "第12关", label, 1180);
    Put(ctx, "12345", score, 1080);
    Put(ctx, "目标 <size=40><color=#FFCC00>15000</color></size> 分", label, 1020);
    Put(ctx, "￥0.05", money, 200);
    Put(ctx, "道具使用中...", label, 120);
  }

 private:
  static void Put(DrawContext& ctx, std::string_view s, const TextStyle& st, float y) {
    TextImage img = TextRenderer::Instance().Render(ctx.device, s, st);
    ctx.device.DrawTexture(img.texture.id, Rect{},
                           {(720.f - float(img.width)) / 2, y, float(img.width), float(img.height)}, 0,
                           Color::White(), false);
  }
};

struct BoardScene {
  std::vector<SceneObject*> blocks;
  std::unique_ptr<TextOverlay> overlay;

  BoardScene() {
    const Art& art = TheArt();
    Screen::SetSize({720, 1280});
    Camera* cam = SceneObject::Create("Main Camera")->AddComponent<Camera>();
    cam->orthographicSize = 6.4f;  // 100 px per unit
    auto* bg = SceneObject::Create("Background")->AddComponent<SpriteRenderer>();
    bg->SetSprite(art.background);
    bg->SetSize({7.2f, 12.8f});
    bg->SetSortingOrder(-10);
    for (int i = 0; i < 64; ++i) {
      SceneObject* o = SceneObject::Create("Block");
      o->SetPosition({-3.15f + 0.8f * float(i % 8) + 0.4f, -3.2f + 0.8f * float(i / 8) + 0.4f, 0});
      auto* s = o->AddComponent<SpriteRenderer>();
      s->SetSprite(art.blocks[size_t(i * 7 % 5)]);
      s->SetSize({0.78f, 0.78f});
      blocks.push_back(o);
    }
    overlay = std::make_unique<TextOverlay>();
  }
  ~BoardScene() {
    overlay.reset();
    SceneGraph::Instance().Reset();
  }
};

std::unique_ptr<SdlDevice> Offscreen() {
  std::string error;
  auto d = SdlDevice::CreateOffscreen({720, 1280}, error);
  if (!d) std::abort();
  return d;
}

// ---- benchmarks --------------------------------------------------------------------------

// The steady frame: everything rasterised once, then drawn.
void BM_BoardFrameOffscreen(benchmark::State& state) {
  auto device = Offscreen();
  BoardScene scene;
  RenderScene(*device);
  for (auto _ : state) {
    RenderScene(*device);
    benchmark::ClobberMemory();
  }
  state.counters["drawCalls"] = device->DrawCallsLastFrame();
  if (const char* shot = std::getenv("NIMBO_RENDER_SHOT")) {  // to look at the frame
    std::string error;
    if (!SaveScreenshot(*device, shot, error)) state.SkipWithError(error.c_str());
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BoardFrameOffscreen)->Unit(benchmark::kMillisecond);

// Every block scaling (a crush animation): the rasters come from the cache's size steps.
void BM_BoardFrameScalingBlocks(benchmark::State& state) {
  auto device = Offscreen();
  BoardScene scene;
  int frame = 0;
  for (auto _ : state) {
    float s = 0.6f + 0.4f * std::fabs(std::sin(float(frame++) * 0.05f));
    for (SceneObject* b : scene.blocks) b->SetLocalScale({s, s, 1});
    RenderScene(*device);
  }
  state.counters["rasters"] = double(TextureCache::Instance().EntryCount());
}
BENCHMARK(BM_BoardFrameScalingBlocks)->Unit(benchmark::kMillisecond);

// The same frame on the null device: the cost of the pass itself.
void BM_BoardFrameNullDevice(benchmark::State& state) {
  NullDevice device({720, 1280});
  BoardScene scene;
  for (auto _ : state) RenderScene(device);
}
BENCHMARK(BM_BoardFrameNullDevice)->Unit(benchmark::kMicrosecond);

// One block SVG rasterised at 80 px (the first draw of a colour at a size).
void BM_SvgRaster80(benchmark::State& state) {
  auto device = Offscreen();
  const Art& art = TheArt();
  for (auto _ : state) {
    TextureCache::Instance().Clear();
    benchmark::DoNotOptimize(TextureCache::Instance().Svg(*device, art.blocks[0], 80, 80));
  }
}
BENCHMARK(BM_SvgRaster80)->Unit(benchmark::kMicrosecond);

// The full-screen background rasterised (a scene's first frame).
void BM_SvgRasterBackground(benchmark::State& state) {
  auto device = Offscreen();
  const Art& art = TheArt();
  for (auto _ : state) {
    TextureCache::Instance().Clear();
    benchmark::DoNotOptimize(TextureCache::Instance().Svg(*device, art.background, 720, 1280));
  }
}
BENCHMARK(BM_SvgRasterBackground)->Unit(benchmark::kMillisecond);

// A new text (a changing score): layout and raster of a short line with markup.
void BM_TextRasterNew(benchmark::State& state) {
  auto device = Offscreen();
  TextStyle st;
  st.fontSize = 40;
  st.gradient = true;
  st.outline = 2;
  int n = 0;
  TextRenderer::Instance().Render(*device, "warm up", st);
  for (auto _ : state) {
    std::string s = "目标 <color=#FFCC00>" + std::to_string(n++) + "</color> 分";
    benchmark::DoNotOptimize(TextRenderer::Instance().Render(*device, s, st));
  }
}
BENCHMARK(BM_TextRasterNew)->Unit(benchmark::kMicrosecond);

// A cached text looked up (every frame, for every label).
void BM_TextCachedLookup(benchmark::State& state) {
  auto device = Offscreen();
  TextStyle st;
  TextRenderer::Instance().Render(*device, "道具使用中...", st);
  for (auto _ : state) benchmark::DoNotOptimize(TextRenderer::Instance().Render(*device, "道具使用中...", st));
}
BENCHMARK(BM_TextCachedLookup);

// Measuring a label (layouts ask for preferred sizes).
void BM_TextMeasure(benchmark::State& state) {
  TextStyle st;
  st.maxWidth = 300;
  for (auto _ : state) benchmark::DoNotOptimize(TextRenderer::Instance().Measure("目标 <size=40>15000</size> 分，加油！", st));
}
BENCHMARK(BM_TextMeasure);

}  // namespace
}  // namespace engine
