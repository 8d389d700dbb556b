// Interface utilities: Bezier points and flights, the page view's snapping, the toast (lifetime,
// stacking, the recorded texts), the frame-rate overlay, the skeletal auto-play components, the
// red-packet switch and the number suffixes.
//
// Sections
//   1. fixture: the engine on the manual clock with the null device, services installed
//   2. Bezier
//   3. PageView
//   4. GameTips
//   5. UIFps
//   6. skeletal auto-play
//   7. RedPackGUI
//   8. number suffixes
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <ostream>

#include "engine/app/Engine.h"
#include "engine/app/EngineServices.h"
#include "engine/bridge/NativeBridge.h"
#include "engine/core/Time.h"
#include "engine/effects/SkeletonAnimation.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/core/SingletonRegistry.h"
#include "framework/platform/PlatformDataHelper.h"
#include "framework/platform/PlatformManager.h"
#include "framework/ui/BezierMove.h"
#include "framework/ui/BezierUtils.h"
#include "framework/ui/GameTips.h"
#include "framework/ui/NumberSymbols.h"
#include "framework/ui/PageView.h"
#include "framework/ui/RedPackGUI.h"
#include "framework/ui/SkeletonAnimationAutoPlay.h"
#include "framework/ui/SkeletonGraphicAutoPlay.h"
#include "framework/ui/UIFps.h"

namespace {

using engine::Vec3;
using NimboFramework::BezierMove;
using NimboFramework::BezierUtils;
using NimboFramework::GameTips;

// ---- 1. fixture -------------------------------------------------------------------------------

class UiUtilTest : public ::testing::Test {
 protected:
  void SetUp() override { StartEngine(); }
  void TearDown() override {
    // The services go before the engine they were installed into, and the singletons are reset
    // once the engine is down, so the next test begins with new instances.
    engine::UninstallEngineServices();
    engine::Engine::Instance().Shutdown();
    NimboFramework::SingletonRegistry::ResetAllForTests();
    // Reading the recorded toast texts also empties the record, so a text popped in one test
    // cannot turn up in the next one's expectations.
    GameTips::RecentTexts();
    engine::EventSystem::Instance().Reset();
    engine::Input::Instance().Reset();
    engine::Time::Reset();
  }
  // A failed Init returns from this helper alone, before the services are installed. When SetUp
  // made the call, googletest then skips the test body.
  void StartEngine(double step = 1.0 / 60) {
    engine::Time::Reset();
    std::string error;
    ASSERT_TRUE(engine::Engine::Instance().Init(
        {.device = engine::DeviceKind::Null, .manualClock = true, .fixedStep = step}, error))
        << error;
    engine::InstallEngineServices();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::Instance().RunFrame();
  }
  // Turns seconds into whole frames, rounding up: 0.1 s is 6 frames. The 1e-9 keeps a product a
  // hair above a whole number from costing an extra frame. The 60 holds for the default step, so a
  // test that starts the engine at another rate has to count its frames itself.
  void Seconds(double s) { Frames(static_cast<int>(std::ceil(s * 60 - 1e-9))); }
};

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// ---- 2. Bezier --------------------------------------------------------------------------------

TEST(UiUtilBezier, QuadraticAndCubicPoints) {
  Vec3 start{1, 2, 3}, control{5, 8, -1}, control2{-4, 6, 2}, end{9, 0, 4};
  // The expected points are written out from the curve weights: 1/4, 1/2, 1/4 and 1/8, 3/8, 3/8,
  // 1/8 at t = 0.5, so the quadratic x is 0.25 + 2.5 + 2.25 = 5. Those weights are symmetric and
  // would not notice start and end being swapped; the uneven ones at t = 0.25 do.
  struct Case {
    float t;
    Vec3 quadratic, cubic;
  } cases[] = {
      {0, start, start},
      {1, end, end},
      {0.5f, start / 4 + control / 2 + end / 4, (start + control * 3 + control2 * 3 + end) / 8},
      {0.25f, start * (0.75f * 0.75f) + control * (2 * 0.25f * 0.75f) + end * (0.25f * 0.25f),
       start * (0.75f * 0.75f * 0.75f) + control * (3 * 0.25f * 0.75f * 0.75f) +
           control2 * (3 * 0.25f * 0.25f * 0.75f) + end * (0.25f * 0.25f * 0.25f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    ExpectNear(BezierUtils::Bezier2(start, control, end, c.t), c.quadratic);
    ExpectNear(BezierUtils::Bezier3(start, control, control2, end, c.t), c.cubic);
  }
}

TEST(UiUtilBezier, SamplesLeaveOutTheStartAndEndAtTheEnd) {
  Vec3 start{0, 0, 0}, control{2, 4, 0}, end{4, 0, 0};
  auto ten = BezierMove::SampleQuadratic(start, control, end, 10);
  ASSERT_EQ(ten.size(), 10u);
  // Sample k lies at t = (k + 1) / 10, so the first is at 0.1 and the tenth at 1, which is the end
  // point itself.
  for (int k = 0; k < 10; ++k) ExpectNear(ten[k], BezierUtils::Bezier2(start, control, end, 0.1f * (k + 1)));
  ExpectNear(ten.back(), end);

  // The count is a float and its fraction is cut off, not rounded: 3.9 gives three points and 0.99
  // none. A negative count gives an empty list as well.
  struct Case {
    float count;
    size_t points;
  } counts[] = {{3, 3}, {3.9f, 3}, {1, 1}, {0.99f, 0}, {0, 0}, {-2, 0}};
  for (const Case& c : counts) {
    EXPECT_EQ(BezierMove::SampleQuadratic(start, control, end, c.count).size(), c.points) << c.count;
    EXPECT_EQ(BezierMove::SampleCubic(start, control, control, end, c.count).size(), c.points) << c.count;
  }
  // With a single sample the step is the whole curve, so the one point is the end.
  auto one = BezierMove::SampleCubic(start, control, control, end, 1);
  ExpectNear(one[0], end);
}

TEST_F(UiUtilTest, AFlightFollowsTheCurveToItsEndAndReplacesTheRunningMove) {
  engine::SceneObject* particle = engine::SceneObject::Create("Particle");
  // This move would run for five seconds, far longer than the 80 frames watched after the flight
  // starts, so it would still be pulling the particle away if the flight had not replaced it.
  engine::DOMove(particle, {10, 10, 0}, 5);
  Frames(2);
  // The curve starts wherever the earlier move has brought the particle, so the control and end
  // points are laid out from the position read here.
  Vec3 from = particle->Position();
  Vec3 control{from.x + 2, from.y + 4, 0}, end{from.x + 4, from.y, 0};
  engine::TweenHandle flight = BezierUtils::DoBezier(particle, control, end, 1.0f, 10);
  ASSERT_TRUE(flight.IsActive());
  ASSERT_NE(particle->GetComponent<BezierMove>(), nullptr);
  EXPECT_FLOAT_EQ(particle->GetComponent<BezierMove>()->_pointCount, 10);
  bool completed = false;
  flight.OnComplete([&] { completed = true; });
  float highest = from.y;
  // Seventy frames are about 1.17 s, enough for the one-second flight to finish and report its
  // completion.
  for (int i = 0; i < 70; ++i) {
    Frames(1);
    highest = std::max(highest, particle->Position().y);
  }
  EXPECT_TRUE(completed);
  ExpectNear(particle->Position(), end, 1e-3f);
  // The control point is 4 above the two ends and weighs 2 x 0.5 x 0.5 at the middle, so the curve
  // rises by 2, half the control's height.
  EXPECT_NEAR(highest - from.y, 2.0f, 0.1f) << "the curve's top at t = 0.5";
  Frames(10);
  ExpectNear(particle->Position(), end, 1e-3f);  // the earlier move is gone, not waiting
  EXPECT_FALSE(engine::TweenManager::Instance().IsTweening(static_cast<const void*>(particle)));

  // A second flight reuses the component.
  BezierUtils::DoBezier(particle, from, from, 0.5f);
  // Counts by type over the whole component list, because GetComponent would hand back a match
  // even if a second flight had added another one.
  size_t moves = 0;
  for (auto& c : particle->Components()) moves += dynamic_cast<BezierMove*>(c.get()) != nullptr;
  EXPECT_EQ(moves, 1u);
  EXPECT_FLOAT_EQ(particle->GetComponent<BezierMove>()->_pointCount, 3) << "the default count";
}

TEST_F(UiUtilTest, AFlightWithoutPointsLeavesTheObjectWhereItIs) {
  engine::SceneObject* particle = engine::SceneObject::Create("Particle");
  particle->SetPosition({1, 1, 0});
  // A count of 0 samples to an empty list, so there is no point to fly to. The second that follows
  // is twice the flight's duration, long enough for a stray movement to show.
  BezierUtils::DoBezier(particle, {3, 3, 0}, {5, 1, 0}, 0.5f, 0);
  Seconds(1);
  ExpectNear(particle->Position(), {1, 1, 0});
  // A null object is accepted and answered with a handle that is not active.
  EXPECT_FALSE(BezierUtils::DoBezier(nullptr, {}, {}, 1).IsActive());
}

// ---- 3. PageView ------------------------------------------------------------------------------

// A 720-unit viewport over content 3000 wide holding five 600-unit pages, on a 720 x 1280 screen.
class UiUtilPageView : public UiUtilTest {
 protected:
  void SetUp() override {
    UiUtilTest::SetUp();
    engine::SceneObject* canvas = engine::SceneObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    // Created inactive, so the page view wakes at the SetActive at the end, when its scroll view,
    // content and five pages are already in place.
    engine::SceneObject* viewObject = engine::SceneObject::Create("Pages", canvas, false);
    engine::RectTransform::Of(viewObject)->SetSizeDelta({720, 400});
    scroll = viewObject->AddComponent<engine::ScrollRect>();
    scroll->horizontal = true;
    scroll->vertical = false;
    // Without inertia the scroll view does not glide on by itself after a release, which leaves
    // the movement seen in these tests to the page view's snapping.
    scroll->inertia = false;
    engine::SceneObject* contentObject = engine::SceneObject::Create("Content", viewObject);
    content = engine::RectTransform::Of(contentObject);
    // Anchors and pivot at the left edge make the anchored x the plain scroll offset: 0 shows the
    // start of the content, -1500 has moved it 1500 units to the left.
    content->SetAnchors({0, 0.5f}, {0, 0.5f});
    content->SetPivot({0, 0.5f});
    content->SetSizeDelta({3000, 400});
    scroll->SetContent(content);
    pageView = viewObject->AddComponent<NimboFramework::PageView>();
    for (int i = 0; i < 5; ++i) {
      engine::SceneObject* page = engine::SceneObject::Create("Page" + std::to_string(i), contentObject);
      auto* rect = engine::RectTransform::Of(page);
      rect->SetAnchors({0, 0.5f}, {0, 0.5f});
      rect->SetSizeDelta({600, 360});
      // Page 0 has its centre at 360, the middle of the 720-unit viewport when the content is at x
      // = 0. The others follow 600 apart.
      rect->SetAnchoredPosition({360 + 600.0f * i, 0});
      pageView->AddPage(rect);
    }
    viewObject->SetActive(true);
  }
  // A drag of `dx` pixels over `frames` frames, from the content at anchored x `contentX`.
  void Fling(float contentX, float dx, int frames) {
    // The drag events go straight to the page view's handlers, so the content stays at contentX
    // until the release. The distance dx and the frames run in between serve to give the velocity.
    content->SetAnchoredPosition({contentX, 0});
    engine::PointerEventData e;
    e.position = {360, 640};
    pageView->OnBeginDrag(e);
    Frames(frames);
    e.position.x += dx;
    pageView->OnEndDrag(e);
  }

  engine::ScrollRect* scroll = nullptr;
  engine::RectTransform* content = nullptr;
  NimboFramework::PageView* pageView = nullptr;
};

TEST_F(UiUtilPageView, WakesOnTheFirstPageWithItsScrollView) {
  EXPECT_EQ(pageView->currentPageIndex, 0);
  EXPECT_EQ(pageView->view, scroll);
  EXPECT_EQ(pageView->Content(), content);
  EXPECT_EQ(pageView->pages.size(), 5u);
  // The depth test further down builds on these two defaults: its divisor 680 is 600 plus this
  // spacing of 80, and its factor 220 is this depth.
  EXPECT_FLOAT_EQ(pageView->depth, 220);
  EXPECT_FLOAT_EQ(pageView->spacing, 80);
}

struct FlingCase {
  const char* name;
  float contentX, dx;
  int frames;  // the drag's length at 60 frames per second
  int page;
};
// The case as ctest and the failure messages name it.
void PrintTo(const FlingCase& c, std::ostream* os) { *os << c.name; }

class UiUtilFlings : public UiUtilPageView, public ::testing::WithParamInterface<FlingCase> {};

// Two cases traced: FastFlingLeft moves at 6000 px/s, which adds 1200, so 2700 / 3000 = 0.9 and
// 0.9 x 4 = 3.6 rounds to page 4. PastTheFirstPage comes out at -2, below the range, and stays at
// page 0.
TEST_P(UiUtilFlings, TheFlingPicksThePageAndTheViewSnapsToIt) {
  const FlingCase& c = GetParam();
  // A case with zero frames ends its drag in the frame it began. No time has passed to divide by
  // and the velocity counts as zero, so NoTimeIsNoFling stays at 750 / 3000 = 0.25, page 1,
  // despite its 900 pixels.
  Fling(c.contentX, c.dx, c.frames);
  EXPECT_EQ(pageView->currentPageIndex, c.page);
  // Five pages have four gaps between them, so page n sits at n / 4 of the normalized scroll
  // range. The target is set at the release; the view itself needs the time given below to reach
  // it.
  EXPECT_FLOAT_EQ(pageView->targetHorizontal, c.page / 4.0f);
  Seconds(2);
  EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), c.page / 4.0f, 1e-3f);
}

// target = (-contentX - velocity x 0.2) / 3000, page = round-half-even(target x 4).
INSTANTIATE_TEST_SUITE_P(
    UiUtil, UiUtilFlings,
    ::testing::Values(FlingCase{"Released", -1500, 0, 30, 2},
                      // 600 px in 0.5 s: 1200 px/s, 240 back: (1500 - 240) / 3000 = 0.42 -> 1.68.
                      FlingCase{"SlowFlingRight", -1500, 600, 30, 2},
                      // 1500 px in 0.25 s: 6000 px/s, 1200 back: 0.1 -> 0.4.
                      FlingCase{"FastFlingRight", -1500, 1500, 15, 0},
                      FlingCase{"FastFlingLeft", -1500, -1500, 15, 4},
                      FlingCase{"PastTheFirstPage", 0, 3000, 6, 0},
                      FlingCase{"HalfGoesToEvenDown", -1875, 0, 10, 2},  // 0.625 x 4 = 2.5
                      FlingCase{"HalfGoesToEvenUp", -1125, 0, 10, 2},    // 0.375 x 4 = 1.5
                      FlingCase{"NoTimeIsNoFling", -750, 900, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiUtilPageView, PagesFurtherFromTheCentreSitFurtherBack) {
  // A still release at x = 0 makes page 0 the target and leaves the content where the page is
  // centred. The seconds after it let the depths settle.
  Fling(0, 0, 1);
  Seconds(3);
  std::vector<float> z;
  for (auto* page : pageView->pages) z.push_back(page->AnchoredPosition3D().z);
  // Page 0 is centred in the viewport; each next page is 600 further: 600 x 220 / 680 each.
  EXPECT_NEAR(z[0], 0, 0.5f);
  // One page away gives 600 x 220 / 680, about 194, and page 4 about 776.
  for (int i = 1; i < 5; ++i) EXPECT_NEAR(z[i], 600.0f * i * 220 / 680, 0.5f) << i;
}

TEST_F(UiUtilPageView, ItStopsAskingForFramesOnceEverythingHasArrived) {
  // 1500 / 3000 is 0.5, so the view comes to rest on page 2 at the normalized position 0.5.
  Fling(-1500, 0, 10);
  Seconds(3);
  EXPECT_FALSE(pageView->WantsUpdate()) << "a still page view lets the frame loop sleep";
  // The target is moved to the far end by hand, so a view that still snapped during the drag would
  // leave 0.5 within the second that follows.
  pageView->targetHorizontal = 1;
  // The event dies at the end of this statement, so the page view must not hold on to its address
  // for the rest of the drag.
  pageView->OnBeginDrag(*std::make_unique<engine::PointerEventData>());
  EXPECT_TRUE(pageView->WantsUpdate());
  Seconds(1);
  EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.5f, 1e-3f) << "no snapping while dragged";
}

TEST_F(UiUtilPageView, OnePageOrNoneAlwaysTargetsTheStart) {
  // With one page the count of gaps is zero, and with none it would be negative, so dividing by it
  // has to be avoided. The fling used would otherwise lead away from the start: 2700 px/s adds
  // 540, and 2040 / 3000 x 4 = 2.72 is page 3.
  pageView->pages.resize(1);
  Fling(-1500, -900, 20);
  EXPECT_EQ(pageView->currentPageIndex, 0);
  EXPECT_FLOAT_EQ(pageView->targetHorizontal, 0);
  pageView->pages.clear();
  Fling(-1500, -900, 20);
  EXPECT_EQ(pageView->currentPageIndex, 0);
  EXPECT_FLOAT_EQ(pageView->targetHorizontal, 0);
}

// ---- 4. GameTips ------------------------------------------------------------------------------

class GameTipsTest : public UiUtilTest {
 protected:
  // Finds a toast by its text among the canvas children and returns the opacity of its group.
  // Children already marked destroyed are passed over, as they can still be in the list. If two
  // toasts carry the same text, the first child found answers.
  static float AlphaOf(const std::string& text) {
    GameTips* tips = &GameTips::Instance();
    engine::SceneObject* canvas = tips->Object()->FindChild("TipsCanvas");
    for (engine::SceneObject* tip : canvas->Children())
      if (!tip->IsDestroyed() && tip->FindChild("Text")->GetComponent<engine::Text>()->GetText() == text)
        return tip->GetComponent<engine::CanvasGroup>()->Alpha();
    return -1;  // not on screen
  }
  // Same search as AlphaOf, giving the toast's height above the lowest place. Places start at 0
  // and go up in steps of kPlaceStep, so -1 cannot be mistaken for a settled one.
  static float PlaceOf(const std::string& text) {
    engine::SceneObject* canvas = GameTips::Instance().Object()->FindChild("TipsCanvas");
    for (engine::SceneObject* tip : canvas->Children())
      if (!tip->IsDestroyed() && tip->FindChild("Text")->GetComponent<engine::Text>()->GetText() == text)
        return engine::RectTransform::Of(tip)->AnchoredPosition().y;
    return -1;
  }
};

TEST_F(GameTipsTest, AToastFadesInHoldsAndFadesOutInRealTime) {
  // With the time scale at zero, a toast driven by scaled time would never leave its first moment;
  // the fades below pass because it follows real time.
  engine::Time::SetTimeScale(0);  // the game's time stands still (a full-screen advertisement)
  GameTips::PopTips("道具使用中...");
  EXPECT_EQ(GameTips::Instance().ShownCount(), 1u);
  EXPECT_EQ(GameTips::RecentTexts(), (std::vector<std::string>{"道具使用中..."}));
  EXPECT_TRUE(GameTips::RecentTexts().empty()) << "handed over once";
  // The checkpoints fall at 0.1 s (part faded in), 0.3 s (full), 1.5 s (still full) and 2.2 s
  // (gone) after the pop.
  Seconds(0.1);
  float fading = AlphaOf("道具使用中...");
  EXPECT_GT(fading, 0);
  EXPECT_LT(fading, 1);
  Seconds(0.2);
  EXPECT_FLOAT_EQ(AlphaOf("道具使用中..."), 1);
  Seconds(1.2);
  EXPECT_FLOAT_EQ(AlphaOf("道具使用中..."), 1) << "held";
  Seconds(0.7);
  EXPECT_EQ(GameTips::Instance().ShownCount(), 0u);
  // The toast is already out of the count here; one more frame lets its object leave the canvas
  // before that is searched.
  Frames(1);
  EXPECT_EQ(AlphaOf("道具使用中..."), -1) << "gone from the scene";
}

TEST_F(GameTipsTest, NewToastsTakeTheLowestPlaceAndPushTheOthersUp) {
  GameTips::PopTips("一");
  // The head start makes the first toast run out well before the other two, which are popped in
  // the same frame.
  Seconds(0.5);
  GameTips::PopTips("二");
  GameTips::PopTips("三");
  // Gives the pushed toasts time to reach their new places before their heights are read.
  Seconds(0.3);
  EXPECT_EQ(GameTips::Instance().ShownTexts(), (std::vector<std::string>{"三", "二", "一"}));
  EXPECT_FLOAT_EQ(PlaceOf("三"), 0);
  EXPECT_FLOAT_EQ(PlaceOf("二"), GameTips::kPlaceStep);
  EXPECT_FLOAT_EQ(PlaceOf("一"), 2 * GameTips::kPlaceStep);
  // The first leaves on its own time; the others stay where they are.
  Seconds(1.5);
  // The first toast is now 2.3 s old and has left, while the other two are 1.8 s old and still
  // shown. The free place above them is not closed up or refilled.
  EXPECT_EQ(GameTips::Instance().ShownTexts(), (std::vector<std::string>{"三", "二"}));
  EXPECT_FLOAT_EQ(PlaceOf("二"), GameTips::kPlaceStep);
  // The record runs in the order of popping, the reverse of ShownTexts, and still holds the toast
  // that has left the screen.
  EXPECT_EQ(GameTips::RecentTexts(), (std::vector<std::string>{"一", "二", "三"}));
}

TEST_F(GameTipsTest, BeyondTheLimitTheOldestLeaveAtOnce) {
  for (const char* text : {"1", "2", "3", "4", "5", "6"}) GameTips::PopTips(text);
  // Four toasts is the most shown together. Six popped within one frame push out "1" and "2"
  // without waiting for their time to end.
  EXPECT_EQ(GameTips::Instance().ShownTexts(), (std::vector<std::string>{"6", "5", "4", "3"}));
  Seconds(0.3);
  EXPECT_EQ(AlphaOf("1"), -1);
  EXPECT_EQ(AlphaOf("2"), -1);
  // The limit applies to the screen alone: the record keeps the two that were pushed out.
  EXPECT_EQ(GameTips::RecentTexts().size(), 6u);
  Seconds(3);
  EXPECT_EQ(GameTips::Instance().ShownCount(), 0u);
}

TEST_F(GameTipsTest, PressesPassThroughAToast) {
  GameTips::PopTips("领取成功");
  Seconds(0.5);
  engine::SceneObject* tip = GameTips::Instance().Object()->FindChild("TipsCanvas/Tip");
  ASSERT_NE(tip, nullptr);
  engine::Rect onScreen = engine::RectTransform::Of(tip)->ScreenRect();
  // The rectangle must have a real width, or the pointer check at its centre would pass without a
  // toast being there.
  EXPECT_GT(onScreen.w, 0);
  // Screen y grows upwards here, so a centre above 640 of 1280 is in the upper half.
  EXPECT_GT(onScreen.Center().y, 1280 / 2) << "upper half";
  EXPECT_NEAR(onScreen.Center().x, 720 / 2, 1);
  EXPECT_FALSE(engine::EventSystem::Instance().IsPointerOverUI(onScreen.Center()));
}

// ---- 5. UIFps ---------------------------------------------------------------------------------

struct FpsCase {
  const char* name;
  int rate;
  const char* text;
  engine::Color color;
};
// The case as ctest and the failure messages name it.
void PrintTo(const FpsCase& c, std::ostream* os) { *os << c.name; }

class UiUtilFps : public UiUtilTest, public ::testing::WithParamInterface<FpsCase> {
 protected:
  void SetUp() override {}  // the engine starts at the case's frame rate
};

TEST_P(UiUtilFps, ShowsTheMeanRateEveryHalfSecondInItsColour) {
  const FpsCase& c = GetParam();
  // One frame lasts exactly 1 / rate on the manual clock, which makes the mean rate exact enough
  // to compare as text.
  StartEngine(1.0 / c.rate);
  NimboFramework::UIFps* fps = &NimboFramework::UIFps::Instance();
  ASSERT_NE(fps, nullptr);
  EXPECT_FLOAT_EQ(fps->leftTimer, 0.5f);
  EXPECT_EQ(fps->guiStyle.color, (engine::Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(fps->guiStyle.fontSize, 20);
  EXPECT_EQ(fps->posSize, (engine::Rect{0, 30, 150, 100}));
  int frames = 0;
  // The bound of ten seconds turns a display that never writes its text into a failed check
  // instead of an endless loop.
  while (fps->textData.empty() && frames < 10 * c.rate) {
    engine::Engine::Instance().RunFrame();
    ++frames;
  }
  // The integer division gives 12 for a rate of 25, where half a second is 12.5 frames; the
  // tolerance of 1 covers the thirteenth.
  EXPECT_NEAR(frames, c.rate / 2, 1) << "half a second";
  EXPECT_EQ(fps->textData, c.text);
  EXPECT_EQ(fps->guiStyle.color, c.color);
  engine::SceneObject* label = fps->Object()->FindChild("FpsCanvas/Fps");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetComponent<engine::Text>()->GetText(), c.text);
  // Counter and sum start again after each text, so a mean covers its own half second and not the
  // whole run.
  EXPECT_EQ(fps->frames, 0);
  EXPECT_FLOAT_EQ(fps->accum, 0);

  // Clearing the flag takes effect on the next frame and switches the label's object off rather
  // than destroying it.
  fps->isShow = false;
  engine::Engine::Instance().RunFrame();
  EXPECT_FALSE(label->ActiveSelf());
}

// The cases fix the colour bands: 60 and exactly 25 are green, 22 is yellow and 12 is red, so 25
// itself still belongs to green.
INSTANTIATE_TEST_SUITE_P(UiUtil, UiUtilFps,
                         ::testing::Values(FpsCase{"Steady60", 60, "FPS:60.00", {0, 1, 0, 1}},
                                           FpsCase{"Exactly25", 25, "FPS:25.00", {0, 1, 0, 1}},
                                           FpsCase{"Slow22", 22, "FPS:22.00", {1, 0.92f, 0.016f, 1}},
                                           FpsCase{"VerySlow12", 12, "FPS:12.00", {1, 0, 0, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- 6. skeletal auto-play --------------------------------------------------------------------

std::shared_ptr<engine::SkeletonData> Celebration() {
  auto data = std::make_shared<engine::SkeletonData>();
  // The two clips differ in length, 0.5 s and 0.3 s; the tests below count loops and choose their
  // waiting times by the first.
  engine::AnimationClip idle(0.5f);
  idle.UniformScale({{0, 1}, {0.5f, 1.2f}});
  engine::AnimationClip cheer(0.3f);
  cheer.Rotation({{0, 0}, {0.3f, 30}});
  data->Add("idle", idle).Add("cheer", cheer);
  return data;
}

TEST_F(UiUtilTest, AutoPlayRestartsTheAnimationOneFrameAfterEveryActivation) {
  engine::SceneObject* object = engine::SceneObject::Create("Anim", nullptr, false);
  auto* animation = object->AddComponent<engine::SkeletonAnimation>(Celebration(), "idle", true);
  // The animation's own start is switched off, so what starts it on activation is the auto-play
  // component under test.
  animation->autoPlay = false;
  auto* autoPlay = object->AddComponent<NimboFramework::SkeletonAnimationAutoPlay>();
  int completes = 0;
  autoPlay->onCompleteEvent.Add([&] { ++completes; });
  object->SetActive(true);
  EXPECT_EQ(autoPlay->AnimationName(), "idle");
  EXPECT_TRUE(autoPlay->Loop());
  Frames(1);
  EXPECT_EQ(animation->AnimationName(), "idle");
  // A loop lasts 0.5 s, so completions come at about 0.5 and 1.0 s, and the third would not come
  // before 1.5 s.
  Seconds(1.1);  // two loops
  EXPECT_EQ(completes, 2);

  object->SetActive(false);
  object->SetActive(true);
  // The track time runs on across loops and stands near 1.1 s. It is still the old value because
  // the restart waits for the next frame.
  EXPECT_GT(animation->TrackTime(), 0.5f) << "not yet: one frame later";
  Frames(1);
  // After a restart at most about one frame, 0.017 s, has been played.
  EXPECT_LT(animation->TrackTime(), 0.02f) << "from its beginning";
}

TEST_F(UiUtilTest, SetAnimationSwitchesOnlyToAnotherAnimation) {
  engine::SceneObject* object = engine::SceneObject::Create("Anim", nullptr, false);
  auto* animation = object->AddComponent<engine::SkeletonAnimation>(Celebration(), "idle", false);
  auto* autoPlay = object->AddComponent<NimboFramework::SkeletonAnimationAutoPlay>();
  object->SetActive(true);
  Seconds(0.2);
  // Asking for the animation already playing leaves it at about 0.2 s; a restart would put it back
  // to zero.
  autoPlay->SetAnimation("idle");
  EXPECT_GT(animation->TrackTime(), 0.1f) << "the same one is not restarted";
  autoPlay->SetAnimation("cheer");
  EXPECT_EQ(animation->AnimationName(), "cheer");
  // The switch keeps the looping choice the component took over from the animation, which was
  // created with false.
  EXPECT_FALSE(animation->Loop());
  EXPECT_EQ(autoPlay->AnimationName(), "cheer");
  // The next activation starts the remembered animation.
  object->SetActive(false);
  object->SetActive(true);
  Frames(1);
  EXPECT_EQ(animation->AnimationName(), "cheer");
}

TEST_F(UiUtilTest, TheTwoKindsReadTheirStartingAnimationFromDifferentPlaces) {
  // The UI kind takes the configured start; the world kind takes what is current on its wake.
  auto make = [](bool graphic) {
    engine::SceneObject* object = engine::SceneObject::Create(graphic ? "Graphic" : "World");
    auto* animation = object->AddComponent<engine::SkeletonAnimation>(Celebration(), "idle", true);
    // The current animation now differs from the configured one, and this has to happen before the
    // auto-play component is added: the object is active, so the component wakes as it is added.
    animation->SetAnimation("cheer", false);
    // The two branches have different pointer types, so one is cast to the shared base to give the
    // expression a single type.
    NimboFramework::SkeletonAutoPlay* autoPlay =
        graphic ? static_cast<NimboFramework::SkeletonAutoPlay*>(object->AddComponent<NimboFramework::SkeletonGraphicAutoPlay>())
                : object->AddComponent<NimboFramework::SkeletonAnimationAutoPlay>();
    return std::pair{animation, autoPlay};
  };
  auto [worldAnimation, world] = make(false);
  auto [uiAnimation, ui] = make(true);
  EXPECT_EQ(world->AnimationName(), "cheer");
  EXPECT_FALSE(world->Loop());
  EXPECT_EQ(ui->AnimationName(), "idle");
  EXPECT_TRUE(ui->Loop());
  Frames(1);
  EXPECT_EQ(worldAnimation->AnimationName(), "cheer");
  // On its start the UI kind goes back to the configured animation, although another was current
  // when it woke.
  EXPECT_EQ(uiAnimation->AnimationName(), "idle");
}

TEST_F(UiUtilTest, AutoPlayWithoutAnAnimationOrWithPlayStartOffDoesNothing) {
  engine::SceneObject* bare = engine::SceneObject::Create("Bare");
  auto* lonely = bare->AddComponent<NimboFramework::SkeletonGraphicAutoPlay>();
  // With no animation on the object the call is ignored, and the name is not even remembered, as
  // the empty name below shows.
  lonely->SetAnimation("cheer");
  Frames(2);
  EXPECT_EQ(lonely->AnimationName(), "");

  engine::SceneObject* object = engine::SceneObject::Create("Anim", nullptr, false);
  auto* animation = object->AddComponent<engine::SkeletonAnimation>(Celebration(), "idle", true);
  animation->autoPlay = false;
  auto* autoPlay = object->AddComponent<NimboFramework::SkeletonAnimationAutoPlay>();
  // Has to be set before the object is activated, since the activation is what triggers the start.
  autoPlay->playStart = false;
  object->SetActive(true);
  Seconds(0.3);
  object->SetActive(false);
  object->SetActive(true);
  Frames(2);
  // About 0.3 s had been played before the object was switched off and on; a restart would leave
  // no more than two frames, about 0.033 s.
  EXPECT_GT(animation->TrackTime(), 0.25f) << "not restarted";
  engine::SceneObject::Destroy(object);
  Frames(1);
}

// ---- 7. RedPackGUI ----------------------------------------------------------------------------

// A plugin that answers every data request with one platform data object.
class DataPlugin : public engine::NativePlugin {
 public:
  std::string data;
  void Call(const std::string&, const std::string&, const engine::NativeArgs&) override {}
  bool CallBool(const std::string&, const std::string&, const engine::NativeArgs&) override { return false; }
  std::string CallText(const std::string&, const std::string&, const engine::NativeArgs&) override { return data; }
};

TEST_F(UiUtilTest, TheCashInterfaceIsHiddenOnlyOutsideTheRedPacketEdition) {
  struct Case {
    const char* name;
    const char* data;  // null: no platform manager at all
    bool shown;
  } cases[] = {{"NoPlatformYet", nullptr, true},
               {"FlagAbsent", R"({"kChannel":"OPPO"})", true},
               {"RedVersion", R"({"kIsRedVersion":true})", true},
               {"NotRedVersion", R"({"kIsRedVersion":false})", false}};
  DataPlugin plugin;
  // The bridge is given the address of a local object, so it is cleared at the end of the test
  // before that object goes out of scope.
  engine::NativeBridge::Instance().SetPlugin(&plugin);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.data != nullptr) {
      plugin.data = c.data;
      NimboFramework::PlatformManager::Instance().Init();
      NimboFramework::PlatformDataHelper::GetSwitch("kIsRedVersion", true, true);  // read the new object
    }
    // The scene stays inactive until the list is filled, because the component acts on the list
    // when it wakes.
    engine::SceneObject* scene = engine::SceneObject::Create("Scene", nullptr, false);
    engine::SceneObject* balance = engine::SceneObject::Create("Balance", scene);
    engine::SceneObject* withdraw = engine::SceneObject::Create("Withdraw", scene);
    engine::SceneObject* other = engine::SceneObject::Create("Other", scene);
    auto* gui = scene->AddComponent<NimboFramework::RedPackGUI>();
    // The null entry stands for an empty slot in the list and must be skipped without disturbing
    // the others.
    gui->guis = {balance, withdraw, nullptr};
    scene->SetActive(true);  // the scene wakes
    EXPECT_EQ(balance->ActiveSelf(), c.shown);
    EXPECT_EQ(withdraw->ActiveSelf(), c.shown);
    // An object that is not in the list keeps its state in all four cases.
    EXPECT_TRUE(other->ActiveSelf());
    engine::SceneObject::DestroyImmediate(scene);
  }
  engine::NativeBridge::Instance().SetPlugin(nullptr);
}

// ---- 8. number suffixes -----------------------------------------------------------------------

TEST(UiUtilSymbols, TheSuffixTable) {
  const auto& symbols = NimboFramework::NumberSymbols::numberSymbols();
  // 681 is the 5 short entries plus 26 x 26 letter pairs. A wrong size ends the test here, before
  // the fixed indexes below could read past the end.
  ASSERT_EQ(symbols.size(), 681u);
  EXPECT_EQ(symbols[0], "");
  EXPECT_EQ(symbols[1], "K");
  EXPECT_EQ(symbols[2], "M");
  EXPECT_EQ(symbols[3], "B");
  EXPECT_EQ(symbols[4], "T");
  EXPECT_EQ(symbols[5], "AA");
  EXPECT_EQ(symbols[6], "AB");
  // A pair's index is 5 + 26 x first + second: AZ is 5 + 0 + 25 = 30, BA is 5 + 26 + 0 = 31 and ZZ
  // is 5 + 650 + 25 = 680.
  EXPECT_EQ(symbols[30], "AZ");
  EXPECT_EQ(symbols[31], "BA");
  EXPECT_EQ(symbols[680], "ZZ");
  for (int first = 0; first < 26; ++first)
    for (int second = 0; second < 26; ++second)
      ASSERT_EQ(symbols[5 + 26 * first + second], std::string({char('A' + first), char('A' + second)}));
  EXPECT_EQ(NimboFramework::NumberSymbols::GetCombineSymbols(), symbols);
}

}  // namespace
