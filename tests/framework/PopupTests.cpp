// Popups: the manager's overlay, showing and stacking, the opening watch, closing with and
// without an animation, hiding, closing by name, and the projection onto a popup's plane.
//
// Sections
//   1. probe popups and their templates
//   2. the fixture
//   3. the manager's overlay
//   4. showing and stacking
//   5. the opening watch
//   6. closing
//   7. hiding, closing by name, IsShowing
//   8. lifetime
//   9. projection
#include <string>
#include <vector>

#include "FrameworkTestSupport.h"
#include "engine/app/Engine.h"
#include "engine/core/Screen.h"
#include "engine/effects/Animator.h"
#include "engine/effects/AnimatorController.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneGraph.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "framework/adaptation/AdaptationCamera2D.h"
#include "framework/popup/PopupBase.h"
#include "framework/popup/PopupManager.h"
#include "framework/res/ResManager.h"

using namespace NimboFramework;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// ---- 1. probe popups and their templates ------------------------------------------------------

std::vector<std::string> g_log;

// Writes every hook it sees as "<object name>.<hook>".
class ProbePopup : public PopupBase {
 public:
  // Counts over the whole life of the instance. The manager reuses a popup it has shown before, so
  // tests compare with the number of earlier activations and not with zero.
  int popAnimEnds = 0;
  int closes = 0;
  // Not one of the overridden hooks: the tests call it by hand after Show, and its log entry marks
  // where the caller's own setup falls among the hooks.
  void Init() { Note("Init"); }

 protected:
  void AwakeProc() override { Note("AwakeProc"); }
  void StartProc() override { Note("StartProc"); }
  void OnEnableProc() override { Note("OnEnableProc"); }
  void OnDisableProc() override { Note("OnDisableProc"); }
  void OnPopAnimEnd() override {
    ++popAnimEnds;
    Note("OnPopAnimEnd");
  }
  // The base call runs the close listener, so a listener that writes to g_log lands before this
  // hook's own line. The closing tests compare that exact order.
  void OnClose() override {
    PopupBase::OnClose();  // the listener first
    ++closes;
    Note("OnClose");
  }
  void Note(const char* hook) { g_log.push_back(Object()->Name() + "." + hook); }
};

// Show<T>() takes no name, so each variant needs a type of its own. The template, the object and
// the pool entry all go by the class name, and RegisterPopup must be given that same name.
class PlainPopup : public ProbePopup {};         // no animator
class AnimPopup : public ProbePopup {};          // "Open" 0.3 s, "Close" 0.2 s
class NoClosePopup : public ProbePopup {};       // an animator with "Open" and no "Close"
class BareAnimatorPopup : public ProbePopup {};  // an animator without a controller
class WithdrawPopup : public ProbePopup {};      // no animator, for closing by name
class MissingPopup : public ProbePopup {};       // never in the catalogue

// A single state with no transition out of it, so setting "IsOpen" to false has nowhere to lead.
// "Open" grows the root from half to full size in 0.25 s, about 15 frames at 1/60 s.
std::shared_ptr<const engine::AnimatorController> OpenOnlyController() {
  engine::AnimationClip open(0.25f);
  open.UniformScale({{0, 0.5f}, {0.25f, 1}});
  return engine::AnimatorController::Builder().Bool("IsOpen", true).State("Open", std::move(open)).Build();
}

// The builder lambda holds a copy of dress because the catalogue keeps the builder after this call
// returns. dress runs before T is added, so an Animator it adds is already on the root when the
// popup component arrives.
template <class T>
void RegisterPopup(const char* name, std::function<void(SceneObject&)> dress = {}) {
  ResManager::RegisterTemplate(name, [dress](SceneObject& root) {
    // Size, position and scale all differ from what the first-show test expects (size delta 0,
    // position zero, scale one), so that test fails if the base leaves the template's values in
    // place.
    engine::RectTransform::Of(&root)->SetSizeDelta({400, 300});
    root.SetLocalPosition({30, 40, 0});  // the base fills the canvas before the first frame
    root.SetLocalScale({2, 2, 1});
    // Gives the popup a descendant, so that a test can check that the canvas layer reaches below
    // the root.
    SceneObject::Create("Body", &root);
    // The default is an empty std::function, and calling that would throw std::bad_function_call.
    if (dress) dress(root);
    root.AddComponent<T>();
  });
}

void RegisterProbePopups() {
  RegisterPopup<PlainPopup>("PlainPopup");
  RegisterPopup<AnimPopup>("AnimPopup", [](SceneObject& root) {
    // At 1/60 s a frame, opening takes about 18 frames and closing about 12. The frame counts in
    // the closing tests rest on these two lengths.
    root.AddComponent<engine::Animator>(engine::MakePopupController(0.3f, 0.2f));
  });
  RegisterPopup<NoClosePopup>("NoClosePopup", [](SceneObject& root) {
    root.AddComponent<engine::Animator>(OpenOnlyController());
  });
  // Here the popup has an animator but nothing to play, so the tests expect it to behave like a
  // popup with no animator at all.
  RegisterPopup<BareAnimatorPopup>("BareAnimatorPopup",
                                   [](SceneObject& root) { root.AddComponent<engine::Animator>(); });
  RegisterPopup<WithdrawPopup>("WithdrawPopup");
}

// ---- 2. the fixture ---------------------------------------------------------------------------

class PopupTest : public fwtest::FrameworkTest {
 protected:
  // g_log is shared by every test in the file, so it is emptied after the base setup and before
  // any popup is shown.
  void SetUp() override {
    FrameworkTest::SetUp();
    g_log.clear();
    RegisterProbePopups();
    // Passing this as the second argument gives TearDown a key to remove the listener by.
    PopupBase::onDialogShow.Add([this](PopupBase* popup) { shown_.push_back(popup); }, this);
  }
  void TearDown() override {
    // onDialogShow is static and outlives the fixture. A listener left in it would push into the
    // shown_ of a fixture that no longer exists.
    PopupBase::onDialogShow.Remove(this);
    for (const char* name : {"PlainPopup", "AnimPopup", "NoClosePopup", "BareAnimatorPopup", "WithdrawPopup"})
      ResManager::UnregisterTemplate(name);  // other suites count the catalogue's popups
    FrameworkTest::TearDown();
  }
  // Frames of the real frame loop (manual clock, 1/60 s each).
  static void Run(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Engine::Instance().RunFrame();
  }
  static PopupManager& Manager() { return PopupManager::Instance(); }
  static SceneObject* CanvasObject() { return Manager().dialogCanvas->Object(); }
  static std::vector<std::string> ChildNames() {
    std::vector<std::string> names;
    for (SceneObject* child : CanvasObject()->Children()) names.push_back(child->Name());
    return names;
  }
  // Matches whole lines, so both the object name and the hook must be given, as in
  // "PlainPopup.StartProc".
  static size_t LogCount(const std::string& line) { return std::count(g_log.begin(), g_log.end(), line); }
  // Frames until the popup is inactive; -1 when it still shows after `limit` frames.
  static int FramesUntilClosed(PopupBase* popup, int limit = 120) {
    // A frame runs before each check, so the smallest result is 1, even for a popup that was
    // inactive on entry. Callers test for a result above 0 to rule out the -1.
    for (int i = 1; i <= limit; ++i) {
      Run();
      if (!popup->Object()->ActiveSelf()) return i;
    }
    return -1;
  }

  // Popups in the order onDialogShow announced them. The fixture is built anew for each test, so
  // the list starts empty.
  std::vector<PopupBase*> shown_;
};

// ---- 3. the manager's overlay -----------------------------------------------------------------

TEST_F(PopupTest, ManagerMakesItsOverlayCameraAndCanvas) {
  PopupManager& manager = Manager();

  ASSERT_NE(manager.uiCamera, nullptr);
  SceneObject* camera = manager.uiCamera->Object();
  EXPECT_EQ(camera->Path(), "PopupManager/Camera");
  EXPECT_NE(camera->GetComponent<AdaptationCamera2D>(), nullptr);
  EXPECT_EQ(manager.uiCamera->clearFlags, engine::CameraClear::DepthOnly);
  // Agrees with the formula in the next test at 720 x 1280: 7.2 / (720 / 1280) / 2 = 6.4.
  EXPECT_FLOAT_EQ(manager.uiCamera->orthographicSize, 6.4f);
  EXPECT_FLOAT_EQ(manager.uiCamera->depth, 10);
  EXPECT_FLOAT_EQ(manager.uiCamera->farClip, 10);
  // 1024 is 1 << 10, the bit of layer 10 alone, which is the canvas layer checked below. If one
  // changes without the other, the camera no longer draws the popups.
  EXPECT_EQ(manager.uiCamera->cullingMask, 1024);

  ASSERT_NE(manager.dialogCanvas, nullptr);
  SceneObject* canvas = manager.dialogCanvas->Object();
  EXPECT_EQ(canvas->Path(), "PopupManager/Canvas");
  EXPECT_EQ(canvas->Layer(), 10);
  EXPECT_EQ(manager.dialogCanvas->RenderMode(), engine::CanvasRenderMode::ScreenSpaceCamera);
  EXPECT_EQ(manager.dialogCanvas->WorldCamera(), manager.uiCamera);
  // Must stay below the far clip of 10, or the canvas would fall outside what the camera draws.
  // The projection test also relies on this distance.
  EXPECT_FLOAT_EQ(manager.dialogCanvas->PlaneDistance(), 5);
  EXPECT_EQ(manager.dialogCanvas->SortingOrder(), 6);
  EXPECT_NE(canvas->GetComponent<engine::GraphicRaycaster>(), nullptr);
  auto* scaler = canvas->GetComponent<engine::CanvasScaler>();
  ASSERT_NE(scaler, nullptr);
  EXPECT_EQ(scaler->UiScaleMode(), engine::CanvasScaleMode::ScaleWithScreenSize);
  EXPECT_EQ(scaler->GetScreenMatchMode(), engine::ScreenMatchMode::Expand);
  // Expand: the smaller of width / 720 and height / 1280.
  EXPECT_FLOAT_EQ(scaler->ScaleFactorFor({1080, 2340}), 1.5f);
  // The size above is bound by its width, 1080 / 720 = 1.5 against 2340 / 1280 = 1.83. This one is
  // bound by its height, 2048 / 1280 = 1.6 against 1536 / 720 = 2.13.
  EXPECT_FLOAT_EQ(scaler->ScaleFactorFor({1536, 2048}), 1.6f);
  EXPECT_TRUE(manager.Object()->KeptAcrossLoads());
}

TEST_F(PopupTest, OverlayCameraFollowsTheScreenShape) {
  engine::Screen::SetSize({1080, 2340});  // narrower than 9:16: the width fits
  // No frame runs after SetSize, so the new size must be readable at once. 1080 / 2340 is about
  // 0.4615, 7.2 divided by that is 15.6, and half of it is the 7.8 expected next.
  EXPECT_NEAR(Manager().uiCamera->orthographicSize, 7.2f / (1080.f / 2340.f) / 2, 1e-4);
  EXPECT_NEAR(Manager().uiCamera->orthographicSize, 7.8f, 1e-3);
  // The screen size is global state, so the test puts 720 x 1280 back for whatever runs after it.
  engine::Screen::SetSize({720, 1280});
}

// ---- 4. showing and stacking ------------------------------------------------------------------

TEST_F(PopupTest, FirstShowWakesAndEnablesBeforeInitAndStartsOnTheNextFrame) {
  PlainPopup* popup = Manager().Show<PlainPopup>();
  ASSERT_NE(popup, nullptr);
  popup->Init();
  // With no animator there is nothing to wait for, so OnPopAnimEnd comes during activation, ahead
  // of OnEnableProc. StartProc is absent because no frame has run yet.
  EXPECT_EQ(g_log, (std::vector<std::string>{"PlainPopup.AwakeProc", "PlainPopup.OnPopAnimEnd",
                                             "PlainPopup.OnEnableProc", "PlainPopup.Init"}));
  EXPECT_EQ(popup->Object()->Parent(), CanvasObject());
  EXPECT_EQ(popup->Object()->Name(), "PlainPopup");
  EXPECT_EQ(shown_, std::vector<PopupBase*>{popup});
  EXPECT_EQ(popup->Object()->FindChild("Body")->Layer(), 10) << "built on the canvas layer the overlay camera draws";

  Run();
  EXPECT_EQ(g_log.back(), "PlainPopup.StartProc");
  // The root fills the canvas.
  auto* rect = engine::RectTransform::Of(popup->Object());
  EXPECT_EQ(rect->AnchorMin(), (Vec2{0, 0}));
  EXPECT_EQ(rect->AnchorMax(), (Vec2{1, 1}));
  EXPECT_EQ(rect->Pivot(), (Vec2{0.5f, 0.5f}));
  // With the anchors at opposite corners, the size delta is the difference from the parent's size,
  // so zero means exactly as large as the canvas.
  EXPECT_EQ(rect->SizeDelta(), (Vec2{0, 0}));
  EXPECT_EQ(popup->Object()->LocalPosition(), Vec3::Zero());
  EXPECT_EQ(popup->Object()->LocalScale(), Vec3::One());
  EXPECT_EQ(rect->Size(), engine::RectTransform::Of(CanvasObject())->Size());
}

// No frame runs between the two calls, so the popup must be in the pool by the time the first Show
// returns.
TEST_F(PopupTest, TwoShowsInOneFrameGiveOneInstance) {
  PlainPopup* first = Manager().Show<PlainPopup>();
  PlainPopup* second = Manager().Show<PlainPopup>();
  EXPECT_EQ(first, second);
  EXPECT_EQ(ChildNames(), std::vector<std::string>{"PlainPopup"});
  EXPECT_EQ(LogCount("PlainPopup.AwakeProc"), 1u);
  EXPECT_EQ(LogCount("PlainPopup.OnEnableProc"), 1u) << "showing a visible popup runs no hook";
}

TEST_F(PopupTest, ShowingAThenBThenAPutsAOnTop) {
  Manager().Show<PlainPopup>();
  Manager().Show<AnimPopup>();
  // The names run from bottom to top, so the last one is the popup in front.
  EXPECT_EQ(Manager().OpenPopupNames(), (std::vector<std::string>{"PlainPopup", "AnimPopup"}));
  g_log.clear();

  Manager().Show<PlainPopup>();
  EXPECT_EQ(Manager().OpenPopupNames(), (std::vector<std::string>{"AnimPopup", "PlainPopup"}));
  EXPECT_TRUE(g_log.empty()) << "a popup that is already visible is only brought to the top";
}

TEST_F(PopupTest, ShowingAClosedPopupAgainReusesItAndRunsItsEnableHandling) {
  PlainPopup* popup = Manager().Show<PlainPopup>();
  Manager().Show<WithdrawPopup>();
  Run();
  popup->Close();
  g_log.clear();
  shown_.clear();

  EXPECT_EQ(Manager().Show<PlainPopup>(), popup);
  // No AwakeProc this time, since the instance is the old one, but OnPopAnimEnd belongs to the
  // activation and runs again.
  EXPECT_EQ(g_log, (std::vector<std::string>{"PlainPopup.OnPopAnimEnd", "PlainPopup.OnEnableProc"}));
  EXPECT_EQ(shown_, std::vector<PopupBase*>{popup});
  EXPECT_EQ(Manager().OpenPopupNames(), (std::vector<std::string>{"WithdrawPopup", "PlainPopup"}));
  Run();
  EXPECT_EQ(LogCount("PlainPopup.StartProc"), 0u) << "StartProc runs once per instance";
}

TEST_F(PopupTest, MissingTemplateGivesNoneAndPoolsNothing) {
  fwtest::LogCapture log;
  EXPECT_EQ(Manager().Show<MissingPopup>(), nullptr);
  EXPECT_EQ(Manager().Pooled("MissingPopup"), nullptr);
  EXPECT_TRUE(CanvasObject()->Children().empty());
  EXPECT_EQ(log.CountContaining("template 'MissingPopup' is not in the catalogue"), 1u);

  // A later Show asks the catalogue again.
  RegisterPopup<MissingPopup>("MissingPopup");
  MissingPopup* popup = Manager().Show<MissingPopup>();
  // TearDown does not unregister this name. It has to happen before the ASSERT below, which would
  // leave the test on failure with the template still in the catalogue.
  ResManager::UnregisterTemplate("MissingPopup");
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Manager().Pooled("MissingPopup"), popup);
}

// ---- 5. the opening watch ---------------------------------------------------------------------

TEST_F(PopupTest, OnPopAnimEndRunsOncePerActivation) {
  struct Case {
    const char* what;
    std::function<ProbePopup*()> show;
    bool atActivation;  // otherwise on the first frame at which "Open" has played through
  };
  const Case cases[] = {
      {"no animator", [] { return Manager().Show<PlainPopup>(); }, true},
      {"an animator without a controller", [] { return Manager().Show<BareAnimatorPopup>(); }, true},
      {"an opening animation", [] { return Manager().Show<AnimPopup>(); }, false},
      {"an opening animation without a closing one", [] { return Manager().Show<NoClosePopup>(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int activation = 1; activation <= 2; ++activation) {
      ProbePopup* popup = c.show();
      ASSERT_NE(popup, nullptr);
      // The activations already finished, each of which added one to the lifetime count.
      const int before = activation - 1;
      EXPECT_EQ(popup->popAnimEnds, before + (c.atActivation ? 1 : 0));
      int playedThroughAt = -1, endedAt = -1;
      // One second, far longer than the 0.3 s opening, so a second OnPopAnimEnd in the same
      // activation would be caught too.
      for (int frame = 1; frame <= 60; ++frame) {
        Run();
        // A normalized time of 1 means one full pass of the state. The test reads the animator
        // itself after each frame, apart from the popup's own watch.
        if (playedThroughAt < 0 && popup->animator != nullptr && popup->animator->IsInState("Open") &&
            popup->animator->CurrentNormalizedTime() >= 1)
          playedThroughAt = frame;
        if (endedAt < 0 && popup->popAnimEnds > before) endedAt = frame;
      }
      EXPECT_EQ(popup->popAnimEnds, activation) << "once per activation";
      if (!c.atActivation) {
        // Also rules out the case where neither event was seen: both values would still be -1 and
        // the comparison below would pass.
        EXPECT_GT(playedThroughAt, 1);
        EXPECT_EQ(endedAt, playedThroughAt);
      }
      // The second round needs a real activation. If the popup stayed visible, Show would only
      // bring it to the top and run no hook.
      Manager().HideAllDialog();
    }
  }
}

// ---- 6. closing -------------------------------------------------------------------------------

TEST_F(PopupTest, ClosingWithoutAnAnimationRunsOnCloseWithItsListenerBeforeCloseReturns) {
  struct Case {
    const char* what;
    std::function<ProbePopup*()> show;
  };
  const Case cases[] = {
      {"no animator", [] { return Manager().Show<PlainPopup>(); }},
      {"an animator without a \"Close\" state", [] { return Manager().Show<NoClosePopup>(); }},
      {"an animator without a controller", [] { return Manager().Show<BareAnimatorPopup>(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProbePopup* popup = c.show();
    // Gets StartProc out of the way before the log is cleared. Three frames are only 0.05 s, so
    // the popup with a 0.25 s opening is closed while it is still opening.
    Run(3);
    const std::string name = popup->Object()->Name();
    g_log.clear();
    popup->SetCloseListener([] { g_log.push_back("earlier listener"); });
    popup->SetCloseListener([] { g_log.push_back("listener"); });  // replaces the earlier one

    popup->Close();
    EXPECT_FALSE(popup->Object()->ActiveSelf());
    // The object is disabled first, then the listener runs, then the rest of OnClose. No frame has
    // run since Close, so all of it happened inside the call.
    EXPECT_EQ(g_log, (std::vector<std::string>{name + ".OnDisableProc", "listener", name + ".OnClose"}));

    // Closed already: closing again does nothing.
    popup->Close();
    EXPECT_EQ(popup->closes, 1);
  }
}

TEST_F(PopupTest, ClosingWithAnAnimationWaitsForTheCloseStateToPlayThrough) {
  AnimPopup* popup = Manager().Show<AnimPopup>();
  int listened = 0;
  popup->SetCloseListener([&] { ++listened; });
  // 30 frames are 0.5 s, past the 0.3 s opening.
  Run(30);  // opened

  popup->Close();
  EXPECT_TRUE(popup->Object()->ActiveSelf()) << "the closing animation runs first";
  EXPECT_FALSE(popup->animator->GetBool("IsOpen"));
  EXPECT_EQ(popup->closes, 0);
  Run();
  popup->Close();  // closing already: ignored
  popup->ClickClose();

  const int frames = FramesUntilClosed(popup);
  // 0.2 s is 12 frames and one has already run above, which leaves 11. The upper bound allows a
  // few more for the change of state.
  EXPECT_GE(frames, 11) << "0.2 s of \"Close\" at 60 frames a second";
  EXPECT_LE(frames, 14);
  EXPECT_EQ(popup->closes, 1);
  EXPECT_EQ(listened, 1);
  popup->Close();  // closed: ignored
  Run(5);
  EXPECT_EQ(popup->closes, 1);
}

TEST_F(PopupTest, ShowingAPopupAgainWhileItClosesCallsOffThatClose) {
  AnimPopup* popup = Manager().Show<AnimPopup>();
  Run(30);
  popup->Close();
  // Four frames are about 0.07 s, so the 0.2 s close is under way but not finished. The ASSERT
  // below makes sure of that, as the rest of the test means nothing otherwise.
  Run(4);
  ASSERT_TRUE(popup->animator->IsInState("Close"));

  EXPECT_EQ(Manager().Show<AnimPopup>(), popup);
  EXPECT_TRUE(popup->animator->GetBool("IsOpen"));
  // One second covers both what was left of the old close and a full opening, so a close still
  // pending would have hidden the popup by now.
  Run(60);
  EXPECT_TRUE(popup->Object()->ActiveSelf()) << "the earlier close must not hide the popup shown again";
  EXPECT_TRUE(popup->animator->IsInState("Open"));
  EXPECT_FALSE(popup->IsClosing());
  EXPECT_EQ(popup->closes, 0);

  // Closing it now closes it once.
  popup->Close();
  EXPECT_GT(FramesUntilClosed(popup), 0);
  Run(5);
  EXPECT_EQ(popup->closes, 1);
}

// ---- 7. hiding, closing by name, IsShowing ----------------------------------------------------

TEST_F(PopupTest, HideAllDialogDisablesEveryPopupWithoutOnClose) {
  // A braced list is evaluated from left to right, so the popups are stacked in this order, and
  // the disable lines in the log are expected in the same order.
  ProbePopup* popups[] = {Manager().Show<PlainPopup>(), Manager().Show<AnimPopup>(),
                          Manager().Show<WithdrawPopup>()};
  int listened = 0;
  for (ProbePopup* popup : popups) popup->SetCloseListener([&] { ++listened; });
  Run(3);
  g_log.clear();

  // Even the popup with a "Close" animation goes inactive at once, since IsShowing is checked
  // without running a frame.
  Manager().HideAllDialog();
  EXPECT_FALSE(Manager().IsShowing());
  EXPECT_EQ(g_log, (std::vector<std::string>{"PlainPopup.OnDisableProc", "AnimPopup.OnDisableProc",
                                             "WithdrawPopup.OnDisableProc"}));
  // Leaves time for a delayed close to show itself, as the animated popup would need only about 12
  // frames.
  Run(60);
  EXPECT_EQ(listened, 0);
  for (ProbePopup* popup : popups) EXPECT_EQ(popup->closes, 0);
}

TEST_F(PopupTest, CloseDialogClosesOnlyThatPopupAndOnlyWhenActive) {
  WithdrawPopup* withdraw = Manager().Show<WithdrawPopup>();
  PlainPopup* plain = Manager().Show<PlainPopup>();
  Run();

  // This popup was shown first and lies under the other, so closing by name does not depend on
  // being on top.
  Manager().CloseDialog("WithdrawPopup");
  EXPECT_FALSE(withdraw->Object()->ActiveSelf());
  EXPECT_TRUE(plain->Object()->ActiveSelf());
  EXPECT_EQ(withdraw->closes, 1);

  Manager().CloseDialog("WithdrawPopup");  // not active: nothing
  Manager().CloseDialog("SettingPopup");   // never shown: nothing
  EXPECT_EQ(withdraw->closes, 1);
  EXPECT_EQ(plain->closes, 0);
}

TEST_F(PopupTest, IsShowingFollowsTheActivePopups) {
  EXPECT_FALSE(Manager().IsShowing()) << "before the first popup";
  AnimPopup* anim = Manager().Show<AnimPopup>();
  PlainPopup* plain = Manager().Show<PlainPopup>();
  EXPECT_TRUE(Manager().IsShowing());
  Run(30);
  plain->Close();
  EXPECT_TRUE(Manager().IsShowing());
  anim->Close();
  // A popup counts as showing until it is inactive, so the closing animation is included.
  EXPECT_TRUE(Manager().IsShowing()) << "still closing";
  ASSERT_GT(FramesUntilClosed(anim), 0);
  EXPECT_FALSE(Manager().IsShowing()) << "after every popup has closed";
}

// ---- 8. lifetime ------------------------------------------------------------------------------

TEST_F(PopupTest, PopupsSurviveSceneLoadsAndADestroyedOneIsMadeAgain) {
  auto& graph = engine::SceneGraph::Instance();
  graph.RegisterScene(0, "Start", [] {});
  graph.RegisterScene(1, "Game", [] {});
  // Puts a scene in place before the popup is made, so the load of scene 1 below is a change of
  // scene that the popup has to live through.
  graph.LoadSceneNow(0);
  PlainPopup* popup = Manager().Show<PlainPopup>();
  graph.LoadSceneNow(1);
  Run();
  EXPECT_EQ(Manager().Show<PlainPopup>(), popup);
  EXPECT_FALSE(popup->Object()->IsDestroyed());

  // From here on the old pointer must not be used. The frame that follows lets the destruction
  // take effect before the pool is checked.
  SceneObject::Destroy(popup->Object());
  Run();
  EXPECT_EQ(Manager().Pooled("PlainPopup"), nullptr) << "a destroyed popup leaves the pool";
  PlainPopup* again = Manager().Show<PlainPopup>();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(ChildNames(), std::vector<std::string>{"PlainPopup"});
}

// ---- 9. projection ----------------------------------------------------------------------------

TEST_F(PopupTest, WorldPointToWorldPointInRectangleLandsOnTheRectanglesPlane) {
  PlainPopup* popup = Manager().Show<PlainPopup>();
  Run();
  SceneObject* behind = SceneObject::Create("Behind");
  // The canvas plane is at z = 5 and lies 5 in front of the camera, which puts the camera at z = 0
  // looking along +z. A plane at -3 is therefore behind it.
  behind->SetPosition({0, 0, -3});
  struct Case {
    const char* what;
    engine::RectTransform* rect;
    bool hit;
  };
  const Case cases[] = {
      {"a popup on the canvas plane", engine::RectTransform::Of(popup->Object()), true},
      {"a rectangle behind the camera", engine::RectTransform::Of(behind), false},
      {"no rectangle", nullptr, false},
  };
  const Vec3 world{1.5f, -2.25f, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts at a value no case expects, so the miss cases prove that out is overwritten with zero
    // and not left alone.
    Vec3 out{9, 9, 9};
    EXPECT_EQ(Manager().WorldPointToWorldPointInRectangle(world, c.rect, out), c.hit);
    if (c.hit) {
      // The overlay camera is orthographic, so its rays run parallel to the view axis: x and y
      // carry over unchanged and only z moves, here from 0 to 5.
      EXPECT_NEAR(out.x, world.x, 1e-4);
      EXPECT_NEAR(out.y, world.y, 1e-4);
      EXPECT_NEAR(out.z, c.rect->Object()->Position().z, 1e-4);
      EXPECT_NEAR(out.z, 5, 1e-4) << "the canvas plane lies 5 in front of the overlay camera";
    } else {
      EXPECT_EQ(out, Vec3::Zero());
    }
  }
}

}  // namespace
