// The singleton bases: creation on demand, adoption, wake order, lifetimes across scene loads
// and destruction.
#include <string>
#include <vector>

#include "FrameworkTestSupport.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/AutoSingleton.h"
#include "framework/core/EntitySingleton.h"
#include "framework/core/MonoSimpleSingleton.h"
#include "framework/core/ScriptableSingleton.h"
#include "framework/core/Singleton.h"

using namespace NimboFramework;
using engine::SceneGraph;
using engine::SceneObject;

namespace {

// Shared by the probes below in call order. The tests compare it whole, so one extra, missing or
// misplaced call makes them fail.
std::vector<std::string> g_calls;

class ProbeManager : public AutoSingleton<ProbeManager> {
 public:
  // Logged so that the tests can prove creation does not call it: the expected lists hold no
  // "Init".
  void Init() override { g_calls.push_back("Init"); }

 protected:
  void OnAwake() override { g_calls.push_back("OnAwake"); }
  void OnStart() override { g_calls.push_back("OnStart"); }
  void OnCreate() override { g_calls.push_back("OnCreate"); }
};

class ProbeEntity : public EntitySingleton<ProbeEntity> {
 public:
  // Stays 0 on a component made bare; the test's cloner sets it to 1, which is how a clone is told
  // from a bare object.
  int fromTemplate = 0;

 protected:
  void OnAwake() override { g_calls.push_back("Entity.OnAwake"); }
  void OnStart() override { g_calls.push_back("Entity.OnStart"); }
};

class ProbeSceneSingleton : public MonoSimpleSingleton<ProbeSceneSingleton> {
 protected:
  void OnAwake() override { g_calls.push_back("Mono.OnAwake"); }
  void OnStart() override { g_calls.push_back("Mono.OnStart"); }
};

class ProbePlain : public Singleton<ProbePlain> {
 public:
  ProbePlain() { ++constructed; }
  // Static, so the count outlives a single test; the test that reads it sets it to 0 first.
  static inline int constructed = 0;
};

// The member initialisers double as the fallback: "built-in" and 7 are what the tests expect when
// the asset is missing or unreadable.
struct ProbeSettings : ScriptableSingleton<ProbeSettings> {
  std::string title = "built-in";
  int count = 7;
  template <class V>
  void VisitFields(V& v) {
    v("title", title);
    v("count", count);
  }
};

class SingletonTest : public fwtest::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    // Cleared after the base set-up, so a test starts from an empty list whatever ran before it.
    g_calls.clear();
    // Both scenes build nothing, so what is found after loading one of them was either kept across
    // the load or made by the test.
    SceneGraph::Instance().RegisterScene(0, "First", [] {});
    SceneGraph::Instance().RegisterScene(1, "Second", [] {});
  }
  // Looks at root objects alone, adding 1 for each equal name; an object of that name below a
  // parent is not counted.
  static size_t ObjectsNamed(const std::string& name) {
    size_t n = 0;
    for (SceneObject* r : SceneGraph::Instance().Roots()) n += r->Name() == name;
    return n;
  }
};

// ---- AutoSingleton ------------------------------------------------------------------------------

TEST_F(SingletonTest, AutoSingletonThatNoSceneHoldsIsMadeOnceNamedAfterItsClass) {
  ProbeManager* first = ProbeManager::TryInstance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Object()->Name(), "ProbeManager");
  // OnAwake runs while the component is being added and OnCreate follows it, both before
  // TryInstance returns. OnStart waits for the first frame, as the second list below shows.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"OnAwake", "OnCreate"}));  // Init is the caller's
  EXPECT_EQ(ProbeManager::TryInstance(), first);
  EXPECT_EQ(ObjectsNamed("ProbeManager"), 1u);
  Frame();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"OnAwake", "OnCreate", "OnStart"}));
}

TEST_F(SingletonTest, AutoSingletonAlreadyInTheSceneIsReturnedAndNothingIsMade) {
  // The object's name differs from the class name on purpose: a root called "ProbeManager" could
  // then come only from creation on demand.
  ProbeManager* placed = SceneObject::Create("Placed")->AddComponent<ProbeManager>();
  EXPECT_EQ(ProbeManager::TryInstance(), placed);
  EXPECT_EQ(ObjectsNamed("ProbeManager"), 0u);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"OnAwake"}));  // no OnCreate for an adopted one
}

TEST_F(SingletonTest, AutoSingletonIsKeptAcrossSceneLoads) {
  SceneGraph::Instance().LoadSceneNow(0);
  ProbeManager* made = ProbeManager::TryInstance();
  // The control: an ordinary object must disappear in the load, or the survival of the manager
  // would prove nothing.
  SceneObject::Create("SceneThing");
  SceneGraph::Instance().LoadSceneNow(1);
  EXPECT_EQ(ObjectsNamed("SceneThing"), 0u);
  EXPECT_EQ(ObjectsNamed("ProbeManager"), 1u);
  EXPECT_EQ(ProbeManager::TryInstance(), made);
}

TEST_F(SingletonTest, DestroyedAutoSingletonGivesNoneAndIsNeverMadeAgain) {
  ProbeManager* made = ProbeManager::TryInstance();
  // Destroy takes effect for TryInstance at once but frees the object in the next frame, so both
  // moments are checked. After that frame the pointer must not be used.
  SceneObject::Destroy(made->Object());
  EXPECT_EQ(ProbeManager::TryInstance(), nullptr);  // already gone for callers
  Frame();                                       // and freed
  EXPECT_EQ(ProbeManager::TryInstance(), nullptr);
  EXPECT_EQ(ObjectsNamed("ProbeManager"), 0u);
}

TEST_F(SingletonTest, LongLivedInstanceIsAReferenceAndAskingItOfADestroyedManagerStopsTheProgram) {
  ProbeManager& manager = ProbeManager::Instance();
  EXPECT_EQ(&manager, ProbeManager::TryInstance());
  ProbeEntity& entity = ProbeEntity::Instance();
  EXPECT_EQ(&entity, ProbeEntity::TryInstance());
  SceneObject::Destroy(manager.Object());
  SceneObject::Destroy(entity.Object());
  // Frees both objects, so manager and entity dangle from here on; the checks below ask the
  // classes and not the old references.
  Frame();
  // The expected text is a regular expression, hence the escaped parentheses. The call runs in a
  // child process, so its end does not stop the other tests.
  EXPECT_DEATH(ProbeManager::Instance(), "ProbeManager::Instance\\(\\) was asked after the manager was destroyed");
  EXPECT_DEATH(ProbeEntity::Instance(), "ProbeEntity::Instance\\(\\) was asked after the manager was destroyed");
}

TEST_F(SingletonTest, ASecondAutoSingletonThatWakesReplacesTheFirstAndBothSurviveLoads) {
  ProbeManager* first = ProbeManager::TryInstance();
  // Adding the component wakes it at once, and the last to wake becomes the instance. The first
  // one is replaced but not destroyed, so two managers exist from here on.
  ProbeManager* second = SceneObject::Create("AgainInAScene")->AddComponent<ProbeManager>();
  EXPECT_EQ(ProbeManager::TryInstance(), second);
  SceneGraph::Instance().LoadSceneNow(1);
  EXPECT_EQ(ObjectsNamed("ProbeManager"), 1u);
  EXPECT_EQ(ObjectsNamed("AgainInAScene"), 1u);
  EXPECT_FALSE(first->Object()->IsDestroyed());
  EXPECT_EQ(ProbeManager::TryInstance(), second);
}

// ---- EntitySingleton ----------------------------------------------------------------------------

TEST_F(SingletonTest, EntitySingletonIsClonedFromTheTemplateNamedAfterItsClass) {
  std::vector<std::string> asked;
  // The cloner holds the local list by reference, so it may run only while this test is running.
  EntitySingletonBase::SetTemplateCloner([&](const std::string& name) -> SceneObject* {
    asked.push_back(name);
    // The suffix makes the later name check count: the clone has to be renamed to "ProbeEntity".
    SceneObject* clone = SceneObject::Create(name + "(Clone)");
    clone->AddComponent<ProbeEntity>()->fromTemplate = 1;
    return clone;
  });
  ProbeEntity* entity = ProbeEntity::TryInstance();
  ASSERT_NE(entity, nullptr);
  EXPECT_EQ(entity->fromTemplate, 1);
  EXPECT_EQ(entity->Object()->Name(), "ProbeEntity");
  EXPECT_EQ(ProbeEntity::TryInstance(), entity);
  // One entry after two accesses: the template is asked for once, by class name.
  EXPECT_EQ(asked, (std::vector<std::string>{"ProbeEntity"}));
  SceneGraph::Instance().LoadSceneNow(1);
  EXPECT_EQ(ProbeEntity::TryInstance(), entity);
}

TEST_F(SingletonTest, EntitySingletonWithoutATemplateIsABareSceneObject) {
  struct Case {
    const char* what;
    bool cloneWithoutComponent;
  };
  // The case without a template comes first, before this test sets any cloner. In the second the
  // clone lacks the component, and the result must still be named after the class and kept across
  // loads.
  for (Case c : {Case{"no template", false}, Case{"a template without the component", true}}) {
    SCOPED_TRACE(c.what);
    if (c.cloneWithoutComponent)
      EntitySingletonBase::SetTemplateCloner([](const std::string&) { return SceneObject::Create("Empty"); });
    ProbeEntity* entity = ProbeEntity::TryInstance();
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->fromTemplate, 0);
    EXPECT_EQ(entity->Object()->Name(), "ProbeEntity");
    EXPECT_TRUE(entity->Object()->KeptAcrossLoads());
    SceneGraph::Instance().Reset();
    // Creation happens on the first access only, so without this reset the second case would get
    // no entity after the scene graph was emptied.
    SingletonRegistry::ResetAllForTests();
  }
}

TEST_F(SingletonTest, EntitySingletonIsMadeOnTheFirstAccessOnly) {
  ProbeEntity* entity = ProbeEntity::TryInstance();
  // No template is set here, so the first access makes a bare object; destroying it must not open
  // the way to a second one.
  SceneObject::Destroy(entity->Object());
  Frame();
  EXPECT_EQ(ProbeEntity::TryInstance(), nullptr);
}

// ---- MonoSimpleSingleton ------------------------------------------------------------------------

TEST_F(SingletonTest, MonoSimpleSingletonIsTheLastToWakeAndGoesWithItsScene) {
  EXPECT_EQ(ProbeSceneSingleton::TryInstance(), nullptr);  // never made on demand
  // The function runs on every load of scene 2, so each load wakes a new component. The last part
  // of this test relies on that.
  SceneGraph::Instance().RegisterScene(2, "Game", [] {
    SceneObject::Create("Field")->AddComponent<ProbeSceneSingleton>();
  });
  SceneGraph::Instance().LoadSceneNow(2);
  ProbeSceneSingleton* first = ProbeSceneSingleton::TryInstance();
  ASSERT_NE(first, nullptr);
  ProbeSceneSingleton* later = SceneObject::Create("Other")->AddComponent<ProbeSceneSingleton>();
  EXPECT_EQ(ProbeSceneSingleton::TryInstance(), later);
  Frame();
  // Both components wake as they are added, and both start in the one frame above. Being replaced
  // as the instance does not keep the first from starting.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"Mono.OnAwake", "Mono.OnAwake", "Mono.OnStart", "Mono.OnStart"}));
  // Unloading the scene leaves no way to reach the destroyed component.
  SceneGraph::Instance().LoadSceneNow(1);
  EXPECT_EQ(ProbeSceneSingleton::TryInstance(), nullptr);
  // The next scene's instance takes over.
  SceneGraph::Instance().LoadSceneNow(2);
  // Tested against null and not against the first pointer, since a new component may be given the
  // address of a freed one.
  EXPECT_NE(ProbeSceneSingleton::TryInstance(), nullptr);
}

TEST_F(SingletonTest, MonoSimpleSingletonCanBeSetAndClearedByHand) {
  ProbeSceneSingleton* placed = SceneObject::Create("Field")->AddComponent<ProbeSceneSingleton>();
  // Clears the registration alone; the component lives on in the scene and can be set again below.
  ProbeSceneSingleton::SetInstance(nullptr);
  EXPECT_EQ(ProbeSceneSingleton::TryInstance(), nullptr);
  ProbeSceneSingleton::SetInstance(placed);
  EXPECT_EQ(ProbeSceneSingleton::TryInstance(), placed);
}

// ---- Singleton ----------------------------------------------------------------------------------

TEST_F(SingletonTest, SingletonIsDefaultConstructedOnceOnFirstAccess) {
  ProbePlain::constructed = 0;
  ProbePlain& first = ProbePlain::Instance();
  EXPECT_EQ(&ProbePlain::Instance(), &first);
  EXPECT_EQ(ProbePlain::constructed, 1);
  SceneGraph::Instance().Reset();  // a plain object does not live in the scene graph
  EXPECT_EQ(&ProbePlain::Instance(), &first);
}

// ---- ScriptableSingleton ------------------------------------------------------------------------

TEST_F(SingletonTest, ScriptableSingletonReadsItsSettingsAssetOrFallsBackToDefaults) {
  struct Case {
    const char* what;
    // With nullopt no file is written, which is the "missing" case.
    std::optional<std::string> file;  // settings/ProbeSettings.json
    std::string title;
    int count;
    size_t errorLines;
  };
  // A missing file is quiet, while an unreadable one logs one line. In the last row "x" is a valid
  // title, yet the expected title is "built-in": one bad member makes the whole asset fall back,
  // so no half-read settings remain.
  const Case cases[] = {
      {"authored", R"({"title": "authored", "count": 3})", "authored", 3, 0},
      {"a member left out keeps its default", R"({"count": 4})", "built-in", 4, 0},
      {"missing", std::nullopt, "built-in", 7, 0},
      {"not JSON", "{ title: ", "built-in", 7, 1},
      {"a member of the wrong type", R"({"title": "x", "count": "many"})", "built-in", 7, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new directory for each case, so the file of an earlier row cannot be found by a later one.
    fwtest::TempDir settings;
    if (c.file) settings.Write("ProbeSettings.json", *c.file);
    // Has to come before the first Instance() of the turn, because the asset is looked up then and
    // not again.
    engine::Assets::SetSettingsDir(settings.Path().string());
    fwtest::LogCapture log;
    ProbeSettings& s = ProbeSettings::Instance();
    EXPECT_EQ(s.title, c.title);
    EXPECT_EQ(s.count, c.count);
    EXPECT_EQ(log.CountContaining("ProbeSettings"), c.errorLines);
    // Looked up once: a later change of the file is not seen.
    settings.Write("ProbeSettings.json", R"({"title": "changed"})");
    EXPECT_EQ(&ProbeSettings::Instance(), &s);
    EXPECT_EQ(ProbeSettings::Instance().title, c.title);
    // Drops the instance so that the next row looks up its own file.
    SingletonRegistry::ResetAllForTests();
  }
}

}  // namespace
