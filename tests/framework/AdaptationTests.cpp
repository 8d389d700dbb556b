// Screen adaptation: the camera and canvas rules on a table of screens, re-application when the
// screen changes, the registration of adapters, the safe area, sprite fitting and the
// pointer-over-interface test.
//
// Sections
//   1. fixture: the engine on the manual clock with a null device of the chosen screen size
//   2. camera and canvas rules
//   3. the manager: when it refreshes, whom it calls
//   4. SafeArea
//   5. SpriteAdapter
//   6. CanvasExtensions
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <ostream>

#include "engine/app/Engine.h"
#include "engine/app/EngineServices.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/adaptation/AdaptationCamera2D.h"
#include "framework/adaptation/AdaptationCanvas.h"
#include "framework/adaptation/AdaptationManager.h"
#include "framework/adaptation/CanvasExtensions.h"
#include "framework/adaptation/SafeArea.h"
#include "framework/adaptation/SpriteAdapter.h"
#include "framework/core/SingletonRegistry.h"

namespace {

using NimboFramework::AdaptationBase;
using NimboFramework::AdaptationCamera2D;
using NimboFramework::AdaptationCanvas;
using NimboFramework::AdaptationManager;
using NimboFramework::EFillModel;
using NimboFramework::ResizeType;

// ---- 1. fixture -------------------------------------------------------------------------------

class AdaptTest : public ::testing::Test {
 protected:
  // Engine, event system, input, screen and time are reached through static calls and outlive a
  // test, so what one test leaves there would reach the next. Services are taken off before the
  // engine shuts down, the reverse of StartEngine. The safe area is put back because the SafeArea
  // tests set it.
  void TearDown() override {
    engine::UninstallEngineServices();
    engine::Engine::Instance().Shutdown();
    NimboFramework::SingletonRegistry::ResetAllForTests();
    engine::EventSystem::Instance().Reset();
    engine::Input::Instance().Reset();
    engine::Screen::SetSafeArea({});
    engine::Time::Reset();
  }
  // The screen size goes in before any scene object exists, because adapters apply themselves
  // while they wake and need a size by then. Tests therefore call this before MakeCamera or
  // MakeCanvas.
  void StartEngine(engine::Vec2i screen) {
    engine::Time::Reset();
    std::string error;
    ASSERT_TRUE(engine::Engine::Instance().Init(
        {.device = engine::DeviceKind::Null, .manualClock = true, .windowSize = screen}, error))
        << error;
    engine::InstallEngineServices();
  }
  // The window changes size: the next frame reads the new size.
  void ResizeScreen(engine::Vec2i screen) {
    // Init is called again on the running engine with no Shutdown between, so objects made earlier
    // live on and the tests go on using their pointers. Unlike StartEngine, this leaves the clock
    // and the installed services as they are.
    std::string error;
    ASSERT_TRUE(engine::Engine::Instance().Init(
        {.device = engine::DeviceKind::Null, .manualClock = true, .windowSize = screen}, error))
        << error;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::Instance().RunFrame();
  }
  // The camera is added before its adapter on purpose: the object is active, so the adapter wakes
  // and applies inside AddComponent and has to find the camera by then. With the order turned
  // round, the size would not be set on wake.
  engine::Camera* MakeCamera(const char* name = "Main Camera") {
    engine::SceneObject* object = engine::SceneObject::Create(name);
    auto* camera = object->AddComponent<engine::Camera>();
    object->AddComponent<AdaptationCamera2D>();
    return camera;
  }
  // The same order rule as in MakeCamera: canvas, then scaler, then the adapter that writes to the
  // scaler as it wakes. The scaler is returned because the canvas rules show up in its mode,
  // reference resolution and match.
  engine::CanvasScaler* MakeCanvas(const char* name = "Canvas") {
    engine::SceneObject* object = engine::SceneObject::Create(name);
    object->AddComponent<engine::Canvas>();
    auto* scaler = object->AddComponent<engine::CanvasScaler>();
    object->AddComponent<AdaptationCanvas>();
    return scaler;
  }
};

// An adapter that writes down each call.
class RecordingAdapter : public AdaptationBase {
 public:
  // Shared by all recording adapters, so calls from several objects land in one list in the order
  // they happen. It points at a vector local to a test, which sets it back to null before the
  // vector goes away; with null nothing is written down.
  static inline std::vector<std::string>* calls = nullptr;
  // Left empty, the entry is the name of the scene object, which is how the tests below tell the
  // adapters apart.
  std::string name;
  void OnScreenResize() override {
    if (calls != nullptr) calls->push_back(name.empty() ? Object()->Name() : name);
  }
};

// ---- 2. camera and canvas rules ---------------------------------------------------------------

struct ScreenCase {
  // Also becomes the last part of the gtest name, so it must be unique in its table and hold
  // nothing but letters, digits and underscores.
  const char* name;
  engine::Vec2i screen;
  float orthographicSize;
  // 0 scales the canvas by width and 1 by height, against the reference of 720 x 1280.
  float match;        // the canvas scaler's match after adaptation
  float scaleFactor;  // screen pixels per canvas unit
};
// The case as ctest and the failure messages name it.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

// Joins the plain fixture with the parameter interface, so TEST_P cases can use the same helpers
// as the TEST_F cases without AdaptTest itself needing a parameter.
class AdaptScreens : public AdaptTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(AdaptScreens, CameraSizeAndCanvasScaleKeepTheDesignAreaVisible) {
  const ScreenCase& c = GetParam();
  StartEngine(c.screen);
  engine::Camera* camera = MakeCamera();
  engine::CanvasScaler* scaler = MakeCanvas();
  Frames(1);

  EXPECT_NEAR(camera->orthographicSize, c.orthographicSize, 1e-3f);
  EXPECT_EQ(scaler->UiScaleMode(), engine::CanvasScaleMode::ScaleWithScreenSize);
  EXPECT_EQ(scaler->GetScreenMatchMode(), engine::ScreenMatchMode::MatchWidthOrHeight);
  EXPECT_EQ(scaler->ReferenceResolution(), (engine::Vec2{720, 1280}));
  EXPECT_FLOAT_EQ(scaler->MatchWidthOrHeight(), c.match);
  EXPECT_NEAR(scaler->ScaleFactor(), c.scaleFactor, 1e-3f);

  // The whole 7.2 x 12.8 design area is in view.
  float viewHeight = 2 * camera->orthographicSize;
  // On 1080 x 2400 the size of 8 gives a height of 16 and, at aspect 0.45, a width of exactly 7.2.
  // That sits right on the limit, which is why the comparisons below allow 1e-3 for rounding.
  float viewWidth = viewHeight * camera->Aspect();
  EXPECT_GE(viewWidth, 7.2f - 1e-3f);
  EXPECT_GE(viewHeight, 12.8f - 1e-3f);
}

// Shapes are compared with 720 / 1280 = 0.5625. A narrower portrait screen grows the camera to
// keep the width: 7.2 / 0.45 / 2 = 8.0. A wider portrait screen keeps 6.4 and matches the canvas
// by height: 2048 / 1280 = 1.6. In landscape the short side is divided by the long one: 2400 x
// 1080 gives 0.45, below 0.5625, so the camera stays at 6.4 while the canvas still scales by
// width, 2400 / 720 = 3.33.
INSTANTIATE_TEST_SUITE_P(
    Adapt, AdaptScreens,
    ::testing::Values(
        ScreenCase{"Design720x1280", {720, 1280}, 6.4f, 0, 1.0f},
        ScreenCase{"Same16by9_1080x1920", {1080, 1920}, 6.4f, 0, 1.5f},
        ScreenCase{"Narrow1080x2400", {1080, 2400}, 8.0f, 0, 1.5f},
        ScreenCase{"Narrow1080x2340", {1080, 2340}, 7.2f / (1080.0f / 2340.0f) / 2, 0, 1.5f},
        ScreenCase{"Wide1536x2048", {1536, 2048}, 6.4f, 1, 1.6f},
        // Landscape: r = 1080 / 1440 = 0.75 >= 0.5625; the canvas keeps its match of 0.
        ScreenCase{"Landscape1440x1080", {1440, 1080}, 12.8f * (0.75f / 0.5625f) / 2, 0, 2.0f},
        ScreenCase{"Landscape2400x1080", {2400, 1080}, 6.4f, 0, 2400.0f / 720}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdaptTest, TheOverlayCameraDefaultsGiveSize6Point4OnANineBySixteenScreen) {
  StartEngine({720, 1280});
  engine::SceneObject* object = engine::SceneObject::Create("PopupCamera");
  auto* camera = object->AddComponent<engine::Camera>();
  // A starting value far from the expected one, so the 6.4 read at the end must have been written
  // by the adapter. It is half the design height, 12.8 / 2.
  camera->orthographicSize = 1;
  auto* adapter = object->AddComponent<AdaptationCamera2D>();
  EXPECT_FLOAT_EQ(adapter->width, 7.2f);
  EXPECT_FLOAT_EQ(adapter->height, 12.8f);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 6.4f) << "applied at once on wake";
}

// Both adapters still register with the manager and are called on refresh, though they have
// nothing to write to. The test passes by getting through those calls and finding both of them on
// the list.
TEST_F(AdaptTest, AdaptersWithoutTheirCameraOrScalerSetNothing) {
  StartEngine({1080, 2400});
  engine::SceneObject* a = engine::SceneObject::Create("NoCamera");
  a->AddComponent<AdaptationCamera2D>();
  engine::SceneObject* b = engine::SceneObject::Create("NoScaler");
  b->AddComponent<AdaptationCanvas>();
  Frames(2);
  // Forces a real refresh, with a switch from portrait to landscape, so the adapters are called
  // again after the first frame and both shapes are tried without a target.
  ResizeScreen({1440, 1080});
  Frames(2);
  EXPECT_EQ(AdaptationManager::Instance().onScreenResize.Count(), 2u);
}

// ---- 3. the manager -----------------------------------------------------------------------------

TEST_F(AdaptTest, TheManagerMeasuresTheScreenWhenMade) {
  StartEngine({1080, 2400});
  // The first access makes the manager together with its own scene object. The ratio is measured
  // right there, 1080 / 2400 = 0.45, so an adapter waking before any frame has run already gets
  // the true shape.
  AdaptationManager* manager = &AdaptationManager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->Object()->Name(), "AdaptationManager");
  EXPECT_FLOAT_EQ(manager->defaultRatio, 0.5625f);
  EXPECT_FLOAT_EQ(manager->actualRatio, 0.45f);
  EXPECT_FALSE(manager->wideMode);
  EXPECT_EQ(manager->screenSize, (engine::Vec2{0, 0})) << "the per-frame check has not run yet";
  Frames(1);
  EXPECT_EQ(manager->screenSize, (engine::Vec2{1080, 2400}));
}

// Follows the number of calls: two on wake, two more in the first frame, none in ten still frames,
// two after the resize. A count above 6 would mean that the manager refreshes without a change of
// size.
TEST_F(AdaptTest, AScreenChangeReappliesEveryAdapterWithinOneFrameAndAStillScreenNothing) {
  StartEngine({720, 1280});
  std::vector<std::string> calls;
  RecordingAdapter::calls = &calls;
  engine::Camera* camera = MakeCamera();
  engine::SceneObject::Create("First")->AddComponent<RecordingAdapter>();
  engine::SceneObject::Create("Second")->AddComponent<RecordingAdapter>();
  EXPECT_EQ(calls, (std::vector<std::string>{"First", "Second"})) << "each applies once on wake";

  Frames(1);  // the first frame always refreshes, in the order of adding
  EXPECT_EQ(calls, (std::vector<std::string>{"First", "Second", "First", "Second"}));
  Frames(10);
  EXPECT_EQ(calls.size(), 4u) << "an unchanged screen triggers nothing";

  ResizeScreen({1080, 2400});
  Frames(1);
  EXPECT_EQ(calls.size(), 6u);
  EXPECT_NEAR(camera->orthographicSize, 8.0f, 1e-3f);
  EXPECT_FLOAT_EQ(AdaptationManager::Instance().actualRatio, 0.45f);
  Frames(5);
  EXPECT_EQ(calls.size(), 6u);

  ResizeScreen({1440, 1080});  // turned to landscape
  Frames(1);
  EXPECT_TRUE(AdaptationManager::Instance().wideMode);
  // The landscape rule in numbers: 1080 / 1440 = 0.75, and 12.8 * 0.75 / 0.5625 / 2 = 8.5333.
  EXPECT_NEAR(camera->orthographicSize, 8.5333f, 1e-3f);
  // The adapters are still alive here and go away in TearDown, after the local vector is gone, so
  // the shared pointer must be cleared first.
  RecordingAdapter::calls = nullptr;
}

TEST_F(AdaptTest, ADestroyedAdapterLeavesTheListAndADisabledOneStaysOnIt) {
  StartEngine({720, 1280});
  std::vector<std::string> calls;
  RecordingAdapter::calls = &calls;
  engine::SceneObject* gone = engine::SceneObject::Create("Gone");
  gone->AddComponent<RecordingAdapter>();
  engine::SceneObject* hidden = engine::SceneObject::Create("Hidden");
  hidden->AddComponent<RecordingAdapter>();
  Frames(1);
  engine::SceneObject::Destroy(gone);
  // An inactive object stays registered and is still called on a resize, so it already has the
  // right size when it is shown again.
  hidden->SetActive(false);
  // A frame runs between Destroy and the count, so the test does not demand that the adapter
  // leaves the list at the very moment of the call.
  Frames(1);
  EXPECT_EQ(AdaptationManager::Instance().onScreenResize.Count(), 1u);
  // Drops the entries from waking and from the first frame, so that what is compared below comes
  // from the resize alone.
  calls.clear();
  // 1080 x 1920 has the same ratio as 720 x 1280, 0.5625. The adapter is called all the same, so
  // it is the change of size, not of shape, that sets off a refresh.
  ResizeScreen({1080, 1920});
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"Hidden"}));
  RecordingAdapter::calls = nullptr;
}

TEST_F(AdaptTest, WithOnEnableTheScreenIsReadOnlyWhenTheManagerIsEnabled) {
  StartEngine({720, 1280});
  AdaptationManager* manager = &AdaptationManager::Instance();
  // Set after the manager is made, so the 720 x 1280 screen has already been measured and the
  // camera starts from 6.4.
  manager->resizeType = ResizeType::OnEnable;
  engine::Camera* camera = MakeCamera();
  Frames(1);
  ResizeScreen({1080, 2400});
  Frames(3);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 6.4f) << "not measured every frame";
  // Switching the object off and on enables the manager again. No frame runs before the check, so
  // enabling must both measure the screen and call the adapters itself.
  manager->Object()->SetActive(false);
  manager->Object()->SetActive(true);
  EXPECT_NEAR(camera->orthographicSize, 8.0f, 1e-3f);
}

TEST_F(AdaptTest, AManagerPlacedInASceneHasMeasuredBeforeItsAdaptersWake) {
  StartEngine({1080, 2400});
  engine::SceneObject* placed = engine::SceneObject::Create("Adaptation");
  // Added before the camera, and the object is active, so the manager measures during this call.
  // The camera's adapter then reads 0.45 as it wakes, and the size is 8.0 without a single frame.
  placed->AddComponent<AdaptationManager>();
  engine::Camera* camera = MakeCamera();
  // The placed manager must be the one Instance() hands out; a second one made on demand would
  // keep its own list and ratio.
  EXPECT_EQ(&AdaptationManager::Instance(), placed->GetComponent<AdaptationManager>());
  EXPECT_NEAR(camera->orthographicSize, 8.0f, 1e-3f);
}

TEST_F(AdaptTest, AScreenWithoutAreaKeepsTheLastShape) {
  StartEngine({1080, 2400});
  engine::Camera* camera = MakeCamera();
  Frames(1);
  // Width over height would divide by zero here. The manager has to skip such a size and keep
  // 0.45, so the camera still has a usable view when the window comes back.
  ResizeScreen({1080, 0});  // a minimised window
  Frames(2);
  EXPECT_FLOAT_EQ(AdaptationManager::Instance().actualRatio, 0.45f);
  EXPECT_NEAR(camera->orthographicSize, 8.0f, 1e-3f);
}

// ---- 4. SafeArea ------------------------------------------------------------------------------

struct SafeAreaCase {
  const char* name;
  engine::Vec2i screen;
  engine::Rect safe;  // w 0: the whole screen
  // The expected anchors: the lower left corner of the safe area and its upper right corner, each
  // divided by the screen size.
  engine::Vec2 min, max;
};
// The case as ctest and the failure messages name it.
void PrintTo(const SafeAreaCase& c, std::ostream* os) { *os << c.name; }

class AdaptSafeArea : public AdaptTest, public ::testing::WithParamInterface<SafeAreaCase> {};

TEST_P(AdaptSafeArea, AnchorsAreTheSafeAreaAsFractionsOfTheScreen) {
  const SafeAreaCase& c = GetParam();
  StartEngine(c.screen);
  // Must come before the panel is made: SafeArea reads the value while it wakes inside
  // AddComponent, and no frame runs before the anchors are checked.
  engine::Screen::SetSafeArea(c.safe);
  engine::SceneObject* canvas = engine::SceneObject::Create("Canvas");
  canvas->AddComponent<engine::Canvas>();
  engine::SceneObject* panel = engine::SceneObject::Create("Safe", canvas);
  panel->AddComponent<NimboFramework::SafeArea>();
  // The test adds no RectTransform of its own, so the null check also shows that the panel gets
  // one from being made under a canvas or from SafeArea.
  auto* rect = panel->GetComponent<engine::RectTransform>();
  ASSERT_NE(rect, nullptr);
  EXPECT_NEAR(rect->AnchorMin().x, c.min.x, 1e-5f);
  EXPECT_NEAR(rect->AnchorMin().y, c.min.y, 1e-5f);
  EXPECT_NEAR(rect->AnchorMax().x, c.max.x, 1e-5f);
  EXPECT_NEAR(rect->AnchorMax().y, c.max.y, 1e-5f);

  // Once only.
  engine::Screen::SetSafeArea({100, 100, 200, 200});
  // Were the area read again in these frames, min.x of the first case would move from 0 to 100 /
  // 720 = 0.139. The anchors must stay as they were set on wake.
  Frames(2);
  EXPECT_NEAR(rect->AnchorMin().x, c.min.x, 1e-5f);
  EXPECT_NEAR(rect->AnchorMax().y, c.max.y, 1e-5f);
}

// Heights count from the bottom. With a safe area from 66 and 2244 high on a 2400 screen, the
// lower anchor is 66 / 2400 = 0.0275 and the upper one (66 + 2244) / 2400 = 0.9625, which leaves
// 90 pixels free at the top.
INSTANTIATE_TEST_SUITE_P(
    Adapt, AdaptSafeArea,
    ::testing::Values(
        SafeAreaCase{"WholeScreen", {720, 1280}, {}, {0, 0}, {1, 1}},
        SafeAreaCase{"NotchAndHomeBar1080x2400", {1080, 2400}, {0, 66, 1080, 2244}, {0, 66.0f / 2400}, {1, 2310.0f / 2400}},
        SafeAreaCase{"TopNotch1080x2340", {1080, 2340}, {0, 0, 1080, 2250}, {0, 0}, {1, 2250.0f / 2340}},
        SafeAreaCase{"LandscapeSides2400x1080", {2400, 1080}, {132, 0, 2136, 1080}, {132.0f / 2400, 0}, {2268.0f / 2400, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- 5. SpriteAdapter -------------------------------------------------------------------------

struct SpriteCase {
  const char* name;
  engine::Vec2i screen;  // the camera keeps orthographic size 6.4
  engine::Vec2 spriteSize;
  EFillModel model;
  float scale;  // the local scale factor it ends with
};
// The case as ctest and the failure messages name it.
void PrintTo(const SpriteCase& c, std::ostream* os) { *os << c.name; }

class AdaptSprites : public AdaptTest, public ::testing::WithParamInterface<SpriteCase> {};

TEST_P(AdaptSprites, MembersAreScaledToTheView) {
  const SpriteCase& c = GetParam();
  StartEngine(c.screen);
  engine::SceneObject* background = engine::SceneObject::Create("Background");
  auto* sprite = background->AddComponent<engine::SpriteRenderer>();
  sprite->SetSize(c.spriteSize);
  // Created inactive, so that the camera size and the member list can be filled in first. On an
  // active object the adapter would wake inside AddComponent with an empty list.
  engine::SceneObject* cameraObject = engine::SceneObject::Create("Main Camera", nullptr, false);
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->orthographicSize = 6.4f;
  auto* adapter = cameraObject->AddComponent<NimboFramework::SpriteAdapter>();
  adapter->Members = {{sprite, c.model}};
  cameraObject->SetActive(true);  // wakes now

  // The test does not set Viewport, so the adapter must have found the camera on its own object.
  EXPECT_EQ(adapter->Viewport, camera);
  EXPECT_FLOAT_EQ(adapter->ScreenRatio, camera->Aspect());
  // One factor goes to all three axes, which keeps the sprite's proportions. On the 4:3 view, Full
  // takes the larger of 17.07 / 7.2 = 2.37 and 12.8 / 12.8 = 1, so the sprite becomes about 30.3
  // high in a view of 12.8; ShowAll takes the smaller, 1.
  EXPECT_NEAR(background->LocalScale().x, c.scale, 1e-3f);
  EXPECT_NEAR(background->LocalScale().y, c.scale, 1e-3f);
  EXPECT_NEAR(background->LocalScale().z, c.scale, 1e-3f);
}

// A 9:16 view is 7.2 x 12.8 units; a 4:3 landscape view 17.07 x 12.8.
INSTANTIATE_TEST_SUITE_P(
    Adapt, AdaptSprites,
    ::testing::Values(SpriteCase{"SquareShowAllFitsTheWidth", {720, 1280}, {1, 1}, EFillModel::ShowAll, 7.2f},
                      SpriteCase{"SquareFullFitsTheHeight", {720, 1280}, {1, 1}, EFillModel::Full, 12.8f},
                      SpriteCase{"WithHeight", {720, 1280}, {2, 1}, EFillModel::WithHeight, 12.8f},
                      SpriteCase{"WithWidth", {720, 1280}, {1, 2}, EFillModel::WithWidth, 7.2f},
                      // The edge case: Full on a view wider than the sprite fits the width and
                      // overflows at top and bottom.
                      SpriteCase{"FullOnAWideViewOverflowsTopAndBottom", {1440, 1080}, {7.2f, 12.8f},
                                 EFillModel::Full, 12.8f * 1440 / 1080 / 7.2f},
                      SpriteCase{"ShowAllOnAWideViewFitsTheHeight", {1440, 1080}, {7.2f, 12.8f},
                                 EFillModel::ShowAll, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdaptTest, SpriteFittingUsesTheWorldSizeAndTheTexturesShape) {
  StartEngine({720, 1280});
  engine::SceneObject* parent = engine::SceneObject::Create("Scaled");
  // The child inherits this factor of 2, so its sprite is 2 units high in the world before
  // fitting. Ignoring the parent would give a local scale of 12.8 and a sprite twice as high as
  // the view.
  parent->SetLocalScale({2, 2, 1});
  engine::SceneObject* inherits = engine::SceneObject::Create("Inherits", parent);
  auto* scaled = inherits->AddComponent<engine::SpriteRenderer>();
  engine::SceneObject* textured = engine::SceneObject::Create("Textured");
  auto* picture = textured->AddComponent<engine::SpriteRenderer>();
  picture->SetTexture({7, 400, 100});  // 4:1, drawn 1 x 1
  engine::SceneObject* cameraObject = engine::SceneObject::Create("Main Camera", nullptr, false);
  cameraObject->AddComponent<engine::Camera>()->orthographicSize = 6.4f;
  auto* adapter = cameraObject->AddComponent<NimboFramework::SpriteAdapter>();
  // The last member has no sprite. It must be passed over without stopping the adapter or spoiling
  // the fit of the other two.
  adapter->Members = {{scaled, EFillModel::WithHeight}, {picture, EFillModel::ShowAll}, {nullptr, EFillModel::Full}};
  cameraObject->SetActive(true);
  // World height 2 -> 12.8: local scale 6.4.
  EXPECT_NEAR(inherits->LocalScale().y, 6.4f, 1e-3f);
  // Fitting changes the scale alone; the object must not move.
  EXPECT_NEAR(inherits->Position().y, 0, 1e-6f);
  // The texture is wider than the view: ShowAll fits the width.
  EXPECT_NEAR(textured->LocalScale().x, 7.2f, 1e-3f);
  // Takes the texture off again before TearDown shuts the engine down.
  picture->SetTexture({});
}

// ---- 6. CanvasExtensions ----------------------------------------------------------------------

TEST_F(AdaptTest, ThePointerIsOverTheInterfaceOnlyOnARaycastTarget) {
  StartEngine({720, 1280});
  engine::SceneObject* canvas = engine::SceneObject::Create("Canvas");
  canvas->AddComponent<engine::Canvas>();
  engine::SceneObject* button = engine::SceneObject::Create("Button", canvas);
  engine::RectTransform::Of(button)->SetSizeDelta({200, 100});  // centred: x 260..460, y 590..690
  button->AddComponent<engine::Image>();
  engine::SceneObject* label = engine::SceneObject::Create("Label", canvas);
  // Puts the label's centre at (360, 640 + 400), the point of the last case. An image is hit
  // there, but it is no raycast target, so the answer must be false.
  engine::RectTransform::Of(label)->SetAnchoredPosition({0, 400});
  label->AddComponent<engine::Image>()->SetRaycastTarget(false);

  struct Case {
    engine::Vec2 at;
    bool over;
  } cases[] = {{{360, 640}, true}, {{265, 595}, true}, {{100, 100}, false}, {{360, 1040}, false}};
  for (const Case& c : cases) {
    // Down and Up are pushed as a pair, so no pointer is still held when the next case starts. The
    // answer is asked for after the frame that follows, when the pointer is already released.
    engine::Input::Instance().PushPointer(engine::PointerPhase::Down, c.at);
    engine::Input::Instance().PushPointer(engine::PointerPhase::Up, c.at);
    Frames(1);
    EXPECT_EQ(NimboFramework::CanvasExtensions::IsPointerOverUIObject(), c.over) << c.at.x << "," << c.at.y;
  }
}

}  // namespace
