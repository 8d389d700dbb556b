// Rendering: the off-screen SDL device read back pixel by pixel, the SVG texture cache, text,
// sprites, the render pass's cameras and sorting, screenshots and the null device.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPass.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlDevice.h"
#include "engine/render/SdlEventReader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SceneGraph.h"
#include "engine/scene/SceneObject.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

// Ends in a slash, so tests append bare file names to it. NIMBO_TEST_DATA has to be defined by the
// build as a string literal, since it is turned straight into a std::string.
const std::string kData = std::string(NIMBO_TEST_DATA) + "/render/";

// Channels run from 0 to 255 but are held as int, so that streaming one prints a number; a uint8_t
// would come out as a character.
struct Pixel {
  int r = 0, g = 0, b = 0, a = 0;
};

std::ostream& operator<<(std::ostream& os, const Pixel& p) {
  return os << "(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}

// Compares red, green and blue and ignores alpha. The tolerance is per channel and inclusive: with
// the default 8, a red of 120 still matches 128 and 119 does not. It leaves room for rounding in
// blending and rasterising.
bool Near(Pixel p, int r, int g, int b, int tolerance = 8) {
  return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

// A 180 x 320 off-screen frame with a "Main Camera" showing 10 world units of height
// (32 px per unit, world (0, 0) at pixel (90, 160)).
class RenderFixture : public ::testing::Test {
 protected:
  // The device comes first because the screen size is taken from it. A failed ASSERT here makes
  // googletest skip the test body, so tests may use device and camera without checking them;
  // TearDown still runs.
  void SetUp() override {
    std::string error;
    device = SdlDevice::CreateOffscreen({180, 320}, error);
    ASSERT_TRUE(device) << error;
    Screen::SetSize(device->Size());
    camera = SceneObject::Create("Main Camera")->AddComponent<Camera>();
    // Half the visible height in world units: 2 * 5 = 10 units over 320 px gives the 32 px per
    // unit that the pixel positions in the tests are worked out from.
    camera->orthographicSize = 5;
    camera->background = Color::Black();
  }
  // Scene objects go while the device still exists. The scene graph and the screen size are
  // global, so both are put back here; otherwise the next test would start with this one's objects
  // and a 180 x 320 screen.
  void TearDown() override {
    SceneGraph::Instance().Reset();
    device.reset();
    Screen::SetSize({720, 1280});
  }

  // The returned component belongs to its scene object, not to the caller, and must not be used
  // after the scene graph is reset.
  SpriteRenderer* AddSprite(const std::string& file, Vec3 position, int order = 0, int layer = 0) {
    SceneObject* o = SceneObject::Create(file);
    o->SetPosition(position);
    o->SetLayer(layer);
    auto* s = o->AddComponent<SpriteRenderer>();
    // An empty name or one starting with '/' is passed on as it is; any other gets the data
    // directory in front. The empty() test has to come first, as front() on an empty string is
    // undefined.
    s->SetSprite(file.empty() || file.front() == '/' ? file : kData + file);
    s->SetSortingOrder(order);
    return s;
  }

  // Draws the whole scene and refreshes pixels, so a change to a sprite or camera shows in At only
  // after another call. The ASSERT leaves this helper, not the test that called it.
  void Frame() {
    RenderScene(*device);
    ASSERT_TRUE(device->ReadPixels(pixels, width, height));
  }

  // (x, y) with (0, 0) the bottom-left pixel.
  Pixel At(int x, int y) const {
    // Rows are stored top first, hence the flip. In a 180 x 320 frame, At(90, 160) reads row 319 -
    // 160 = 159 and so byte (159 * 180 + 90) * 4 = 114840. Nothing checks the range: x and y must
    // lie inside the frame.
    size_t i = (size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
  }

  // The pixels of a bottom-left-origin rectangle, top row first.
  std::vector<uint8_t> Crop(int x, int y, int w, int h) const {
    // The result has the layout ReadPixels gives, w * h * 4 bytes with no padding between rows, so
    // it can be handed to IsMostlyBlank. The rectangle must lie inside the frame, because each
    // pixel goes through At.
    std::vector<uint8_t> out;
    for (int row = y + h - 1; row >= y; --row)
      for (int col = x; col < x + w; ++col) {
        Pixel p = At(col, row);
        out.insert(out.end(), {uint8_t(p.r), uint8_t(p.g), uint8_t(p.b), uint8_t(p.a)});
      }
    return out;
  }

  // Null until SetUp has run; the texture and text calls take it by reference, so it has to
  // outlive them.
  std::unique_ptr<SdlDevice> device;
  // Owned by its scene object. A test that resets the scene graph itself has to create a camera
  // again and store it here.
  Camera* camera = nullptr;
  // Four bytes per pixel in the order red, green, blue, alpha, top row first. Filled along with
  // width and height by ReadPixels, so all three mean nothing before the first frame.
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
};

// ---- sprites at their place ----------------------------------------------------------

struct PlaceCase {
  // Becomes the suffix of the test's name, so it must be unique within its suite and made of
  // letters and digits.
  const char* name;
  Vec3 cameraAt;
  Vec3 spriteAt;
  Vec3 scale;
  // Worked out as 90 + 32 * (sprite x - camera x) and 160 + 32 * (sprite y - camera y). For
  // "upRight" that is 90 + 32 = 122 and 160 + 64 = 224.
  Vec2i centre;  // expected pixel centre of the sprite
  // 16 px for a one-unit square at scale 1, growing with the size of the scale and not its sign:
  // 32 for scale 2, still 16 for scale -1.
  int halfSide;  // expected half side in pixels
};

// googletest finds this by argument-dependent lookup and uses it in its messages; without it a
// failing case would be shown as raw bytes.
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

// Each case is a test of its own, with a new device and an otherwise empty scene from SetUp.
class RenderSpritePlace : public RenderFixture, public ::testing::WithParamInterface<PlaceCase> {};

// Probes sit 2 px inside or outside the expected edge, so a blended edge pixel cannot decide the
// result. For "origin" the square spans 74 to 106 across and 144 to 176 up: (76, 146) and (104,
// 174) must be red, while (72, 160), (90, 178) and (90, 142) must be black.
TEST_P(RenderSpritePlace, CoversTheExpectedPixels) {
  const PlaceCase& c = GetParam();
  camera->Object()->SetPosition(c.cameraAt);
  AddSprite("red.svg", c.spriteAt)->Object()->SetLocalScale(c.scale);
  Frame();
  const int x = c.centre.x, y = c.centre.y, h = c.halfSide;
  EXPECT_TRUE(Near(At(x, y), 255, 0, 0)) << At(x, y);
  EXPECT_TRUE(Near(At(x - h + 2, y - h + 2), 255, 0, 0)) << "inside bottom-left corner " << At(x - h + 2, y - h + 2);
  EXPECT_TRUE(Near(At(x + h - 2, y + h - 2), 255, 0, 0)) << "inside top-right corner " << At(x + h - 2, y + h - 2);
  EXPECT_TRUE(Near(At(x - h - 2, y), 0, 0, 0)) << "left of it " << At(x - h - 2, y);
  EXPECT_TRUE(Near(At(x, y + h + 2), 0, 0, 0)) << "above it " << At(x, y + h + 2);
  EXPECT_TRUE(Near(At(x, y - h - 2), 0, 0, 0)) << "below it " << At(x, y - h - 2);
}

// "cameraMoved" shifts camera and sprite by the same (1, 1), so the square has to land in the
// middle again. "mirrored" has a negative x scale, which must flip the picture and not make it
// vanish. With "downLeft" the probe left of the square is at x = 8, still inside the frame; a new
// case needs the same margin.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderSpritePlace,
    ::testing::Values(PlaceCase{"origin", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {90, 160}, 16},
                      PlaceCase{"upRight", {0, 0, 0}, {1, 2, 0}, {1, 1, 1}, {122, 224}, 16},
                      PlaceCase{"downLeft", {0, 0, 0}, {-2, -3, 0}, {1, 1, 1}, {26, 64}, 16},
                      PlaceCase{"cameraMoved", {1, 1, -10}, {1, 1, 0}, {1, 1, 1}, {90, 160}, 16},
                      PlaceCase{"scaled", {0, 0, 0}, {0, 0, 0}, {2, 2, 1}, {90, 160}, 32},
                      PlaceCase{"mirrored", {0, 0, 0}, {0, 0, 0}, {-1, 1, 1}, {90, 160}, 16}),
    [](const auto& info) { return std::string(info.param.name); });

// The two probes swap colours when the square turns. Unrotated, an offset of (13, 13) is within
// the half side of 16 and (0, 20) is beyond it. Turned by 45 degrees, a point is inside when |x| +
// |y| is below 22.6, so 13 + 13 = 26 falls out and 20 falls in.
TEST_F(RenderFixture, RenderSpriteRotationTurnsTheSquare) {
  SpriteRenderer* s = AddSprite("red.svg", {0, 0, 0});
  Frame();
  EXPECT_TRUE(Near(At(90 - 13, 160 - 13), 255, 0, 0)) << "corner region, unrotated";
  EXPECT_TRUE(Near(At(90, 160 + 20), 0, 0, 0)) << "beyond the top edge, unrotated";
  s->Object()->SetLocalRotation(45);
  Frame();
  // Turned by 45 degrees the square reaches 22.6 px along the axes and 16 px along diagonals.
  EXPECT_TRUE(Near(At(90 - 13, 160 - 13), 0, 0, 0)) << At(77, 147);
  EXPECT_TRUE(Near(At(90, 160 + 20), 255, 0, 0)) << At(90, 180);
}

// The first sprite covers pixels 160 to 192 from the bottom, so row 165 is below the cut at 176
// and row 185 is above it. The second has its centre at pixel (26, 224) and its lower edge at y =
// 1.5, a full unit over the clip.
TEST_F(RenderFixture, RenderSpriteWorldClipCutsThePictureOffAtItsEdge) {
  // A 1 x 1 square at (0, 0.5) under a clip whose top edge is y = 0.5: only its lower half shows
  // (pixels 160..176 from the bottom), and one wholly above the clip shows nothing.
  SpriteRenderer* half = AddSprite("red.svg", {0, 0.5f, 0});
  SpriteRenderer* above = AddSprite("red.svg", {-2, 2, 0});
  // Position, then size, in world units: the top edge is -3 + 3.5 = 0.5.
  const Rect clip{-3, -3, 6, 3.5f};
  half->SetWorldClip(clip);
  above->SetWorldClip(clip);
  Frame();
  EXPECT_TRUE(Near(At(90, 165), 255, 0, 0)) << "inside the clip " << At(90, 165);
  EXPECT_TRUE(Near(At(90, 185), 0, 0, 0)) << "above the clip's top edge " << At(90, 185);
  EXPECT_TRUE(Near(At(26, 224), 0, 0, 0)) << "the square above the clip " << At(26, 224);
  // Taking the clip away must bring row 185 back, which shows that the clip and not the sprite's
  // place had kept it black.
  half->SetWorldClip(std::nullopt);
  Frame();
  EXPECT_TRUE(Near(At(90, 185), 255, 0, 0)) << "no clip, the whole square " << At(90, 185);
}

// Size is in world units, so {2, 1} makes 64 x 32 px. The probe 28 px right of the centre is
// inside that width but would be outside a one-unit square. Green at alpha 0.5 over black gives
// about 128.
TEST_F(RenderFixture, RenderSpriteSizeTintAndAlpha) {
  SpriteRenderer* s = AddSprite("white.svg", {0, 0, 0});
  s->SetSize({2, 1});
  s->SetColor(Color(0, 1, 0, 0.5f));
  Frame();
  EXPECT_TRUE(Near(At(90 + 28, 160), 0, 128, 0, 10)) << "half-transparent green, 64 px wide: " << At(118, 160);
  EXPECT_TRUE(Near(At(90, 160 + 20), 0, 0, 0)) << "only 32 px high";
  s->SetColor(Color(1, 1, 1, 0));
  Frame();
  EXPECT_TRUE(Near(At(90, 160), 0, 0, 0)) << "fully transparent draws nothing";
}

// ---- draw order and cameras ------------------------------------------------------------

struct OverlapCase {
  const char* name;
  int redOrder, blueOrder;
  // Matters when both orders are equal: the sprite created later is then on top. With different
  // orders the creation sequence must make no difference.
  bool redFirst;  // created first
  bool blueOnTop;
};

void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }

class RenderSortingOrder : public RenderFixture, public ::testing::WithParamInterface<OverlapCase> {};

// Red spans x 74 to 106. Blue is half a unit, or 16 px, further right and spans 90 to 122. So x =
// 100 lies in both, 80 in red alone and 120 in blue alone.
TEST_P(RenderSortingOrder, DecidesWhichSpriteIsOnTop) {
  const OverlapCase& c = GetParam();
  if (c.redFirst) {
    AddSprite("red.svg", {0, 0, 0}, c.redOrder);
    AddSprite("blue.svg", {0.5f, 0, 0}, c.blueOrder);
  } else {
    AddSprite("blue.svg", {0.5f, 0, 0}, c.blueOrder);
    AddSprite("red.svg", {0, 0, 0}, c.redOrder);
  }
  Frame();
  Pixel overlap = At(100, 160);
  if (c.blueOnTop) EXPECT_TRUE(Near(overlap, 0, 0, 255)) << overlap;
  else EXPECT_TRUE(Near(overlap, 255, 0, 0)) << overlap;
  EXPECT_TRUE(Near(At(80, 160), 255, 0, 0)) << "red alone";
  EXPECT_TRUE(Near(At(120, 160), 0, 0, 255)) << "blue alone";
}

// Ties appear in both creation sequences, so a fixed preference for one colour cannot pass. The
// order of 12 on a sprite created first-to-last reversed does the same for differing orders, and
// -1 checks that orders are compared as signed numbers.
INSTANTIATE_TEST_SUITE_P(Cases, RenderSortingOrder,
                         ::testing::Values(OverlapCase{"higherBlueWins", 0, 1, true, true},
                                           OverlapCase{"higherRedWins", 1, 0, true, false},
                                           OverlapCase{"higherRedWinsThoughCreatedLast", 12, 0, false, false},
                                           OverlapCase{"tieGoesToTheLaterObject", 0, 0, true, true},
                                           OverlapCase{"tieGoesToTheLaterObjectReversed", 0, 0, false, false},
                                           OverlapCase{"negativeOrderIsBelow", 0, -1, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The sprites stay the same objects and just a number changes between frames, so a draw list
// sorted once and kept would fail here.
TEST_F(RenderFixture, RenderSortingOrderChangeTakesEffectNextFrame) {
  SpriteRenderer* red = AddSprite("red.svg", {0, 0, 0}, 0);
  AddSprite("blue.svg", {0.5f, 0, 0}, 5);
  Frame();
  EXPECT_TRUE(Near(At(100, 160), 0, 0, 255));
  red->SetSortingOrder(12);  // a highlighted block
  Frame();
  EXPECT_TRUE(Near(At(100, 160), 255, 0, 0));
}

// At one unit left and right of the centre, the sprites land at x = 58 and x = 122. Both cameras
// have the same size and place, so the two layers share one scale.
TEST_F(RenderFixture, RenderDepthOnlyCameraDoesNotClear) {
  // The main camera (depth 0) sees layer 0; a second camera (depth 1) sees layer 1 only.
  camera->cullingMask = 1 << 0;
  AddSprite("red.svg", {-1, 0, 0}, 0, 0);
  Camera* top = SceneObject::Create("Top Camera")->AddComponent<Camera>();
  top->orthographicSize = 5;
  top->depth = 1;
  top->cullingMask = 1 << 1;
  // Green is used by nothing else in the scene, so a clear by this camera is seen at once: it must
  // be absent in the first frame and cover the red sprite in the second.
  top->background = Color(0, 1, 0);
  AddSprite("blue.svg", {1, 0, 0}, 0, 1);

  top->clearFlags = CameraClear::DepthOnly;
  Frame();
  EXPECT_TRUE(Near(At(58, 160), 255, 0, 0)) << "the lower camera's sprite stays: " << At(58, 160);
  EXPECT_TRUE(Near(At(122, 160), 0, 0, 255)) << "the upper camera's sprite: " << At(122, 160);
  EXPECT_TRUE(Near(At(10, 10), 0, 0, 0)) << "the lower camera's background: " << At(10, 10);

  top->clearFlags = CameraClear::SolidColor;
  Frame();
  EXPECT_TRUE(Near(At(58, 160), 0, 255, 0)) << "a solid-colour camera wipes what is below: " << At(58, 160);
  EXPECT_TRUE(Near(At(122, 160), 0, 0, 255));
}

// No camera below this one has cleared the frame, so what shows around the sprite is the frame's
// own starting colour. The white background is there to be noticed if it were painted.
TEST_F(RenderFixture, RenderFirstCameraDepthOnlyStartsFromBlack) {
  camera->clearFlags = CameraClear::DepthOnly;
  camera->background = Color(1, 1, 1);
  AddSprite("red.svg", {0, 0, 0});
  Frame();
  EXPECT_TRUE(Near(At(10, 10), 0, 0, 0)) << "a depth-only camera never paints its background";
  EXPECT_TRUE(Near(At(90, 160), 255, 0, 0));
}

// The mask 1 << 3 lets through layer 3 and leaves out layer 0, the default one. The blue sprite at
// x = 2 lands at pixel 90 + 64 = 154.
TEST_F(RenderFixture, RenderCullingMaskHidesOtherLayers) {
  camera->cullingMask = 1 << 3;
  AddSprite("red.svg", {0, 0, 0}, 0, 0);
  AddSprite("blue.svg", {2, 0, 0}, 0, 3);
  Frame();
  EXPECT_TRUE(Near(At(90, 160), 0, 0, 0));
  EXPECT_TRUE(Near(At(154, 160), 0, 0, 255));
}

// ---- grey material -----------------------------------------------------------------------

TEST_F(RenderFixture, RenderGreyMaterialGivesGreyPixelsAndIsExchangeable) {
  SpriteRenderer* s = AddSprite("red.svg", {0, 0, 0});
  Frame();
  EXPECT_TRUE(Near(At(90, 160), 255, 0, 0));

  s->SetGrey(true);
  // SetGrey and SetMaterial act on the same state, so either one can undo the other.
  EXPECT_EQ(s->GetMaterial(), SpriteRenderer::Material::Grey);
  Frame();
  Pixel grey = At(90, 160);
  EXPECT_TRUE(Near(grey, 76, 76, 76, 4)) << "red's luminance: " << grey;

  s->SetMaterial(SpriteRenderer::Material::Normal);
  Frame();
  EXPECT_TRUE(Near(At(90, 160), 255, 0, 0)) << "the normal material again";

  s->SetColor(Color(1, 1, 1, 0.5f));
  s->SetGrey(true);
  Frame();
  EXPECT_TRUE(Near(At(90, 160), 38, 38, 38, 4)) << "grey is tinted too: " << At(90, 160);
}

// ---- camera conversions ------------------------------------------------------------------

struct CameraCase {
  Vec3 cameraAt;
  float orthographicSize;
  Vec3 world;
  Vec2 screen;
};

// At size 6.4 the 1280 px of height show 12.8 units, which is 100 px per unit: (3.6, 6.4) lands at
// (360 + 360, 640 + 640), the top-right corner. At size 3.2 it is 200 px per unit, so (1, 1) lands
// at (560, 840).
TEST(RenderCamera, WorldToScreenAndBack) {
  // This test has no fixture to restore the global screen size, so it remembers the size and puts
  // it back at the end.
  const Vec2i saved = Screen::Size();
  Screen::SetSize({720, 1280});
  const CameraCase cases[] = {
      {{0, 0, -10}, 6.4f, {0, 0, 0}, {360, 640}},         // centre
      {{0, 0, -10}, 6.4f, {3.6f, 6.4f, 0}, {720, 1280}},  // top-right corner
      {{0, 0, -10}, 6.4f, {-3.6f, -6.4f, 0}, {0, 0}},     // bottom-left corner
      {{2, -1, -10}, 6.4f, {2, -1, 0}, {360, 640}},       // follows the camera
      {{0, 0, -10}, 3.2f, {1, 1, 0}, {560, 840}},         // half the size: 200 px per unit
  };
  for (const CameraCase& c : cases) {
    SceneObject* o = SceneObject::Create("Main Camera");
    o->SetPosition(c.cameraAt);
    Camera* cam = o->AddComponent<Camera>();
    cam->orthographicSize = c.orthographicSize;
    Vec3 s = cam->WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-3) << c.world.x << "," << c.world.y;
    EXPECT_NEAR(s.y, c.screen.y, 1e-3) << c.world.x << "," << c.world.y;
    // The z from the first conversion has to be passed on unchanged. With the camera at z = -10
    // and the point at z = 0 it is 10, and that leads back to z = 0.
    Vec3 back = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR(back.x, c.world.x, 1e-4);
    EXPECT_NEAR(back.y, c.world.y, 1e-4);
    EXPECT_NEAR(back.z, c.world.z, 1e-4) << "the screen z is the distance from the camera";
    // Each case gets its own camera object and removes it, so no two "Main Camera" objects exist
    // at once in this test.
    SceneObject::DestroyImmediate(o);
  }
  SceneGraph::Instance().Reset();
  Screen::SetSize(saved);
}

// ---- the SVG texture cache -----------------------------------------------------------------

TEST(RenderTextureCache, RoundsSizesUpToSteps) {
  const std::pair<int, int> cases[] = {{1, 16},    {16, 16},   {17, 32},   {100, 112}, {256, 256},
                                       {257, 288}, {512, 512}, {513, 576}, {9000, TextureCache::kMaxSize}};
  for (auto [in, out] : cases) EXPECT_EQ(TextureCache::RoundUpSize(in), out) << in;
}

TEST_F(RenderFixture, RenderTextureCacheRastersPerSizeStep) {
  TextureCache& cache = TextureCache::Instance();
  // The cache is one shared instance and may already hold entries, so the test checks how far the
  // count rises and not its absolute value.
  const size_t before = cache.EntryCount();
  Texture a = cache.Svg(*device, kData + "block.svg", 64, 64);
  ASSERT_TRUE(a);
  EXPECT_EQ(a.width, 64);
  EXPECT_FALSE(cache.IsPlaceholder(a));
  EXPECT_EQ(cache.EntryCount(), before + 1);
  // 60 and 58 both round up to 64, which makes this the same request as the first.
  EXPECT_EQ(cache.Svg(*device, kData + "block.svg", 60, 58).id, a.id) << "within the step: the same raster";
  EXPECT_EQ(cache.EntryCount(), before + 1);
  Texture b = cache.Svg(*device, kData + "block.svg", 128, 128);
  EXPECT_NE(b.id, a.id);
  EXPECT_EQ(b.width, 128);
  EXPECT_EQ(cache.EntryCount(), before + 2) << "a second size is a second entry";
}

// The raster depends on the size in pixels, not on the scale as such. The count is taken after the
// first frame because drawing is what makes the first raster; what is added later is due to the
// scale changes alone.
TEST_F(RenderFixture, RenderSpriteScaleWithinStepMakesNoNewRaster) {
  SpriteRenderer* s = AddSprite("block.svg", {0, 0, 0});
  Frame();  // 32 px
  const size_t after = TextureCache::Instance().EntryCount();
  s->Object()->SetLocalScale({0.9f, 0.9f, 1});  // 28.8 px: the same 32 px raster
  Frame();
  s->Object()->SetLocalScale({0.6f, 0.6f, 1});  // 19.2 px: also rounds up to 32
  Frame();
  EXPECT_EQ(TextureCache::Instance().EntryCount(), after);
  s->Object()->SetLocalScale({2, 2, 1});  // 64 px
  Frame();
  EXPECT_EQ(TextureCache::Instance().EntryCount(), after + 1);
}

// The budget is 49152 bytes. At 4 bytes per pixel the sides 16 to 64 need 30720 together, 80
// brings that to 56320 and 96 alone takes 36864, so the last two requests cannot be met without
// dropping older rasters.
TEST_F(RenderFixture, RenderTextureCacheKeepsWithinItsBudget) {
  TextureCache& cache = TextureCache::Instance();
  // Starts from an empty cache, so that what earlier tests left does not count towards the small
  // budget.
  cache.Clear();
  cache.SetByteBudget(3 * 64 * 64 * 4);
  for (int side : {16, 32, 48, 64, 80, 96}) cache.Svg(*device, kData + "red.svg", side, side);
  EXPECT_LE(cache.Bytes(), size_t(3 * 64 * 64 * 4));
  EXPECT_GE(cache.EntryCount(), 1u);
  Texture last = cache.Svg(*device, kData + "red.svg", 96, 96);
  EXPECT_TRUE(last) << "the newest raster survives";
  // The budget belongs to the shared cache and would otherwise stay this small for the tests that
  // follow.
  cache.SetByteBudget(size_t(192) << 20);
}

// The sprite is 64 px high and the outer probes lie 28 px from its centre, 4 px inside each end.
// That is 1/16 of the way along the gradient, where about 239 of the main colour and 16 of the
// other are expected, well within the limits of 200 and 50.
TEST_F(RenderFixture, RenderSvgGradientInBoundingBoxUnitsRunsAcrossTheShape) {
  // "x2=0 y2=1": from red at the top to blue at the bottom of the shape.
  AddSprite("gradient.svg", {0, 0, 0})->SetSize({2, 2});
  Frame();
  Pixel top = At(90, 160 + 28), middle = At(90, 160), bottom = At(90, 160 - 28);
  EXPECT_GT(top.r, 200) << top;
  EXPECT_LT(top.b, 50) << top;
  EXPECT_GT(bottom.b, 200) << bottom;
  EXPECT_LT(bottom.r, 50) << bottom;
  EXPECT_TRUE(Near(middle, 128, 0, 128, 24)) << middle;
}

TEST_F(RenderFixture, RenderMissingSvgLogsOnceAndDrawsThePlaceholder) {
  std::vector<std::string> lines;
  // The sink refers to the local vector, so the previous one has to be back in place before this
  // test returns. That happens right after the two frames, ahead of the checks.
  LogSink previous = SetLogSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
  const std::string missing = kData + "no-such-picture.svg";
  AddSprite(missing, {0, 0, 0});
  Frame();
  Frame();
  SetLogSink(previous);
  int mentions = 0;
  // Counts just the lines that name the file, so unrelated log output cannot upset the result.
  for (auto& l : lines)
    if (l.find("no-such-picture.svg") != std::string::npos) ++mentions;
  EXPECT_EQ(mentions, 1) << "one log line, however often it is drawn";
  EXPECT_TRUE(Near(At(90, 160), 255, 0, 255)) << "magenta: " << At(90, 160);
  // The placeholder takes the sprite's 32 px and not a size of its own: 20 px above the centre is
  // already outside.
  EXPECT_TRUE(Near(At(90, 160 + 20), 0, 0, 0)) << "at the sprite's size";
}

TEST_F(RenderFixture, RenderTextureFromImageBytes) {
  // PNG bytes of a finished frame, read back as a texture and drawn.
  AddSprite("red.svg", {0, 0, 0});
  Frame();
  // An array and not a pointer to a literal, because mkdtemp replaces the six X characters in
  // place.
  char dirTemplate[] = "/tmp/render-test-XXXXXX";
  ASSERT_TRUE(mkdtemp(dirTemplate));
  const std::string png = std::string(dirTemplate) + "/frame.png";
  std::string error;
  ASSERT_TRUE(SaveScreenshot(*device, png, error)) << error;
  std::ifstream in(png, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The file's contents are in memory by now, so the directory can go before the checks on the
  // decoded picture.
  std::filesystem::remove_all(dirTemplate);

  Texture t = TextureFromImageBytes(*device, bytes, &error);
  ASSERT_TRUE(t) << error;
  EXPECT_EQ(t.width, 180);
  EXPECT_EQ(t.height, 320);
  std::string junkError;
  EXPECT_FALSE(TextureFromImageBytes(*device, "not an image at all", &junkError));
  EXPECT_FALSE(junkError.empty());

  // Reset removes the fixture's camera along with the old sprite, which is why the camera is
  // created and stored again below.
  SceneGraph::Instance().Reset();  // only the picture, drawn through a sprite, half size
  camera = SceneObject::Create("Main Camera")->AddComponent<Camera>();
  camera->orthographicSize = 5;
  camera->background = Color(0, 0, 1);
  SceneObject* o = SceneObject::Create("picture");
  auto* s = o->AddComponent<SpriteRenderer>();
  s->SetTexture(t);
  // 180 / 64 = 2.8125 units is 90 px and 320 / 64 = 5 units is 160 px. The picture therefore
  // covers x 45 to 135 and y 80 to 240. The old 32 px square shrinks to 16 px, so 12 px above the
  // centre shows the old black, and (10, 10) shows the new blue background.
  s->SetSize({180.f / 64, 320.f / 64});  // half the screen
  Frame();
  EXPECT_TRUE(Near(At(90, 160), 255, 0, 0)) << "the red square, now 16 px: " << At(90, 160);
  EXPECT_TRUE(Near(At(90, 160 + 12), 0, 0, 0)) << "the black of the old frame";
  EXPECT_TRUE(Near(At(10, 10), 0, 0, 255)) << "outside the picture";
  // The test frees this texture itself, after the last frame that draws it and while the device
  // still exists.
  device->DestroyTexture(t.id);
}

// ---- text ------------------------------------------------------------------------------

class RenderText : public RenderFixture {
 protected:
  // The one shared renderer: cached images and limits carry over from test to test. Tests that
  // count images clear the cache first, and those that lower a limit raise it again.
  TextRenderer& text = TextRenderer::Instance();
  // Draws the text's image at the bottom-left corner and returns the pixels it covers.
  std::vector<uint8_t> DrawText(std::string_view s, const TextStyle& style, TextImage* image = nullptr) {
    TextImage img = text.Render(*device, s, style);
    if (image) *image = img;
    device->BeginFrame(Color::Black());
    device->DrawTexture(img.texture.id, Rect{}, Rect{0, 0, float(img.width), float(img.height)}, 0, Color::White(),
                        false);
    device->EndFrame();
    device->ReadPixels(pixels, width, height);
    // The min keeps Crop inside the frame when the text is larger than it. The rows are then
    // shorter than the image, so a caller that steps through the result by img.width needs text
    // that fits into 180 px.
    return Crop(0, 0, std::min(img.width, width), std::min(img.height, height));
  }
};

// Needs this font installed on the machine that runs the tests. The characters listed mix Chinese,
// digits and full-width punctuation, the kinds of text the tests below draw.
TEST_F(RenderText, RenderTextFontIsFoundThroughFontconfig) {
  EXPECT_NE(text.FontPath().find("wqy-microhei"), std::string::npos) << text.FontPath();
  EXPECT_TRUE(text.Covers("道具使用中...￥0.05，。！？：元"));
  EXPECT_FALSE(text.Covers("\U0001F600")) << "an emoji is not in the font";
}

// Each string is drawn white on black and its bright pixels are counted. The limit is as low as 3
// because a lone full-width comma or full stop has very little ink.
TEST_F(RenderText, RenderTextChineseAndYuanDrawInk) {
  TextStyle style;
  style.fontSize = 24;
  for (const char* s : {"道具使用中...", "￥0.05", "，", "。", "！", "？", "：", "￥"}) {
    TextImage img;
    std::vector<uint8_t> crop = DrawText(s, style, &img);
    ASSERT_TRUE(img.texture) << s;
    EXPECT_GT(img.width, 0) << s;
    int ink = 0;
    for (size_t i = 0; i < crop.size(); i += 4) ink += crop[i] > 128;
    EXPECT_GT(ink, 3) << s;
  }
  TextImage img;
  std::vector<uint8_t> crop = DrawText("道具使用中...", style, &img);
  EXPECT_FALSE(IsMostlyBlank(crop, img.width, img.height, 0.95f));
  EXPECT_EQ(Vec2(float(img.width), float(img.height)), text.Measure("道具使用中...", style)) << "Render and Measure agree";
}

// Each string extends the one before it, so each width must be strictly larger. Two glyphs of one
// em at size 24 give 2 * 24 = 48, and 96 at size 48; empty text has no width.
TEST_F(RenderText, RenderTextMeasureGrowsWithTheText) {
  TextStyle style;
  style.fontSize = 24;
  float previous = 0;
  for (const char* s : {"道", "道具", "道具使用中", "道具使用中..."}) {
    float w = text.Measure(s, style).x;
    EXPECT_GT(w, previous) << s;
    previous = w;
  }
  EXPECT_GT(text.Measure("￥0.05", style).x, text.Measure("0.05", style).x);
  EXPECT_NEAR(text.Measure("道具", style).x, 48, 2) << "CJK glyphs are one em wide";
  style.fontSize = 48;
  EXPECT_NEAR(text.Measure("道具", style).x, 96, 2);
  EXPECT_FLOAT_EQ(text.Measure("", style).x, 0);
}

// Stripping and measuring must agree on what is a tag. A size tag sets the size outright: 48
// inside a style of 24 doubles the width. With markupScale 0.5 the tag means 24 again, the same as
// untagged text. With richText off the tags are measured as letters, which makes the line far
// wider than one glyph.
TEST_F(RenderText, RenderTextMarkup) {
  struct Case {
    const char* in;
    const char* stripped;
  };
  const Case cases[] = {
      {"目标 <size=48><color=#FFCC00>120</color></size> 分", "目标 120 分"},
      {"<color=#FF000080>半</color>", "半"},
      {"<b>粗</b>", "<b>粗</b>"},          // unknown tags stay text
      {"<size=abc>x</size>", "<size=abc>x"},  // a broken tag stays text; the closing one goes
      {"a < b", "a < b"},
  };
  for (const Case& c : cases) EXPECT_EQ(TextRenderer::StripMarkup(c.in), c.stripped) << c.in;

  TextStyle style;
  style.fontSize = 24;
  EXPECT_NEAR(text.Measure("<size=48>道</size>", style).x, 2 * text.Measure("道", style).x, 2);
  style.markupScale = 0.5f;  // a canvas at half scale: <size=48> is 24 px
  EXPECT_NEAR(text.Measure("<size=48>道</size>", style).x, text.Measure("道", style).x, 1);
  TextStyle plain = style;
  plain.richText = false;
  EXPECT_GT(text.Measure("<size=48>道</size>", plain).x, 4 * text.Measure("道", plain).x) << "tags as text";
}

// The tag colours the first glyph and the second keeps the style's own colour. Half-covered edge
// pixels are neither clearly red nor clearly white and are left out of both counts.
TEST_F(RenderText, RenderTextColorTagColoursItsRun) {
  TextStyle style;
  style.fontSize = 32;
  std::vector<uint8_t> crop = DrawText("<color=#FF0000>道</color>道", style);
  int red = 0, white = 0;
  for (size_t i = 0; i < crop.size(); i += 4) {
    if (crop[i] > 200 && crop[i + 1] < 60 && crop[i + 2] < 60) ++red;
    if (crop[i] > 200 && crop[i + 1] > 200 && crop[i + 2] > 200) ++white;
  }
  EXPECT_GT(red, 20);
  EXPECT_GT(white, 20);
}

// Sums red and blue over the top and bottom thirds and skips the middle, where they mix. The black
// background adds nothing to the sums, so only the ink's colour counts.
TEST_F(RenderText, RenderTextGradientRunsTopToBottom) {
  TextStyle style;
  style.fontSize = 48;
  style.gradient = true;
  style.color = Color(1, 0, 0);
  style.gradientBottom = Color(0, 0, 1);
  TextImage img;
  std::vector<uint8_t> crop = DrawText("国国", style, &img);
  long topR = 0, topB = 0, bottomR = 0, bottomB = 0;
  const int w = img.width, h = img.height;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Correct as long as the crop is as wide as the image: two glyphs at size 48 take about 96
      // px, less than the frame's 180.
      const uint8_t* p = &crop[(size_t(y) * size_t(w) + size_t(x)) * 4];
      if (y < h / 3) topR += p[0], topB += p[2];
      if (y > 2 * h / 3) bottomR += p[0], bottomB += p[2];
    }
  EXPECT_GT(topR, 2 * topB) << "red at the top";
  EXPECT_GT(bottomB, 2 * bottomR) << "blue at the bottom";
}

// The outline adds 3 px on each side, 6 in width. The glyph itself is black on a black frame, so
// green pixels can come from nothing but the outline.
TEST_F(RenderText, RenderTextOutlineFramesTheGlyphs) {
  TextStyle style;
  style.fontSize = 32;
  style.color = Color(0, 0, 0);
  Vec2 plainSize = text.Measure("道", style);
  style.outline = 3;
  style.outlineColor = Color(0, 1, 0);
  EXPECT_NEAR(text.Measure("道", style).x, plainSize.x + 6, 0.5);
  std::vector<uint8_t> crop = DrawText("道", style);
  int green = 0;
  for (size_t i = 0; i < crop.size(); i += 4) green += crop[i + 1] > 200 && crop[i] < 60;
  EXPECT_GT(green, 30);
}

// Five glyphs with room for two make lines of 2, 2 and 1. In the second text, breaking after the
// second glyph would leave the comma at the start of a line, so the break moves one glyph back.
// That gives three lines, the widest being that glyph with its comma.
TEST_F(RenderText, RenderTextWrapsCjkAnywhereButNotBeforePunctuation) {
  TextStyle style;
  style.fontSize = 24;
  const float lineH = text.Measure("道", style).y;
  const float two = text.Measure("道具", style).x;
  style.maxWidth = two + 1;  // two glyphs fit, three do not
  Vec2 wrapped = text.Measure("道具使用中", style);
  EXPECT_LE(wrapped.x, style.maxWidth);
  EXPECT_GT(wrapped.y, 2.5f * lineH) << "three lines";
  // "，" may not start a line: it goes down with the glyph before it.
  Vec2 punct = text.Measure("道具，使", style);
  EXPECT_NEAR(punct.x, text.Measure("具，", TextStyle{.fontSize = 24}).x, 0.5);
  EXPECT_GT(punct.y, 2.5f * lineH);
  // Latin text breaks at spaces and keeps its words whole.
  TextStyle latin;
  latin.fontSize = 24;
  // One pixel less than the full line needs, which forces a break at the space. The result must be
  // exactly as wide as the wider word, so the space at the break adds no width.
  latin.maxWidth = text.Measure("hello world", latin).x - 1;
  Vec2 words = text.Measure("hello world", latin);
  EXPECT_FLOAT_EQ(words.x, std::max(text.Measure("hello", latin).x, text.Measure("world", latin).x));
  EXPECT_GT(words.y, 1.5f * lineH);
  EXPECT_GT(text.Measure("a\nb", latin).y, 1.5f * lineH) << "a line break";
}

// At size 32 the first line is 96 px wide and sets the image's width, leaving 64 px for the single
// glyph below to move in. It should cover 0 to 32 on the left, 32 to 64 in the centre with its
// middle at 48, and 64 to 96 on the right. The limits allow about 2 to 4 px beyond that.
TEST_F(RenderText, RenderTextAlignmentPlacesEachLine) {
  TextStyle style;
  style.fontSize = 32;
  const std::string s = "道道道\n道";
  auto inkColumns = [&](TextAlign align) {
    style.align = align;
    TextImage img;
    std::vector<uint8_t> crop = DrawText(s, style, &img);
    // Ink of the bottom line only: its leftmost and rightmost columns.
    int left = img.width, right = -1;
    // Two lines share the height, so the lower third lies wholly in the second one and the first
    // cannot add ink. Without ink, left and right would keep their starting values.
    for (int y = img.height * 2 / 3; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        if (crop[(size_t(y) * size_t(img.width) + size_t(x)) * 4] > 128) left = std::min(left, x), right = std::max(right, x);
    return std::make_pair(left, right);
  };
  auto [l0, r0] = inkColumns(TextAlign::Left);
  auto [l1, r1] = inkColumns(TextAlign::Center);
  auto [l2, r2] = inkColumns(TextAlign::Right);
  EXPECT_LT(r0, 34);
  EXPECT_NEAR((l1 + r1) / 2.0, 48, 4);
  EXPECT_GT(l2, 62);
}

// The fixture's device is new and no sprite is drawn, so after ClearCache the device's textures
// are exactly the cached text images. That is what lets TextureCount be compared with the limit.
TEST_F(RenderText, RenderTextCacheReusesAndEvicts) {
  TextStyle style;
  style.fontSize = 20;
  text.ClearCache();
  TextImage a = text.Render(*device, "缓存", style);
  EXPECT_EQ(text.Render(*device, "缓存", style).texture.id, a.texture.id) << "the same text and style: cached";
  style.color = Color(1, 0, 0);
  EXPECT_NE(text.Render(*device, "缓存", style).texture.id, a.texture.id) << "another style: another image";
  // Two images are cached at this point, the white and the red one. The next one is the third, so
  // one has to go.
  text.SetCacheLimit(2);
  text.Render(*device, "第三", style);
  EXPECT_EQ(text.CachedImages(), 2u);
  text.SetCacheLimit(512);
  EXPECT_EQ(device->TextureCount(), 2u) << "evicted images are freed on the device";
  // A byte limit too: a number counting up makes a new image every frame.
  TextImage last = text.Render(*device, "第四", style);
  // Size of one image at 4 bytes per pixel. Taking the limit from a real image keeps the test
  // independent of the font's exact measures.
  const size_t one = size_t(last.width) * size_t(last.height) * 4;
  text.SetCacheLimit(512, 2 * one);
  EXPECT_LE(text.CachedBytes(), 2 * one);
  EXPECT_EQ(text.Render(*device, "第四", style).texture.id, last.texture.id) << "the newest stays";
  // Puts the shared renderer's limits back for the tests that follow.
  text.SetCacheLimit(512);
}

// One font serves every size of a style: after other sizes, a size draws as it did at first.
TEST_F(RenderText, RenderTextSizesTakenInTurnDrawAlike) {
  // The size tag brings a third size, 30, into the 20 and 44 of the two styles, so the font also
  // changes size within one line. Bold and outline are on because they have to survive the change
  // of size too.
  TextStyle small;
  small.fontSize = 20;
  small.bold = true;
  small.outline = 2;
  small.outlineColor = Color(0, 0, 1);
  TextStyle big = small;
  big.fontSize = 44;
  const std::string s = "道具<size=30>12</size>元";
  text.ClearCache();
  const std::vector<uint8_t> first = DrawText(s, small);
  const Vec2 measured = text.Measure(s, small);
  DrawText(s, big);
  DrawText("￥0.05", big);
  // Without this the second drawing would return the cached image and prove nothing. The
  // comparison below is byte for byte, with no tolerance.
  text.ClearCache();
  EXPECT_EQ(text.Measure(s, small), measured);
  EXPECT_EQ(DrawText(s, small), first);
}

// ---- screenshots and the null device -----------------------------------------------------

TEST_F(RenderFixture, RenderScreenshotWritesTheLastFrame) {
  AddSprite("red.svg", {0, 0, 0});
  Frame();
  char dirTemplate[] = "/tmp/render-test-XXXXXX";
  ASSERT_TRUE(mkdtemp(dirTemplate));
  const std::string png = std::string(dirTemplate) + "/shot.png";
  std::string error;
  ASSERT_TRUE(SaveScreenshot(*device, png, error)) << error;
  SDL_Surface* s = IMG_Load(png.c_str());
  ASSERT_TRUE(s) << IMG_GetError();
  // The loaded surface may have another pixel layout. RGBA32 means the bytes are in the order R,
  // G, B, A on either endianness, which the indexing below relies on.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  ASSERT_TRUE(rgba);
  EXPECT_EQ(rgba->w, 180);
  EXPECT_EQ(rgba->h, 320);
  // Rows are stepped by pitch, as SDL may pad them. Row 160 counts from the top here, which is
  // still within the square of 32 px around the middle.
  const uint8_t* centre = static_cast<uint8_t*>(rgba->pixels) + 160 * rgba->pitch + 90 * 4;
  EXPECT_TRUE(Near({centre[0], centre[1], centre[2], centre[3]}, 255, 0, 0));
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(s);
  // The parent directories do not exist, so saving has to report failure.
  EXPECT_FALSE(SaveScreenshot(*device, std::string(dirTemplate) + "/no/such/dir/x.png", error));
  std::filesystem::remove_all(dirTemplate);
}

// Blank means uniform, not black: here each byte is 7. A step of 8 bytes then changes the red of
// every second pixel to many different values, which must no longer count as blank. An empty image
// does.
TEST(RenderBlank, FlatImagesAreBlank) {
  std::vector<uint8_t> flat(10 * 10 * 4, 7);
  EXPECT_TRUE(IsMostlyBlank(flat, 10, 10));
  std::vector<uint8_t> varied = flat;
  for (size_t i = 0; i < varied.size(); i += 8) varied[i] = uint8_t(i % 251);
  EXPECT_FALSE(IsMostlyBlank(varied, 10, 10));
  EXPECT_TRUE(IsMostlyBlank({}, 0, 0));
}

// Drawing, texture sizes and text measuring must work as on a real device, while reading pixels
// must fail.
TEST(RenderNullDevice, DrawsNothingAndNeedsNoDisplay) {
  // Another test in the same process may have started SDL's video already. The check at the end
  // applies only if it was off before.
  const bool videoBefore = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  std::string error;
  std::unique_ptr<RenderDevice> device = CreateRenderDevice({DeviceKind::Null, {180, 320}, ""}, error);
  ASSERT_TRUE(device) << error;
  Screen::SetSize(device->Size());
  SceneObject::Create("Main Camera")->AddComponent<Camera>()->orthographicSize = 5;
  auto* s = SceneObject::Create("block")->AddComponent<SpriteRenderer>();
  s->SetSprite(kData + "block.svg");
  RenderScene(*device);
  // The draw call is counted although nothing is drawn, so code that watches the number gets the
  // same answer without a display.
  EXPECT_EQ(device->DrawCallsLastFrame(), 1);
  Texture t = TextureCache::Instance().Svg(*device, kData + "block.svg", 40, 40);
  EXPECT_EQ(t.width, 48) << "an id of the rounded size, nothing decoded";
  TextImage img = TextRenderer::Instance().Render(*device, "￥0.05", TextStyle{});
  EXPECT_GT(img.width, 0) << "text is measured on the null device too";
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  EXPECT_FALSE(device->ReadPixels(rgba, w, h));
  EXPECT_FALSE(SaveScreenshot(*device, "/tmp/never-written.png", error));
  // The message has to name the device as the cause, so that a failed screenshot is not mistaken
  // for a file error.
  EXPECT_NE(error.find("null"), std::string::npos) << error;
  if (!videoBefore) {
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "no video subsystem was started";
  }
  // There is no fixture here to do it: the camera, the sprite and the 180 x 320 screen size would
  // otherwise reach later tests.
  SceneGraph::Instance().Reset();
  Screen::SetSize({720, 1280});
}

// Uses the device directly, with no scene or camera, so rectangles are in pixels with the origin
// at the bottom left. The 64 x 32 frame is treated as four quarters of 32 x 16.
TEST(RenderOffscreenDevice, NeedsNoVideoSubsystem) {
  const bool videoBefore = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  std::string error;
  std::unique_ptr<RenderDevice> device = CreateRenderDevice({DeviceKind::Offscreen, {64, 32}, ""}, error);
  ASSERT_TRUE(device) << error;
  EXPECT_EQ(device->Size(), (Vec2i{64, 32}));
  device->BeginFrame(Color(0, 0, 1));
  device->FillRect({0, 0, 32, 16}, Color(1, 0, 0, 0.5f));
  Rect clip{32, 16, 32, 16};
  device->SetClipRect(&clip);
  device->FillRect({0, 0, 64, 32}, Color(0, 1, 0));  // only the top-right quarter
  Rect empty{10, 10, 0, 0};
  // An empty rectangle and a null pointer are opposites: the first lets nothing through, the
  // second removes the clip.
  device->SetClipRect(&empty);
  device->FillRect({0, 0, 64, 32}, Color(1, 1, 1));  // nothing at all
  device->SetClipRect(nullptr);
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  EXPECT_FALSE(device->ReadPixels(rgba, w, h)) << "not in the middle of a frame";
  device->EndFrame();
  // Three rectangles were filled, but the one under the empty clip reaches no pixel and is not
  // counted.
  EXPECT_EQ(device->DrawCallsLastFrame(), 2);
  ASSERT_TRUE(device->ReadPixels(rgba, w, h));
  auto at = [&](int x, int y) {  // bottom-left origin
    const uint8_t* p = &rgba[(size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4];
    return Pixel{p[0], p[1], p[2], p[3]};
  };
  EXPECT_TRUE(Near(at(5, 5), 128, 0, 127)) << "red blended over blue, bottom-left: " << at(5, 5);
  EXPECT_TRUE(Near(at(50, 25), 0, 255, 0)) << at(50, 25);
  EXPECT_TRUE(Near(at(50, 5), 0, 0, 255)) << "outside the clip: " << at(50, 5);
  if (!videoBefore) {
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  }
}

// EXPECT_EXIT runs the block in a child, so the removed variables stay set for the other tests.
// The message goes to stderr, where googletest matches it, and the square brackets pin both of its
// ends so that extra text would fail. Exit code 2 reports that a window was created after all, and
// _Exit leaves without running the parent's cleanup handlers.
TEST(RenderWindowDevice, WithoutADisplayTheErrorSaysWhatToDo) {
  // In a child process, with every way to a display removed.
  EXPECT_EXIT(
      {
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        std::string error;
        std::unique_ptr<RenderDevice> d = CreateRenderDevice({DeviceKind::Window, {72, 128}, "test"}, error);
        std::fprintf(stderr, "[%s]\n", error.c_str());
        std::_Exit(d ? 2 : 0);
      },
      ::testing::ExitedWithCode(0), "\\[no display: set DISPLAY, or run with --headless\\]");
}

// ---- window events -------------------------------------------------------------------------

TEST(RenderEventReader, MapsSdlEventsToInput) {
  Input& input = Input::Instance();
  input.Reset();
  SdlEventReader reader;
  reader.SetSizes({100, 200}, {200, 400});  // HiDPI: two pixels per window unit

  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 10;
  e.button.y = 50;
  EXPECT_TRUE(reader.Handle(e, input));
  // The other fields are still those of the first press, so the source of the event is the one
  // difference. It must add nothing: three pointer events are expected below, not four.
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.which = SDL_TOUCH_MOUSEID;  // SDL's copy of a touch: dropped
  EXPECT_TRUE(reader.Handle(e, input));
  // SDL_Event is a union, so it is cleared before another kind of event is written; otherwise
  // leftovers of the last kind would be read as fields of the new one.
  e = {};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 20;
  e.motion.y = 60;
  reader.Handle(e, input);
  e = {};
  e.type = SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 20;
  e.button.y = 60;
  reader.Handle(e, input);
  input.BeginFrame();
  ASSERT_EQ(input.PointerEvents().size(), 3u);
  EXPECT_EQ(input.PointerEvents()[0].phase, PointerPhase::Down);
  // x is 10 * 2 = 20. y is 50 * 2 = 100 from the top, which is 400 - 100 = 300 from the bottom.
  // The release at (20, 60) becomes (40, 280) the same way.
  EXPECT_EQ(input.PointerEvents()[0].position, (Vec2{20, 300})) << "scaled to pixels, bottom-left origin";
  EXPECT_EQ(input.PointerEvents()[1].phase, PointerPhase::Move);
  EXPECT_EQ(input.PointerEvents()[2].phase, PointerPhase::Up);
  EXPECT_EQ(input.PointerEvents()[2].position, (Vec2{40, 280}));

  // Touch: the first finger is the pointer; a second finger and mouse copies are ignored.
  e = {};
  e.type = SDL_FINGERDOWN;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = 7;
  // SDL gives finger positions as fractions of the window, not in window units: 0.5 * 200 = 100
  // and 400 - 0.25 * 400 = 300.
  e.tfinger.x = 0.5f;
  e.tfinger.y = 0.25f;
  reader.Handle(e, input);
  SDL_Event second = e;
  second.tfinger.fingerId = 8;
  reader.Handle(second, input);
  SDL_Event fromMouse = e;
  fromMouse.tfinger.touchId = SDL_MOUSE_TOUCHID;
  reader.Handle(fromMouse, input);
  e.type = SDL_FINGERUP;
  reader.Handle(e, input);
  input.BeginFrame();
  ASSERT_EQ(input.PointerEvents().size(), 2u);
  EXPECT_EQ(input.PointerEvents()[0].position, (Vec2{100, 300}));
  EXPECT_EQ(input.PointerEvents()[1].phase, PointerPhase::Up);

  // Back key, pause and resume, quit.
  e = {};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
  reader.Handle(e, input);
  e.key.keysym.scancode = SDL_SCANCODE_A;
  reader.Handle(e, input);
  e = {};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_MINIMIZED;
  reader.Handle(e, input);
  e.window.event = SDL_WINDOWEVENT_RESTORED;
  reader.Handle(e, input);
  e.window.event = SDL_WINDOWEVENT_RESTORED;  // restoring a window that was not minimised: no event
  reader.Handle(e, input);
  input.BeginFrame();
  EXPECT_TRUE(input.BackPressed());
  // Three window events went in and two come out, in the order they happened. TakeAppEvents is
  // read after BeginFrame, like the rest of the input.
  EXPECT_EQ(input.TakeAppEvents(), (std::vector<AppEvent>{AppEvent::Pause, AppEvent::Resume}));
  // Escape on a keyboard has to count as the back key as well.
  e = {};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  reader.Handle(e, input);
  input.BeginFrame();
  EXPECT_TRUE(input.BackPressed());
  e = {};
  e.type = SDL_QUIT;
  EXPECT_FALSE(reader.Handle(e, input));
  input.Reset();
}

// ---- a demo frame --------------------------------------------------------------------------

// Blocks, Chinese text and a gradient title in one frame. With NIMBO_RENDER_DEMO set to a file
// name, the frame is also written there as PNG, to look at.
TEST_F(RenderFixture, RenderDemoFrameIsNotBlank) {
  camera->background = Color::FromRgb(0x28324a);
  for (int i = 0; i < 5; ++i) {
    SpriteRenderer* s = AddSprite("block.svg", {-2.f + float(i), -2, 0});
    if (i == 3) s->SetGrey(true);
    if (i == 4) s->SetColor(Color::FromRgb(0xffaa55));
  }
  TextStyle title;
  title.fontSize = 26;
  title.gradient = true;
  title.color = Color::FromRgb(0xfff27a);
  title.gradientBottom = Color::FromRgb(0xff7a1a);
  title.outline = 2;
  title.outlineColor = Color::FromRgb(0x5a2a00);
  TextStyle body;
  body.fontSize = 22;
  TextStyle money = body;
  money.fontSize = 30;
  money.color = Color::FromRgb(0xffe14a);
  TextStyle rich = body;
  rich.fontSize = 18;
  rich.maxWidth = 170;
  // ReadPixels in Frame works after RenderScene, so that call ends its frame itself. Blocks and
  // texts have to share one frame here, so the renderers are drawn by hand between BeginFrame and
  // EndFrame. This loop does no sorting of its own; the blocks stand one unit apart and do not
  // overlap.
  device->BeginFrame(camera->background);
  for (Renderer* r : Renderer::Enabled()) {
    DrawContext ctx{*device, camera};
    r->Draw(ctx);
  }
  // Centres the image across the 180 px frame, with y as its lower edge. The last text has a
  // maxWidth of 170 to stay within that width.
  auto put = [&](std::string_view s, const TextStyle& st, float y) {
    TextImage img = TextRenderer::Instance().Render(*device, s, st);
    device->DrawTexture(img.texture.id, Rect{}, {(180.f - float(img.width)) / 2, y, float(img.width), float(img.height)},
                        0, Color::White(), false);
  };
  put("消除方块", title, 270);
  put("道具使用中...", body, 220);
  put("￥0.05", money, 180);
  put("目标 <size=26><color=#FFCC00>1200</color></size> 分，加油！", rich, 20);
  device->EndFrame();
  ASSERT_TRUE(device->ReadPixels(pixels, width, height));
  // Rows 170 to 319 hold the upper three texts and leave out the blocks, which end at row 112.
  // Otherwise the blocks alone could make the check pass. The limit is raised to 0.97 because thin
  // text covers little of the area.
  EXPECT_FALSE(IsMostlyBlank(Crop(0, 170, 180, 150), 180, 150, 0.97f)) << "the texts";
  EXPECT_FALSE(IsMostlyBlank(pixels, width, height));
  if (const char* out = std::getenv("NIMBO_RENDER_DEMO")) {
    std::string error;
    EXPECT_TRUE(SaveScreenshot(*device, out, error)) << error;
  }
}

}  // namespace
}  // namespace engine
