// The scene graph's lifecycle order, deferred destruction, scene loads and events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneGraph.h"
#include "engine/scene/SceneObject.h"

using namespace engine;

namespace {

// Kept outside the fixture so that every Probe can write to it, whichever object it sits on. SetUp
// clears it, since tearing down an earlier test may have added lines.
std::vector<std::string> g_log;

// Turns each lifecycle call into a "tag.Method" line, so a test can compare a whole call sequence
// at once. Updates are off unless asked for, which keeps Update lines out of tests about other
// calls.
struct Probe : Component {
  std::string tag;
  explicit Probe(std::string t, bool update = false) : tag(std::move(t)) { SetUpdateEnabled(update); }
  using Component::SetUpdateEnabled;
  void Awake() override { g_log.push_back(tag + ".Awake"); }
  void OnEnable() override { g_log.push_back(tag + ".OnEnable"); }
  void Start() override { g_log.push_back(tag + ".Start"); }
  void Update() override { g_log.push_back(tag + ".Update"); }
  void OnDisable() override { g_log.push_back(tag + ".OnDisable"); }
  void OnDestroy() override { g_log.push_back(tag + ".OnDestroy"); }
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    Time::Reset();
  }
  void TearDown() override { SceneGraph::Instance().Reset(); }
  // Follows the order of a real frame's end: objects destroyed during the updates go in the same
  // frame, and loads come last, so objects of a new scene get their first update in the next
  // frame.
  void Frame() {
    Time::Advance(1.0 / 60);
    SceneGraph::Instance().RunUpdates();
    SceneGraph::Instance().FlushDestroyed();
    SceneGraph::Instance().AdvanceLoads();
  }
};

using Log = std::vector<std::string>;

TEST_F(SceneTest, LifecycleOrderOnActiveObject) {
  auto* o = SceneObject::Create("A");
  o->AddComponent<Probe>("a", true);
  // Both calls happen inside AddComponent, before any frame has run. Start waits for the first
  // frame, comes just ahead of the first Update and is not repeated.
  EXPECT_EQ(g_log, (Log{"a.Awake", "a.OnEnable"}));
  Frame();
  Frame();
  EXPECT_EQ(g_log, (Log{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"}));
}

// The update pass looks only at the objects that asked: they still run in creation order, one
// that stops asking and asks again runs again, and one woken by an earlier object's Update runs
// in the same frame.
struct Waker : Probe {
  // Null means that nobody is woken, which lets the test switch the waking on and off between
  // frames.
  Probe* wakes = nullptr;
  Waker() : Probe("w", true) {}
  void Update() override {
    Probe::Update();
    if (wakes) wakes->SetUpdateEnabled(true);
  }
};

TEST_F(SceneTest, UpdatesRunInCreationOrderForTheComponentsThatAskNow) {
  auto* w = SceneObject::Create("W")->AddComponent<Waker>();
  auto* b = SceneObject::Create("B")->AddComponent<Probe>("b");
  auto* c = SceneObject::Create("C")->AddComponent<Probe>("c", true);
  // Gets the Start calls out of the way before the log is cleared. That includes b's, although b
  // has not asked for updates: no "b.Start" shows up when it is woken later.
  Frame();
  g_log.clear();
  w->wakes = b;
  Frame();
  // b starts asking while the pass is already running, and still takes its place between w and c
  // instead of being put at the end.
  EXPECT_EQ(g_log, (Log{"w.Update", "b.Update", "c.Update"}));
  g_log.clear();
  w->wakes = nullptr;
  b->SetUpdateEnabled(false);
  c->SetUpdateEnabled(false);
  Frame();
  c->SetUpdateEnabled(true);
  Frame();
  // The first "w.Update" is from the frame in which b and c were both off, the second from the
  // frame in which c was on again.
  EXPECT_EQ(g_log, (Log{"w.Update", "w.Update", "c.Update"}));
}

TEST_F(SceneTest, InactiveObjectWakesOnFirstActivationAndFollowsParent) {
  auto* parent = SceneObject::Create("P");
  // The last argument creates the child inactive, so adding a component to it calls nothing until
  // the first activation.
  auto* child = SceneObject::Create("C", parent, false);
  child->AddComponent<Probe>("c");
  EXPECT_TRUE(g_log.empty());
  child->SetActive(true);
  EXPECT_EQ(g_log, (Log{"c.Awake", "c.OnEnable"}));
  g_log.clear();
  parent->SetActive(false);  // the child leaves the hierarchy's active state with its parent
  EXPECT_EQ(g_log, (Log{"c.OnDisable"}));
  EXPECT_TRUE(child->ActiveSelf());
  EXPECT_FALSE(child->ActiveInHierarchy());
  parent->SetActive(true);
  // Coming back gives OnEnable alone, because Awake belongs to the first activation only.
  EXPECT_EQ(g_log, (Log{"c.OnDisable", "c.OnEnable"}));
}

// A parent's OnDisable that deactivates a child (a pooled block putting its hint frame away): the
// child's components are disabled too, and stay so when the parent comes back.
struct HidesChildOnDisable : Component {
  // OnDisable uses this without a null check, so it must be set before the parent is deactivated.
  SceneObject* child = nullptr;
  void OnDisable() override { child->SetActive(false); }
};

TEST_F(SceneTest, AChildDeactivatedByItsParentsOnDisableIsDisabledToo) {
  auto* parent = SceneObject::Create("P");
  auto* child = SceneObject::Create("C", parent);
  child->AddComponent<Probe>("c");
  parent->AddComponent<HidesChildOnDisable>()->child = child;
  g_log.clear();
  parent->SetActive(false);
  // The child is reached by its own SetActive and by the parent leaving the active state, yet it
  // must be disabled exactly once.
  EXPECT_EQ(g_log, (Log{"c.OnDisable"}));
  parent->SetActive(true);
  EXPECT_EQ(g_log, (Log{"c.OnDisable"})) << "the child stays inactive";
  EXPECT_FALSE(child->ActiveInHierarchy());
  // The parent is active again by now, so only the child's own flag was holding it back.
  child->SetActive(true);
  EXPECT_EQ(g_log, (Log{"c.OnDisable", "c.OnEnable"}));
}

TEST_F(SceneTest, DestroyIsDeferredToTheEndOfTheFrameChildrenFirst) {
  auto* p = SceneObject::Create("P");
  p->AddComponent<Probe>("p");
  auto* c = SceneObject::Create("C", p);
  c->AddComponent<Probe>("c");
  g_log.clear();
  // Only marks the object. The callbacks come from FlushDestroyed in the next Frame, with the
  // child completely finished before its parent begins.
  SceneObject::Destroy(p);
  EXPECT_TRUE(g_log.empty());
  EXPECT_EQ(SceneObject::Find("P"), nullptr);  // marked objects are not found
  Frame();
  EXPECT_EQ(g_log, (Log{"c.OnDisable", "c.OnDestroy", "p.OnDisable", "p.OnDestroy"}));
  EXPECT_TRUE(SceneGraph::Instance().Roots().empty());
}

TEST_F(SceneTest, WorldTransformComposesParentScaleRotationAndPosition) {
  auto* p = SceneObject::Create("P");
  p->SetLocalPosition({10, 0, 0});
  p->SetLocalScale({2, 2, 1});
  p->SetLocalRotation(90);
  auto* c = SceneObject::Create("C", p);
  c->SetLocalPosition({1, 0, 0});
  // The local point (1, 0) is scaled by 2 to (2, 0), turned by 90 degrees to (0, 2) and moved by
  // (10, 0), giving (10, 2). Another order of these steps would give another point.
  Vec3 w = c->Position();
  EXPECT_NEAR(w.x, 10, 1e-4);
  EXPECT_NEAR(w.y, 2, 1e-4);
  // Setting a world position runs the same steps backwards: (-10, 0) from the parent, turned back
  // to (0, 10), halved to a local (0, 5).
  c->SetPosition({0, 0, 0});
  EXPECT_NEAR(c->Position().x, 0, 1e-4);
  EXPECT_NEAR(c->Position().y, 0, 1e-4);
  // Reparenting while keeping the world position.
  auto* q = SceneObject::Create("Q");
  // With true the local values are worked out anew under q, so the object does not jump when it
  // loses the scale and rotation of p.
  c->SetParent(q, true);
  EXPECT_NEAR(c->Position().x, 0, 1e-4);
  EXPECT_EQ(SceneObject::Find("Q/C"), c);
}

TEST_F(SceneTest, SiblingOrderAndPaths) {
  auto* root = SceneObject::Create("Canvas");
  auto* a = SceneObject::Create("A", root);
  auto* b = SceneObject::Create("B", root);
  // A moves from index 0 to 1, which leaves B in front.
  a->SetAsLastSibling();
  EXPECT_EQ(root->Children().front(), b);
  EXPECT_EQ(a->SiblingIndex(), 1);
  EXPECT_EQ(a->Path(), "Canvas/A");
  EXPECT_EQ(root->FindChild("A"), a);
}

TEST_F(SceneTest, SceneLoadReplacesObjectsButKeepsTheKeptOnes) {
  auto& g = SceneGraph::Instance();
  int loadedIndex = -1;
  g.SceneLoaded.Add([&](SceneInfo s) { loadedIndex = s.buildIndex; });
  g.RegisterScene(0, "Start", [] { SceneObject::Create("Menu"); });
  g.RegisterScene(1, "Game", [] { SceneObject::Create("Board"); });
  g.LoadSceneNow(0);
  // Created by hand after scene 0 is up, and marked so that the next load passes over it.
  SceneObject::Create("Manager")->DontDestroyOnLoad();
  g.LoadScene("Game");
  EXPECT_NE(SceneObject::Find("Menu"), nullptr);  // a load happens at the end of the frame
  // The load is carried out by AdvanceLoads, the last step of the frame.
  Frame();
  EXPECT_EQ(SceneObject::Find("Menu"), nullptr);
  EXPECT_NE(SceneObject::Find("Board"), nullptr);
  EXPECT_NE(SceneObject::Find("Manager"), nullptr);
  EXPECT_EQ(loadedIndex, 1);
  EXPECT_EQ(g.ActiveScene().name, "Game");
}

TEST_F(SceneTest, BackgroundLoadHoldsActivationAndReportsProgress) {
  auto& g = SceneGraph::Instance();
  g.RegisterScene(0, "Start", [] { SceneObject::Create("Menu"); });
  g.RegisterScene(1, "Game", [] { SceneObject::Create("Board"); });
  g.LoadSceneNow(0);
  auto load = g.LoadSceneAsync(1);
  load->allowSceneActivation = false;
  // Far more frames than the load needs: progress must stop at 0.9 and the old scene stay in place
  // for as long as activation is held back.
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
  EXPECT_FALSE(load->IsDone());
  EXPECT_NE(SceneObject::Find("Menu"), nullptr);
  load->allowSceneActivation = true;
  // Allowing activation is not enough by itself; the switch happens in the next AdvanceLoads.
  Frame();
  EXPECT_TRUE(load->IsDone());
  EXPECT_FLOAT_EQ(load->Progress(), 1.f);
  EXPECT_NE(SceneObject::Find("Board"), nullptr);
}

TEST_F(SceneTest, UnknownSceneIsRefusedAndNothingChanges) {
  auto& g = SceneGraph::Instance();
  g.RegisterScene(0, "Start", [] { SceneObject::Create("Menu"); });
  g.LoadSceneNow(0);
  g.LoadScene("Nope");
  // A refused load still returns an object that reports itself done, so a caller polling IsDone
  // does not wait forever.
  auto load = g.LoadSceneAsync(7);
  Frame();
  EXPECT_TRUE(load->IsDone());
  EXPECT_NE(SceneObject::Find("Menu"), nullptr);
}

// ---- Event ------------------------------------------------------------------------------------

struct Listener {
  // Borrowed from the test, so the vector has to outlive every Raise that reaches this listener.
  std::vector<int>* out;
  int tag;
  // The number tells who was called with what: tag 1 and value 5 give 105. Other gives -5 for the
  // same value, whatever the tag.
  void On(int v) { out->push_back(tag * 100 + v); }
  void Other(int v) { out->push_back(-v); }
};

TEST(EventTest, RemoveTakesTheMostRecentMatchingEntry) {
  std::vector<int> out;
  Listener a{&out, 1}, b{&out, 2};
  Event<int> e;
  e.Add(&a, &Listener::On);
  e.Add(&b, &Listener::On);
  e.Add(&a, &Listener::On);
  e.Add(&a, &Listener::Other);
  e.Remove(&a, &Listener::On);  // the third entry, not the first
  e.Raise(5);
  // Had the first entry been removed instead, b would come first: 205, 105, -5.
  EXPECT_EQ(out, (std::vector<int>{105, 205, -5}));
  // Object and method must match together: b is listed with On, and Other is listed for a, but
  // this pair is not.
  e.Remove(&b, &Listener::Other);  // no such entry: nothing happens
  EXPECT_EQ(e.Count(), 3u);
}

TEST(EventTest, RaiseCallsTheListAsItStoodWhenRaisingBegan) {
  Event<> e;
  int calls = 0;
  e.Add([&] {
    ++calls;
    // Adds to the event from inside one of its own handlers, once per Raise.
    e.Add([&] { calls += 10; });
  });
  e.Raise();
  EXPECT_EQ(calls, 1);
  e.Raise();
  // The second Raise runs the first handler (1 to 2) and the one added during the first Raise (2
  // to 12). The handler added just now waits for a third.
  EXPECT_EQ(calls, 12);
}

}  // namespace
