// The interface toolkit: rectangles, canvas scaling and mapping, drawing order, hit testing and
// the routing of presses to controls and world colliders.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/json/Json.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneGraph.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/BoxCollider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CircleCollider2D.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace engine;

namespace {

// Drives the interface toolkit through its public calls and compares screen rectangles, draw
// calls, hit objects and callback counts with numbers worked out by hand. The base fixture
// supplies the shared steps: build a canvas, hang boxes off it, feed pointer events and run one
// frame of input and dispatch; derived fixtures add a button, a scroll list or a world camera.
// Screen, clock, input, event system and scene are process-wide singletons, so they are put back
// around every test. Screen coordinates run upwards from the bottom-left corner, and on the 720 x
// 1280 screen a box with zero offset is centred at (360, 640).
constexpr float kEps = 1e-3f;

// Checks each field on its own with non-fatal expectations, so one wrong edge does not hide the
// other three. The tolerance is absolute, in whatever units the rectangles use.
void ExpectRectNear(Rect a, Rect b, float eps = kEps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.w, b.w, eps);
  EXPECT_NEAR(a.h, b.h, eps);
}

// Counts world presses.
struct PressProbe : Component {
  int presses = 0;
  void OnMouseDown() override { ++presses; }
};

// A world renderer that only carries a sorting order.
struct OrderOnly : Renderer {
  // Empty because the world tests look only at which collider wins; the sorting order itself is
  // kept by the base class.
  void Draw(DrawContext&) override {}
};

// Records what a canvas draws.
class RecordingDevice : public RenderDevice {
 public:
  // One entry per fill, texture or clip call, in call order, so a test can check what was drawn
  // between setting a clip and lifting it.
  struct Call {
    std::string kind;  // "fill", "texture", "clip", "unclip"
    // The destination for a fill or texture, the clip area for "clip", and a default rectangle for
    // "unclip".
    Rect rect;
    Color color;
  };
  std::vector<Call> calls;
  DeviceKind Kind() const override { return DeviceKind::Null; }
  // Follows Screen, so a test that resizes the screen gets the same size from the device as from
  // the layout.
  Vec2i Size() const override { return Screen::Size(); }
  bool PollEvents(Input&, double) override { return true; }
  void BeginFrame(Color) override {}
  void EndFrame() override {}
  // Gives each texture a fresh id, counted up from 1, with the size that was asked for; the pixels
  // are dropped.
  Texture CreateTexture(const uint8_t*, int w, int h) override { return {next_++, w, h}; }
  void DestroyTexture(TextureId) override {}
  // Keeps only the destination and the tint, so the texture id and the source rectangle cannot be
  // checked from the log.
  void DrawTexture(TextureId, Rect, Rect dst, float, Color tint, bool) override { calls.push_back({"texture", dst, tint}); }
  void FillRect(Rect dst, Color color) override { calls.push_back({"fill", dst, color}); }
  // A null pointer lifts the clip and is logged as a kind of its own. Otherwise the rectangle is
  // copied, so the log does not depend on how long the caller's one lives.
  void SetClipRect(const Rect* clip) override {
    if (clip) calls.push_back({"clip", *clip, {}});
    else calls.push_back({"unclip", {}, {}});
  }
  bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
  int DrawCallsLastFrame() const override { return 0; }
  // Returns copies in drawing order, the backmost first, so a result stays valid after the log is
  // cleared.
  std::vector<Call> Fills() const {
    std::vector<Call> out;
    for (auto& c : calls)
      if (c.kind == "fill") out.push_back(c);
    return out;
  }

 private:
  TextureId next_ = 1;
};

class UiTest : public ::testing::Test {
 protected:
  // The singletons outlive a single test, so whatever an earlier one changed is put back before
  // anything is built.
  void SetUp() override {
    Screen::SetSize({720, 1280});
    Time::Reset();
    Input::Instance().Reset();
    EventSystem::Instance().Reset();
    EventSystem::Instance().worldPressUnderUI = false;
  }
  // Also resets the scene, which SetUp does not do. Tests may therefore leave their objects
  // standing: they are gone before the next test looks for hits or visible buttons.
  void TearDown() override {
    SceneGraph::Instance().Reset();
    Input::Instance().Reset();
    EventSystem::Instance().Reset();
    Screen::SetSize({720, 1280});
  }

  // Makes a root object with no scaler, so one canvas unit equals one pixel unless the test adds a
  // CanvasScaler.
  static Canvas* MakeCanvas(const std::string& name, int order = 0) {
    auto* o = SceneObject::Create(name);
    auto* c = o->AddComponent<Canvas>();
    c->SetSortingOrder(order);
    return c;
  }
  // A child element pinned at the parent's centre: `centre` offset, `size`, with a colour image.
  static Image* Box(const std::string& name, SceneObject* parent, Vec2 centre, Vec2 size) {
    auto* o = SceneObject::Create(name, parent);
    // Anchors and pivot stay at their defaults, the centre, which is why the offset set below runs
    // from the parent's centre to the box's centre.
    auto* rt = RectTransform::Of(o);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(centre);
    // With no texture set, the image is drawn as a solid fill, and it takes part in hit tests
    // until its raycast target is switched off.
    return o->AddComponent<Image>();
  }
  static RectTransform* Rt(SceneObject* o) { return RectTransform::Of(o); }
  // One step of input and dispatch without the engine loop: input queued before the call is taken
  // up first, then the event system acts on it. The clock, component updates and the removal of
  // destroyed objects are not run here, so tests that need them call them directly.
  static void Frame() {
    Input::Instance().BeginFrame();
    EventSystem::Instance().ProcessFrame();
  }
  // One frame is enough for both the press and the release, so the click has been counted by the
  // time this returns.
  static void Tap(Vec2 p) {
    EventSystem::Instance().ClickAt(p);
    Frame();
  }
  // Gives every pointer event a frame of its own, so a test can look at the state between press,
  // move and release.
  static void Push(PointerPhase phase, Vec2 p) {
    Input::Instance().PushPointer(phase, p);
    Frame();
  }
  // Parent-space rectangle of a child, relative to the parent rectangle's bottom-left corner.
  static Rect InParent(RectTransform* child) {
    child->Refresh();
    auto* parent = child->Object()->Parent()->GetComponent<RectTransform>();
    Rect pr = parent->GetRect();
    Rect r = child->GetRect();
    Vec3 lp = child->Object()->LocalPosition();
    // GetRect is relative to the object's own pivot, and the local position is relative to the
    // parent's pivot. Their sum is the child's corner seen from the parent's pivot, and
    // subtracting the parent's corner moves the origin to its bottom-left. A centred 100 x 50
    // child in a 400 x 300 parent gives x = 0 - 50 + 200 = 150 and y = 0 - 25 + 150 = 125.
    return {lp.x + r.x - pr.x, lp.y + r.y - pr.y, r.w, r.h};
  }
};

// ---- rectangles -----------------------------------------------------------------------------

struct RectCase {
  const char* name;
  // sizeDelta is added to the span between the anchors: it is the whole size when both anchors
  // meet, and acts as a margin when they stretch. anchored is the pivot's offset from its
  // reference point between the anchors.
  Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
  Rect expected;  // in a 400 x 300 parent, from its bottom-left corner
};

// Each axis has size = parent size x (anchorMax - anchorMin) + sizeDelta, and the corner is the
// reference point plus the offset minus pivot x size. In "middle quarter stretch" the width is 400
// x 0.5 + 10 = 210 and x is 200 - 105 = 95. In "left column" the height is 300 - 100 = 200 and y
// is 150 - 100 = 50.
TEST_F(UiTest, RectFollowsAnchorsPivotAndAnchoredPosition) {
  const RectCase cases[] = {
      {"centre point", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {150, 125, 100, 50}},
      {"centre point, moved", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {30, -40}, {100, 50}, {180, 85, 100, 50}},
      {"bottom-left pinned", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
      {"top-right pinned", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {290, 230, 100, 50}},
      {"top-right anchor, centre pivot", {1, 1}, {1, 1}, {.5f, .5f}, {0, 0}, {100, 50}, {350, 275, 100, 50}},
      {"full stretch with margins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}, {10, 20, 380, 260}},
      {"full stretch, corner pivot, moved", {0, 0}, {1, 1}, {0, 0}, {5, 5}, {0, 0}, {5, 5, 400, 300}},
      {"top bar", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 80}, {0, 220, 400, 80}},
      {"middle quarter stretch", {.25f, .25f}, {.75f, .75f}, {.5f, .5f}, {0, 0}, {10, 10}, {95, 70, 210, 160}},
      {"left column", {0, 0}, {0, 1}, {0, .5f}, {20, 0}, {60, -100}, {20, 50, 60, 200}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* parent = SceneObject::Create("Parent");
    Rt(parent)->SetSizeDelta({400, 300});
    auto* rt = Rt(SceneObject::Create("Child", parent));
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetSizeDelta(c.sizeDelta);
    rt->SetAnchoredPosition(c.anchored);
    ExpectRectNear(InParent(rt), c.expected);
    // The offset must read back as it was set after the layout in InParent, whatever the anchors
    // and pivot.
    EXPECT_NEAR(rt->AnchoredPosition().x, c.anchored.x, kEps);
    EXPECT_NEAR(rt->AnchoredPosition().y, c.anchored.y, kEps);
    SceneObject::DestroyImmediate(parent);
  }
}

TEST_F(UiTest, ParentResizeKeepsAnchoredPositionAndMovesTheChild) {
  auto* parent = SceneObject::Create("Parent");
  Rt(parent)->SetSizeDelta({400, 300});
  auto* badge = Rt(SceneObject::Create("Badge", parent));
  badge->SetAnchors({1, 1}, {1, 1});
  badge->SetPivot({1, 1});
  badge->SetSizeDelta({40, 40});
  badge->SetAnchoredPosition({-5, -5});
  auto* fill = Rt(SceneObject::Create("Fill", parent));
  fill->SetAnchors({0, 0}, {1, 1});
  fill->SetSizeDelta({-10, -10});

  Rt(parent)->SetSizeDelta({600, 500});
  // The badge keeps its top-right corner 5 units inside the parent's: 600 - 5 - 40 = 555 and 500 -
  // 5 - 40 = 455. The fill keeps a total margin of 10 on each axis, so it grows to 590 x 490.
  ExpectRectNear(InParent(badge), {555, 455, 40, 40});
  ExpectRectNear(InParent(fill), {5, 5, 590, 490});
  EXPECT_EQ(badge->AnchoredPosition(), (Vec2{-5, -5}));

  // The parent's pivot moving keeps the children on the parent's rectangle too.
  Rt(parent)->SetPivot({0, 0});
  // InParent measures from the parent's corner, so the numbers stay the same only if the child's
  // local position is shifted to make up for the new pivot.
  ExpectRectNear(InParent(badge), {555, 455, 40, 40});
}

TEST_F(UiTest, MovingTheObjectMovesTheAnchoredPosition) {
  auto* parent = SceneObject::Create("Parent");
  Rt(parent)->SetSizeDelta({400, 300});
  auto* child = SceneObject::Create("Child", parent);
  auto* rt = Rt(child);
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetAnchoredPosition({10, 10});
  // The bottom-left anchor lies at (-200, -150) from the parent's centre pivot, and adding the
  // offset (10, 10) gives this position.
  EXPECT_EQ(child->LocalPosition(), (Vec3{-190, -140, 0}));  // pivot relative to the parent's pivot
  // The link works in both directions: a write to the transform shows up in the anchored position,
  // here y 10 + 50 = 60, and z is carried along.
  child->SetLocalPosition(child->LocalPosition() + Vec3{0, 50, 3});  // as a position tween would
  EXPECT_EQ(rt->AnchoredPosition(), (Vec2{10, 60}));
  EXPECT_EQ(rt->AnchoredPosition3D().z, 3);
}

// The offset is the fixed quantity and the rectangle moves around it. With the pivot at the
// corner, an offset of 0 puts the corner on the parent's centre (200, 150); with the anchors at
// the bottom-left as well, it puts the corner at (0, 0).
TEST_F(UiTest, PivotAndAnchorChangesKeepAnchoredPosition) {
  auto* parent = SceneObject::Create("Parent");
  Rt(parent)->SetSizeDelta({400, 300});
  auto* rt = Rt(SceneObject::Create("Child", parent));
  rt->SetSizeDelta({100, 100});
  rt->SetAnchoredPosition({0, 0});
  rt->SetPivot({0, 0});  // the rectangle now starts at the anchor point
  ExpectRectNear(InParent(rt), {200, 150, 100, 100});
  rt->SetAnchors({0, 0}, {0, 0});
  ExpectRectNear(InParent(rt), {0, 0, 100, 100});
}

TEST_F(UiTest, SizeWithCurrentAnchorsAndInsetFromEdge) {
  auto* parent = SceneObject::Create("Parent");
  Rt(parent)->SetSizeDelta({400, 300});
  auto* rt = Rt(SceneObject::Create("Child", parent));
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetSizeDelta({0, 0});
  // The wanted size is stored as a delta against the anchors' span: 300 - 400 = -100. The vertical
  // delta is left alone.
  rt->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 300);
  EXPECT_NEAR(rt->SizeDelta().x, -100, kEps);
  EXPECT_NEAR(rt->Size().x, 300, kEps);
  EXPECT_NEAR(rt->Size().y, 300, kEps);
  // Each inset call settles one axis only, so it takes two to place the rectangle: y = 300 - 20 -
  // 50 = 230 and x = 400 - 10 - 80 = 310.
  rt->SetInsetAndSizeFromParentEdge(RectEdge::Top, 20, 50);
  rt->SetInsetAndSizeFromParentEdge(RectEdge::Right, 10, 80);
  ExpectRectNear(InParent(rt), {310, 230, 80, 50});
}

// ---- scaling and mapping ----------------------------------------------------------------------

struct ScalerCase {
  Vec2i screen;
  // Expected factors against a 720 x 1280 reference. byWidth and byHeight are the two plain
  // ratios, expand is the smaller of them, and half is their geometric mean.
  float expand, byWidth, byHeight, half;
};

// Matching halfway blends the ratios by their logarithms and not linearly. On 1080 x 2400 it gives
// sqrt(1.5 x 1.875), about 1.677, where a plain average would be 1.6875; the tolerance is tight
// enough to tell them apart.
TEST_F(UiTest, ScalerFactorsOnCommonScreens) {
  const ScalerCase cases[] = {
      {{720, 1280}, 1.f, 1.f, 1.f, 1.f},
      {{1080, 1920}, 1.5f, 1.5f, 1.5f, 1.5f},
      {{1080, 2400}, 1.5f, 1.5f, 1.875f, std::sqrt(1.5f * 1.875f)},
      {{1440, 1080}, 0.84375f, 2.f, 0.84375f, std::sqrt(2.f * 0.84375f)},
      {{1080, 2340}, 1.5f, 1.5f, 1.828125f, std::sqrt(1.5f * 1.828125f)},
  };
  auto* c = MakeCanvas("Canvas");
  auto* scaler = c->Object()->AddComponent<CanvasScaler>();
  scaler->SetUiScaleMode(CanvasScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({720, 1280});
  for (const auto& k : cases) {
    SCOPED_TRACE(std::to_string(k.screen.x) + "x" + std::to_string(k.screen.y));
    // One canvas and scaler serve all cases with no layout call between them, so this also checks
    // that a new screen size or match mode counts from the next read.
    Screen::SetSize(k.screen);
    scaler->SetScreenMatchMode(ScreenMatchMode::Expand);
    EXPECT_NEAR(c->ScaleFactor(), k.expand, kEps);
    // The canvas size is in canvas units, pixels divided by the scale. On 1440 x 1080 that is 1440
    // / 0.84375, about 1706.7, by 1280, so neither side falls below the reference resolution.
    EXPECT_NEAR(c->Size().x, k.screen.x / k.expand, 0.01f);
    EXPECT_NEAR(c->Size().y, k.screen.y / k.expand, 0.01f);
    scaler->SetScreenMatchMode(ScreenMatchMode::MatchWidthOrHeight);
    scaler->SetMatchWidthOrHeight(0);
    EXPECT_NEAR(c->ScaleFactor(), k.byWidth, kEps);
    scaler->SetMatchWidthOrHeight(1);
    EXPECT_NEAR(c->ScaleFactor(), k.byHeight, kEps);
    scaler->SetMatchWidthOrHeight(0.5f);
    EXPECT_NEAR(c->ScaleFactor(), k.half, kEps);
  }
  // The reference resolution and match settings are still set, but must no longer count.
  scaler->SetUiScaleMode(CanvasScaleMode::ConstantPixelSize);
  EXPECT_EQ(c->ScaleFactor(), 1.f);
}

TEST_F(UiTest, OverlayAndCameraCanvasesMapElementsToTheSameScreenRect) {
  Screen::SetSize({1080, 1920});
  // An orthographic camera looking at (1, 2) from z -10, 6.4 units to the top edge.
  auto* camObj = SceneObject::Create("UiCamera");
  camObj->SetLocalPosition({1, 2, -10});
  auto* cam = camObj->AddComponent<Camera>();
  // Both passes expect the same numbers for the same element; only the way to the screen differs,
  // straight through the scale or by way of a plane in front of the camera.
  for (bool cameraMode : {false, true}) {
    SCOPED_TRACE(cameraMode ? "camera" : "overlay");
    auto* c = MakeCanvas("Canvas");
    auto* scaler = c->Object()->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaleMode::ScaleWithScreenSize);
    // The reference resolution is left at the scaler's default, and the numbers below need it to
    // give a scale of 1.5 on this screen.
    scaler->SetScreenMatchMode(ScreenMatchMode::Expand);
    if (cameraMode) {
      c->SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
      c->SetWorldCamera(cam);
      // Five units in front of a camera at z -10 puts the plane at z -5, which the corner check
      // below relies on.
      c->SetPlaneDistance(5);
    }
    // Pinned 20 units from the canvas's bottom-left corner, 100 x 40 units.
    auto* img = Box("Panel", c->Object(), {}, {100, 40});
    auto* rt = img->GetRectTransform();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition({20, 20});
    c->UpdateLayout();
    // At scale 1.5, the offset of 20 becomes 30 pixels and 100 x 40 units become 150 x 60.
    ExpectRectNear(rt->ScreenRect(), {30, 30, 150, 60}, 0.01f);
    Vec2 local;
    // The point is the middle of the panel. Local coordinates start at the pivot, here the corner,
    // and are in canvas units: (105 - 30) / 1.5 = 50 and (60 - 30) / 1.5 = 20.
    ASSERT_TRUE(rt->ScreenToLocal({105, 60}, local));
    EXPECT_NEAR(local.x, 50, 0.01f);
    EXPECT_NEAR(local.y, 20, 0.01f);
    if (cameraMode) {
      // On the camera's plane, in its world units: 150 px per 1920 / 12.8 px per unit = 1 unit.
      Vec3 corners[4];
      rt->GetWorldCorners(corners);
      EXPECT_NEAR(corners[2].x - corners[0].x, 1.0f, kEps);
      EXPECT_NEAR(corners[0].z, -5, kEps);
      EXPECT_EQ(c->TargetCamera(), cam);
      // Through a disabled camera the canvas is neither drawn nor hit.
      EXPECT_NE(EventSystem::Instance().RaycastUI({105, 60}), nullptr);
      cam->SetEnabled(false);
      EXPECT_FALSE(c->CanvasVisible());
      EXPECT_EQ(EventSystem::Instance().RaycastUI({105, 60}), nullptr);
      cam->SetEnabled(true);
    } else {
      EXPECT_EQ(c->TargetCamera(), nullptr);
    }
    // The overlay canvas has to go before the camera pass: it covers the same point, so it would
    // still be hit while the camera is disabled.
    SceneObject::DestroyImmediate(c->Object());
  }
}

TEST_F(UiTest, ScreenSizeChangeRelaysOutStretchedAndPinnedElements) {
  auto* c = MakeCanvas("Canvas");
  auto* bar = Rt(SceneObject::Create("TopBar", c->Object()));
  bar->SetAnchors({0, 1}, {1, 1});
  bar->SetPivot({.5f, 1});
  bar->SetSizeDelta({0, 100});
  c->UpdateLayout();
  ExpectRectNear(bar->ScreenRect(), {0, 1180, 720, 100});
  Screen::SetSize({1080, 1920});
  c->UpdateLayout();
  // Without a scaler the bar keeps its 100 pixels of height while its width stretches to the new
  // 1080; its lower edge is at 1920 - 100 = 1820.
  ExpectRectNear(bar->ScreenRect(), {0, 1820, 1080, 100});
}

// ---- drawing ----------------------------------------------------------------------------------

TEST_F(UiTest, DrawsActiveGraphicsInHierarchyOrderWithGroupAlphaAndClipping) {
  RecordingDevice device;
  auto* c = MakeCanvas("Canvas");
  auto* back = Box("Back", c->Object(), {}, {200, 200});
  back->SetColor({1, 0, 0, 1});
  auto* panel = Box("Panel", back->Object(), {}, {100, 100});
  panel->SetColor({0, 1, 0, 1});
  // The group's alpha multiplies into its own object and everything below it: the panel is drawn
  // at 1 x 0.5 and the inner box at 0.5 x 0.5 = 0.25.
  panel->Object()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  panel->Object()->AddComponent<RectMask>();
  auto* inner = Box("Inner", panel->Object(), {0, 0}, {300, 20});
  inner->SetColor({0, 0, 1, 0.5f});
  auto* hidden = Box("Hidden", c->Object(), {}, {10, 10});
  hidden->Object()->SetActive(false);
  auto* off = Box("Off", c->Object(), {}, {10, 10});
  off->SetEnabled(false);
  auto* top = Box("Top", c->Object(), {}, {10, 10});
  top->SetColor({1, 1, 0, 1});

  DrawContext ctx{device, nullptr};
  c->DrawCanvas(ctx);
  auto fills = device.Fills();
  // Four of the six boxes: the inactive object and the disabled image are left out. The check is
  // fatal because the lines below index into the list.
  ASSERT_EQ(fills.size(), 4u);
  EXPECT_EQ(fills[0].color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(fills[1].color, (Color{0, 1, 0, 0.5f}));
  EXPECT_EQ(fills[2].color, (Color{0, 0, 1, 0.25f}));
  EXPECT_EQ(fills[3].color, (Color{1, 1, 0, 1}));
  // The mask's rectangle clips the inner element and is lifted after it.
  bool clipped = false;
  for (size_t i = 0; i < device.calls.size(); ++i)
    if (device.calls[i].kind == "clip") {
      // The clip is the 100 x 100 panel around (360, 640), not the 300-wide box inside it.
      ExpectRectNear(device.calls[i].rect, {310, 590, 100, 100});
      EXPECT_EQ(device.calls[i + 1].color, (Color{0, 0, 1, 0.25f}));  // the inner element, clipped
      EXPECT_EQ(device.calls[i + 2].kind, "unclip");
      clipped = true;
    }
  // Without this, a log holding no clip at all would pass the loop above with nothing checked.
  EXPECT_TRUE(clipped);
}

TEST_F(UiTest, NestedCanvasWithOverrideSortingIsItsOwnLayer) {
  RecordingDevice device;
  auto* root = MakeCanvas("Canvas", 0);
  auto* a = Box("A", root->Object(), {}, {100, 100});
  // The canvas sits on A's own object, so A's image belongs to the nested canvas and not to the
  // root.
  auto* nested = a->Object()->AddComponent<Canvas>();
  EXPECT_FALSE(nested->CanvasVisible());  // part of its parent until it overrides the sorting
  nested->SetOverrideSorting(true);
  nested->SetSortingOrder(12);
  EXPECT_TRUE(nested->CanvasVisible());
  Box("B", root->Object(), {}, {100, 100});

  DrawContext ctx{device, nullptr};
  root->DrawCanvas(ctx);
  EXPECT_EQ(device.Fills().size(), 1u);  // B only; A is drawn by its own canvas
  EXPECT_EQ(EventSystem::Instance().RaycastUI({360, 640}), a->Object());  // order 12 above B
  // A and B cover the same square, so only the layer order decides; -1 puts the nested canvas
  // below the root's 0.
  nested->SetSortingOrder(-1);
  EXPECT_EQ(EventSystem::Instance().RaycastUI({360, 640})->Name(), "B");
}

// ---- hit testing -------------------------------------------------------------------------------

struct LayerCase {
  const char* name;
  int orderA, orderB;
  // True puts the canvas in camera mode. Its order then counts only against other camera canvases:
  // an overlay of order 0 still lies above a camera canvas of order 50.
  bool cameraA, cameraB;
  const char* topmost;
};

TEST_F(UiTest, TopmostElementByLayerThenSiblingOrder) {
  auto* camObj = SceneObject::Create("Main Camera");
  camObj->SetLocalPosition({0, 0, -10});
  auto* cam = camObj->AddComponent<Camera>();
  const LayerCase cases[] = {
      {"higher order wins", 1, 5, false, false, "B"},
      {"higher order wins, other way", 7, 5, false, false, "A"},
      {"equal order: created later is on top", 3, 3, false, false, "B"},
      {"overlay above camera canvas", 0, 50, false, true, "A"},
      {"camera canvases by order", 6, 2, true, true, "A"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // A is created before B in every case, which is what settles the equal orders in B's favour.
    Canvas* canvases[2] = {MakeCanvas("CanvasA", k.orderA), MakeCanvas("CanvasB", k.orderB)};
    bool camera[2] = {k.cameraA, k.cameraB};
    const char* names[2] = {"A", "B"};
    for (int i = 0; i < 2; ++i) {
      if (camera[i]) {
        canvases[i]->SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
        canvases[i]->SetWorldCamera(cam);
        canvases[i]->SetPlaneDistance(5);
      }
      Box(names[i], canvases[i]->Object(), {}, {200, 200});
    }
    SceneObject* hit = EventSystem::Instance().RaycastUI({360, 640});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->Name(), k.topmost);
    // Canvases left standing would compete for the same point in the next case.
    for (auto* c : canvases) SceneObject::DestroyImmediate(c->Object());
  }
}

TEST_F(UiTest, LastSiblingIsTopmostAndChildrenAboveParents) {
  auto* c = MakeCanvas("Canvas");
  auto* first = Box("First", c->Object(), {}, {200, 200});
  auto* second = Box("Second", c->Object(), {}, {200, 200});
  auto* child = Box("Child", first->Object(), {}, {50, 50});
  // A later sibling covers the whole subtree of an earlier one, so First's child is hidden along
  // with First.
  EXPECT_EQ(EventSystem::Instance().RaycastUI({360, 640}), second->Object());
  second->Object()->SetAsFirstSibling();
  EXPECT_EQ(EventSystem::Instance().RaycastUI({360, 640}), child->Object());
  // 80 pixels to the right is past the child's half width of 25 but within the 100 of First; 150
  // is outside all the boxes.
  EXPECT_EQ(EventSystem::Instance().RaycastUI({360 + 80, 640}), first->Object());  // outside the child
  EXPECT_EQ(EventSystem::Instance().RaycastUI({360 + 150, 640}), nullptr);
}

TEST_F(UiTest, PassThroughGroupsTargetsAndRaycastersAreSkipped) {
  auto* low = MakeCanvas("Low", 0);
  auto* under = Box("Under", low->Object(), {}, {400, 400});
  auto* high = MakeCanvas("High", 1);
  auto* cover = Box("Cover", high->Object(), {}, {400, 400});
  Box("CoverChild", cover->Object(), {}, {100, 100});
  const Vec2 p{360, 640};
  ASSERT_EQ(EventSystem::Instance().RaycastUI(p)->Name(), "CoverChild");

  auto* group = cover->Object()->AddComponent<CanvasGroup>();
  // The flag reaches down from the group, so the child stops blocking too and the hit falls to the
  // lower canvas.
  group->SetBlocksRaycasts(false);
  EXPECT_EQ(EventSystem::Instance().RaycastUI(p), under->Object());
  group->SetBlocksRaycasts(true);
  group->SetAlpha(0);  // invisible but still blocking
  EXPECT_EQ(EventSystem::Instance().RaycastUI(p)->Name(), "CoverChild");

  // The child goes first because a raycast target flag covers only its own image; an active child
  // would still take the hit.
  cover->Object()->FindChild("CoverChild")->SetActive(false);
  cover->SetRaycastTarget(false);
  EXPECT_EQ(EventSystem::Instance().RaycastUI(p), under->Object());
  cover->SetRaycastTarget(true);
  // A canvas with no raycaster is hit as usual, as the checks above show; one that is present but
  // disabled takes the canvas out of hit testing.
  high->Object()->AddComponent<GraphicRaycaster>()->SetEnabled(false);
  EXPECT_EQ(EventSystem::Instance().RaycastUI(p), under->Object());
  low->SetEnabled(false);
  EXPECT_EQ(EventSystem::Instance().RaycastUI(p), nullptr);
}

TEST_F(UiTest, MaskLimitsHitsOnItsChildren) {
  auto* c = MakeCanvas("Canvas");
  auto* viewport = Box("Viewport", c->Object(), {}, {100, 100});
  // Leaves the row as the only possible target, so both results below depend on the mask alone.
  viewport->SetRaycastTarget(false);
  viewport->Object()->AddComponent<RectMask>();
  // The row runs from x 160 to 560, but the mask lets through only 310 to 410, so a point at 510
  // is on the row and still misses.
  Box("Row", viewport->Object(), {0, 0}, {400, 20});
  EXPECT_EQ(EventSystem::Instance().RaycastUI({360 + 40, 640})->Name(), "Row");
  EXPECT_EQ(EventSystem::Instance().RaycastUI({360 + 150, 640}), nullptr);  // row outside the mask
}

TEST_F(UiTest, IsPointerOverUI) {
  auto* c = MakeCanvas("Canvas");
  auto* b = Box("Button", c->Object(), {0, -500}, {200, 100});
  auto& es = EventSystem::Instance();
  EXPECT_TRUE(es.IsPointerOverUI({360, 140}));
  EXPECT_FALSE(es.IsPointerOverUI({360, 640}));
  Push(PointerPhase::Down, {360, 140});
  // Without a point, the question is about the pointer itself, which is on the button after the
  // press and off it after the release at the centre.
  EXPECT_TRUE(es.IsPointerOverUI());
  Push(PointerPhase::Up, {360, 640});
  EXPECT_FALSE(es.IsPointerOverUI());
  b->Object()->SetActive(false);
  EXPECT_FALSE(es.IsPointerOverUI({360, 140}));
}

// ---- controls ---------------------------------------------------------------------------------

class UiControlTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas("Canvas");
    // Covers screen x 260 to 460 and y 590 to 690, around the `centre` point below.
    auto* img = Box("Button", canvas->Object(), {0, 0}, {200, 100});
    button = img->Object()->AddComponent<Button>();
    button->handlerName = "OnStartGameClick";
    // The callback holds the fixture; TearDown resets the scene, and the button with it, while the
    // fixture still exists.
    button->onClick.Add([this] { ++clicks; });
  }
  Canvas* canvas = nullptr;
  Button* button = nullptr;
  int clicks = 0;
  const Vec2 centre{360, 640};
};

TEST_F(UiControlTest, ButtonClicksOnUpOverItOnly) {
  Tap(centre);
  EXPECT_EQ(clicks, 1);
  // The click is split here into its halves: the press changes state and tint at once, but the
  // click waits for a release over the button. Letting go elsewhere cancels it and still restores
  // the tint.
  Push(PointerPhase::Down, centre);
  EXPECT_TRUE(button->IsPressed());
  EXPECT_EQ(button->TargetGraphic()->StateTint(), button->pressedColor);
  Push(PointerPhase::Up, {360, 900});  // released elsewhere
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->IsPressed());
  EXPECT_EQ(button->TargetGraphic()->StateTint(), Color::White());
  Tap({360, 900});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiControlTest, InactiveDisabledOrNonInteractableButtonGetsNoClick) {
  // A label on the button passes the press up to it.
  auto* label = Box("Label", button->Object(), {}, {100, 40});
  // The label is the topmost hit but has no button of its own, so the press climbs to its parent.
  // It stays in place for the taps below as well.
  Tap(centre);
  EXPECT_EQ(clicks, 1);
  (void)label;

  // Each step switches off one condition and restores it before the next, so every silent tap has
  // a single cause. The count of 1 checked further down covers all four of them.
  button->Object()->SetActive(false);
  Tap(centre);
  button->Object()->SetActive(true);
  button->SetEnabled(false);
  Tap(centre);
  button->SetEnabled(true);
  button->SetInteractable(false);
  Tap(centre);
  EXPECT_EQ(button->TargetGraphic()->StateTint(), button->disabledColor);
  button->SetInteractable(true);
  auto* group = canvas->Object()->AddComponent<CanvasGroup>();
  // The button's own flag is on again by now, so only the group on the canvas above it can be
  // holding back the click.
  group->SetInteractable(false);
  Tap(centre);
  EXPECT_EQ(button->TargetGraphic()->StateTint(), button->disabledColor);
  EXPECT_EQ(clicks, 1);
  group->SetInteractable(true);
  Tap(centre);
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiControlTest, PressedButtonDrawsScaledAboutItsPivotButHitsUnscaled) {
  RecordingDevice device;
  DrawContext ctx{device, nullptr};
  Push(PointerPhase::Down, centre);
  canvas->DrawCanvas(ctx);
  ASSERT_EQ(device.Fills().size(), 1u);
  ExpectRectNear(device.Fills()[0].rect, {265, 592.5f, 190, 95});  // 200 x 100 at 0.95 about (360, 640)
  EXPECT_EQ(device.Fills()[0].color, button->pressedColor);
  // An edge point outside the drawn button but inside its rectangle still counts as over it.
  Push(PointerPhase::Up, {458, 640});
  EXPECT_EQ(clicks, 1);
  device.calls.clear();
  canvas->DrawCanvas(ctx);
  // The full size is back right after the release, with no step of the clock needed.
  ExpectRectNear(device.Fills()[0].rect, {260, 590, 200, 100});
}

TEST_F(UiControlTest, FindVisibleButtonByHandlerName) {
  Json d = Json::object();
  button->Describe(d);
  EXPECT_EQ(d["handler"], "OnStartGameClick");
  EXPECT_EQ(d["interactable"], true);
  EXPECT_EQ(Button::FindVisible("OnStartGameClick"), button);
  EXPECT_EQ(Button::FindVisible("OnLoginClick"), nullptr);
  button->Object()->SetActive(false);
  EXPECT_EQ(Button::FindVisible("OnStartGameClick"), nullptr);
  button->Object()->SetActive(true);
  // A group at alpha 0 makes the button count as not visible here, although such a group still
  // blocks presses in hit tests.
  canvas->Object()->AddComponent<CanvasGroup>()->SetAlpha(0);
  EXPECT_EQ(Button::FindVisible("OnStartGameClick"), nullptr);
}

TEST_F(UiControlTest, ToggleFlipsOnClickUnlessNotInteractable) {
  auto* img = Box("Switch", canvas->Object(), {0, 300}, {100, 100});
  auto* toggle = img->Object()->AddComponent<Toggle>();
  auto* mark = Box("Check", img->Object(), {}, {50, 50});
  toggle->SetGraphic(mark);
  std::vector<bool> changes;
  toggle->onValueChanged.Add([&](bool on) { changes.push_back(on); });
  // The toggle starts off, and handing it the graphic must apply that state at once, not only at
  // the next change.
  EXPECT_FALSE(mark->Enabled());

  const Vec2 at{360, 940};
  Tap(at);
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_TRUE(mark->Enabled());
  toggle->SetInteractable(false);
  Tap(at);
  EXPECT_TRUE(toggle->IsOn());
  toggle->SetInteractable(true);
  // The mark is showing now and lies over the middle of the switch, so this press reaches the
  // toggle through its child.
  Tap(at);
  EXPECT_FALSE(toggle->IsOn());
  toggle->SetIsOnWithoutNotify(true);
  // Only the two accepted clicks are reported; the tap while not interactable and the silent set
  // leave no entry.
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
  EXPECT_EQ(clicks, 0);  // the button below was never reached
}

TEST_F(UiControlTest, SliderClampsAndFollowsTheDrag) {
  auto* track = Box("Track", canvas->Object(), {0, -300}, {400, 40});
  auto* slider = track->Object()->AddComponent<Slider>();
  auto* fill = Box("Fill", track->Object(), {}, {0, 0})->GetRectTransform();
  fill->SetAnchors({0, 0}, {1, 1});
  slider->SetFillRect(fill);
  std::vector<float> values;
  slider->onValueChanged.Add([&](float v) { values.push_back(v); });

  // Pairs of input and expected value: numbers outside 0 to 1 are clamped, and NaN ends up as 0.
  const float cases[][2] = {{0.25f, 0.25f}, {1.5f, 1.f}, {-0.2f, 0.f}, {std::numeric_limits<float>::quiet_NaN(), 0.f}};
  for (auto& k : cases) {
    slider->SetValue(k[0]);
    EXPECT_EQ(slider->Value(), k[1]);
    // The value is shown by moving the fill's right anchor, so 0.25 covers the left quarter of the
    // track.
    EXPECT_EQ(fill->AnchorMax().x, k[1]);
  }
  EXPECT_EQ(values, (std::vector<float>{0.25f, 1.f, 0.f}));  // NaN at 0 changes nothing

  // Track from x 160 to 560 on screen: the press sets the value, the drag follows and clamps.
  Push(PointerPhase::Down, {260, 340});
  // (260 - 160) / 400 = 0.25, and the move to 460 gives 300 / 400 = 0.75.
  EXPECT_NEAR(slider->Value(), 0.25f, kEps);
  Push(PointerPhase::Move, {460, 340});
  EXPECT_NEAR(slider->Value(), 0.75f, kEps);
  // The pointer has left the track, but the slider keeps hold of the drag that began on it.
  Push(PointerPhase::Move, {900, 340});
  EXPECT_EQ(slider->Value(), 1.f);
  Push(PointerPhase::Up, {900, 340});

  // A progress bar takes no input: the press goes to what is behind it.
  slider->SetInteractable(false);
  track->GetRectTransform()->SetSizeDelta({400, 400});  // now over the button
  Tap(centre);
  EXPECT_EQ(slider->Value(), 1.f);
  EXPECT_EQ(clicks, 1);
}

// ---- scroll lists -----------------------------------------------------------------------------

class UiScrollTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas("Canvas");
    auto* viewImg = Box("List", canvas->Object(), {}, {400, 300});  // screen 160..560 x 490..790
    scroll = viewImg->Object()->AddComponent<ScrollRect>();
    content = Rt(SceneObject::Create("Content", viewImg->Object()));
    // The content hangs from the viewport's top edge: its anchored y is 0 with the top showing and
    // grows as the list scrolls towards its end.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({.5f, 1});
    // The height starts at 0 because the layout group works it out from the rows.
    content->SetSizeDelta({0, 0});
    auto* layout = content->Object()->AddComponent<LayoutGroup>();
    layout->SetSpacing(0);
    scroll->SetContent(content);
  }
  // Lays out the canvas before returning, so sizes and positions can be read at once. Returns the
  // first button of this call, or null when n is 0. Names restart at Row0 on every call.
  Button* AddRows(int n) {
    Button* firstButton = nullptr;
    for (int i = 0; i < n; ++i) {
      auto* row = Box("Row" + std::to_string(i), content->Object(), {}, {400, 50});
      auto* b = row->Object()->AddComponent<Button>();
      b->onClick.Add([this] { ++rowClicks; });
      if (!firstButton) firstButton = b;
    }
    canvas->UpdateLayout();
    return firstButton;
  }
  // Moves in equal steps, one frame each, with the last one at `to`. The clock stands still
  // meanwhile, so tests that need a speed push their own events.
  void Drag(Vec2 from, Vec2 to, int steps = 4) {
    Push(PointerPhase::Down, from);
    for (int i = 1; i <= steps; ++i) Push(PointerPhase::Move, from + (to - from) * (float(i) / steps));
    Push(PointerPhase::Up, to);
  }
  Canvas* canvas = nullptr;
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  int rowClicks = 0;
};

TEST_F(UiScrollTest, LayoutStacksRowsAndGrowsTheContent) {
  AddRows(10);
  EXPECT_NEAR(content->Size().y, 500, kEps);
  // The first row touches the viewport's top at 790, so it starts at 790 - 50 = 740; three rows
  // further down is 740 - 150 = 590.
  ExpectRectNear(Rt(content->Object()->FindChild("Row0"))->ScreenRect(), {160, 740, 400, 50});
  ExpectRectNear(Rt(content->Object()->FindChild("Row3"))->ScreenRect(), {160, 590, 400, 50});
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, kEps);  // top shown
}

TEST_F(UiScrollTest, DragScrollsAndClampsAtBothEnds) {
  AddRows(10);  // 500 tall in a 300 tall viewport: 200 units of travel
  // The content follows the pointer one to one. 100 of the 200 units of travel leaves the
  // normalized position at 1 - 100 / 200 = 0.5.
  Drag({360, 600}, {360, 700});
  EXPECT_NEAR(content->AnchoredPosition().y, 100, kEps);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.5f, kEps);
  // 280 more would make 380, which is cut to the travel of 200.
  Drag({360, 500}, {360, 780});
  EXPECT_NEAR(content->AnchoredPosition().y, 200, kEps);  // bottom end
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, kEps);
  // The first drag already covers the whole way back; the second starts at the end and must not
  // pull past it.
  Drag({360, 780}, {360, 500});
  Drag({360, 780}, {360, 500});
  EXPECT_NEAR(content->AnchoredPosition().y, 0, kEps);  // top end
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, kEps);
  EXPECT_EQ(rowClicks, 0);  // a drag is no click on the row it started on
  scroll->SetVerticalNormalizedPosition(0.25f);
  // (1 - 0.25) x 200 = 150, because 1 stands for the top.
  EXPECT_NEAR(content->AnchoredPosition().y, 150, kEps);
}

TEST_F(UiScrollTest, ShortContentStaysAtTheTopAndRowsStillClick) {
  AddRows(2);
  // 100 units of rows in a viewport of 300 leave no travel, so the drag must not move the content.
  Drag({360, 700}, {360, 790});
  EXPECT_NEAR(content->AnchoredPosition().y, 0, kEps);
  Tap({360, 760});  // the first row
  // Exactly one: the drag started on the second row and must not count as a click either.
  EXPECT_EQ(rowClicks, 1);
}

TEST_F(UiScrollTest, InertiaGlidesAndStopsAtTheEnd) {
  AddRows(10);
  scroll->decelerationRate = 0.5f;
  Push(PointerPhase::Down, {360, 500});
  for (int i = 1; i <= 3; ++i) {
    // The clock has to advance before each move, or there would be no time to derive a speed from.
    // 15 units in 1/60 s is 900 a second; the check below asks only for more than 100.
    Time::Advance(1.0 / 60);
    Push(PointerPhase::Move, {360, 500.f + 15 * i});
  }
  Push(PointerPhase::Up, {360, 545});
  EXPECT_NEAR(content->AnchoredPosition().y, 45, kEps);
  EXPECT_GT(scroll->Velocity().y, 100);
  // Gives up after 600 steps, ten seconds of clock time, so a glide that never settles fails the
  // next check instead of hanging the run.
  for (int i = 0; i < 600 && scroll->WantsUpdate(); ++i) {
    Time::Advance(1.0 / 60);
    // The glide runs in the component updates, which Frame() does not call.
    SceneGraph::Instance().RunUpdates();
  }
  EXPECT_FALSE(scroll->WantsUpdate());
  EXPECT_NEAR(content->AnchoredPosition().y, 200, kEps);  // glided to the bottom end
  EXPECT_EQ(scroll->Velocity(), (Vec2{}));
}

TEST_F(UiScrollTest, RowsRebuiltInOneFrameStackFromTheTop) {
  AddRows(3);
  // Destroyed rows stay until the end of the frame; the new ones must not stack below them.
  for (SceneObject* row : content->Object()->Children()) SceneObject::Destroy(row);
  AddRows(2);
  // Only the two new rows count, 2 x 50, although five children are still attached.
  EXPECT_NEAR(content->Size().y, 100, kEps);
  // Index 3 is the first new row, behind the three waiting to be destroyed, and it takes the top
  // place.
  ExpectRectNear(Rt(content->Object()->Children()[3])->ScreenRect(), {160, 740, 400, 50});
  EXPECT_EQ(EventSystem::Instance().RaycastUI({360, 760}), content->Object()->Children()[3]);
  SceneGraph::Instance().FlushDestroyed();
  EXPECT_EQ(content->Object()->Children().size(), 2u);
}

TEST_F(UiScrollTest, HorizontalPagesUseNormalizedPositions) {
  // Five 400-wide pages side by side: 1600 units of travel; normalized 0 = first page shown.
  scroll->horizontal = true;
  scroll->vertical = false;
  // The content now hangs from the left edge at full height, so scrolling on makes its anchored x
  // negative.
  content->SetAnchors({0, 0}, {0, 1});
  content->SetPivot({0, .5f});
  auto* layout = content->Object()->GetComponent<LayoutGroup>();
  layout->SetDirection(LayoutDirection::Horizontal);
  for (int i = 0; i < 5; ++i) Box("Page" + std::to_string(i), content->Object(), {}, {400, 300});
  canvas->UpdateLayout();
  EXPECT_NEAR(content->Size().x, 2000, kEps);
  scroll->Clamp();
  EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0, kEps);
  // x is the value, limited to 0 to 1, times -1600; that is why 2 lands on the same place as 1.
  // The last case leaves the content at -800 for the drag below.
  const float cases[][2] = {{0.25f, -400}, {2.f, -1600}, {1.f, -1600}, {0.5f, -800}};
  for (auto& k : cases) {
    scroll->SetHorizontalNormalizedPosition(k[0]);
    EXPECT_NEAR(content->AnchoredPosition().x, k[1], 0.01f);
  }
  Drag({400, 640}, {100, 700});  // left by 300, the vertical part ignored
  // -800 - 300 = -1100.
  EXPECT_NEAR(content->AnchoredPosition().x, -1100, 0.01f);
  EXPECT_NEAR(content->AnchoredPosition().y, 0, kEps);
  // The fourth page begins 1200 into the content, so it shows 1200 - 1100 = 100 to the right of
  // the viewport's left edge.
  ExpectRectNear(Rt(content->Object()->FindChild("Page3"))->ScreenRect(), {160 + 100, 490, 400, 300}, 0.01f);
}

// ---- world presses ----------------------------------------------------------------------------

class UiWorldTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    auto* camObj = SceneObject::Create("Main Camera");
    // Puts the world origin at the centre of the screen, so a world point (x, y) appears at (360 +
    // 100x, 640 + 100y).
    camObj->SetLocalPosition({0, 0, -10});
    camera = camObj->AddComponent<Camera>();  // 100 px per unit on 720 x 1280
  }
  // The order is held by the renderer and not by the collider, so it has no effect when
  // withRenderer is false.
  PressProbe* Block(const std::string& name, Vec3 pos, int order = 0, bool withRenderer = true) {
    auto* o = SceneObject::Create(name);
    o->SetLocalPosition(pos);
    o->AddComponent<BoxCollider2D>(Vec2{1, 1});
    if (withRenderer) o->AddComponent<OrderOnly>()->SetSortingOrder(order);
    return o->AddComponent<PressProbe>();
  }
  Camera* camera = nullptr;
};

TEST_F(UiWorldTest, PressWithoutInterfaceHitReachesTheCollider) {
  auto* block = Block("Block", {1, 1, 0});  // screen 410..510 x 690..790
  Tap({460, 740});
  EXPECT_EQ(block->presses, 1);
  Tap({300, 740});
  EXPECT_EQ(block->presses, 1);

  // Interface over it takes the press ...
  auto* c = MakeCanvas("Canvas");
  Box("Mask", c->Object(), {}, {720, 1280});
  Tap({460, 740});
  EXPECT_EQ(block->presses, 1);
  EXPECT_TRUE(EventSystem::Instance().IsPointerOverUI());
  // ... unless world presses go under the interface (the block then asks IsPointerOverUI itself).
  EventSystem::Instance().worldPressUnderUI = true;
  Tap({460, 740});
  EXPECT_EQ(block->presses, 2);
}

TEST_F(UiWorldTest, TopmostColliderBySortingOrderThenCreation) {
  auto* low = Block("Low", {0, 0, 0}, 5);
  auto* high = Block("High", {0.3f, 0, 0}, 12);
  auto* same = Block("Same", {-0.3f, 0, 0}, 5);
  // All three blocks cover this point: each reaches 0.5 units to either side and the outer two are
  // shifted by only 0.3.
  Tap({360, 640});
  EXPECT_EQ(high->presses, 1);
  high->Object()->SetActive(false);
  Tap({360, 640});
  EXPECT_EQ(same->presses, 1);  // equal order: created last
  EXPECT_EQ(low->presses, 0);
}

TEST_F(UiWorldTest, CollidersFollowScaleRotationLayerAndShape) {
  auto* parent = SceneObject::Create("Board");
  parent->SetLocalScale({2, 2, 1});
  auto* scaled = SceneObject::Create("Scaled", parent);
  // Uses the default size, which must be 1 x 1 for the numbers below: doubled by the parent, it
  // has a half width of 1 unit, or 100 pixels.
  scaled->AddComponent<BoxCollider2D>();
  auto* sp = scaled->AddComponent<PressProbe>();
  EXPECT_EQ(EventSystem::Instance().RaycastWorld({360 + 90, 640}), scaled);  // 0.9 units < 1 half width
  EXPECT_EQ(EventSystem::Instance().RaycastWorld({360 + 110, 640}), nullptr);

  auto* round = SceneObject::Create("Round");
  // Appears on screen at (360 - 200, 640 + 300) = (160, 940).
  round->SetLocalPosition({-2, 3, 0});
  round->AddComponent<CircleCollider2D>(0.5f);
  EXPECT_EQ(EventSystem::Instance().RaycastWorld({160 + 30, 940 + 30}), round);  // 0.42 from centre
  EXPECT_EQ(EventSystem::Instance().RaycastWorld({160 + 40, 940 + 40}), nullptr);  // 0.57: corner of the box, outside the circle

  scaled->SetLayer(3);
  // Clears the bit of layer 3 only; what a camera does not draw cannot be hit through it.
  camera->cullingMask = ~(1 << 3);
  EXPECT_EQ(EventSystem::Instance().RaycastWorld({360, 640}), nullptr);
  // A second camera that draws layer 3 finds it.
  auto* overlay = SceneObject::Create("Overlay")->AddComponent<Camera>();
  overlay->depth = 10;
  overlay->cullingMask = 1 << 3;
  // A full tap and not just a raycast, so the press must also be delivered through the second
  // camera.
  Tap({360, 640});
  EXPECT_EQ(sp->presses, 1);
}

// ---- through the frame loop -------------------------------------------------------------------

TEST_F(UiTest, EngineFrameRoutesTapsAndDrawsCanvases) {
  std::string error;
  ASSERT_TRUE(Engine::Instance().Init(EngineOptions{.device = DeviceKind::Null, .manualClock = true}, error)) << error;
  // Ties the event system to the engine's frame, so RunFrame alone delivers the click below and
  // Frame() is not used here.
  EventSystem::Instance().Install();
  auto* c = MakeCanvas("Canvas");
  auto* img = Box("Start", c->Object(), {0, -400}, {300, 120});
  auto* b = img->Object()->AddComponent<Button>();
  b->handlerName = "OnStartGameClick";
  int clicks = 0;
  b->onClick.Add([&] { ++clicks; });
  Engine::Instance().RunFrame();
  EXPECT_GE(Engine::Instance().Device()->DrawCallsLastFrame(), 1);

  // Goes from the handler name to the button and on to a point on screen: the box sits 400 below
  // the centre, so y is 640 - 400 = 240.
  auto where = EventSystem::Instance().ScreenPointOf(Button::FindVisible("OnStartGameClick")->Object());
  ASSERT_TRUE(where.has_value());
  EXPECT_NEAR(where->x, 360, kEps);
  EXPECT_NEAR(where->y, 240, kEps);
  // Only queues the click; the callback runs in the frame that follows.
  EventSystem::Instance().ClickAt(*where);
  Engine::Instance().RunFrame();
  EXPECT_EQ(clicks, 1);
  // Undone in reverse order of the setup, so the event system is detached while the engine is
  // still running.
  EventSystem::Instance().Uninstall();
  Engine::Instance().Shutdown();
}

TEST_F(UiTest, TextShowsItsStringWithoutMarkup) {
  auto* c = MakeCanvas("Canvas");
  auto* o = SceneObject::Create("Target", c->Object());
  auto* t = o->AddComponent<Text>();
  t->SetText("目标 <size=48><color=#FFCC00>2000</color></size> 分");
  EXPECT_EQ(t->GetText(), "目标 <size=48><color=#FFCC00>2000</color></size> 分");
  // The tags are dropped only from the shown string; the one that was set reads back whole.
  EXPECT_EQ(t->ShownText(), "目标 2000 分");
  // The test never asks for a rectangle, so the object must have got one without help.
  EXPECT_NE(o->GetComponent<RectTransform>(), nullptr);
}

}  // namespace
