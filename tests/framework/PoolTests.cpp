// The resource catalogue and the object pools: look-ups by kind, cloning templates, taking and
// giving back pooled objects, automatic ends, the idle sweep and pooled effects.
//
// Sections
//   1. probe components and templates
//   2. fixtures
//   3. the catalogue: templates
//   4. the catalogue: settings assets and other kinds
//   5. pools: taking and giving back
//   6. pools: automatic ends
//   7. pools: the idle sweep
//   8. pools: lifetime across scenes and destruction
//   9. pooled effects
#include <memory>
#include <string>
#include <vector>

#include "FrameworkTestSupport.h"
#include "engine/app/Engine.h"
#include "engine/core/Time.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/scene/SceneGraph.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/EntitySingleton.h"
#include "framework/popup/PopupBase.h"
#include "framework/res/AssetDictionary.h"
#include "framework/res/PoolManager.h"
#include "framework/res/PoolMgrExternal.h"
#include "framework/res/PoolObject.h"
#include "framework/res/ResManager.h"
#include "framework/res/TemplateHolder.h"
#include "framework/res/TemplateRegistration.h"

using namespace NimboFramework;
using engine::SceneGraph;
using engine::SceneObject;
using engine::Vec3;

namespace {

// ---- 1. probe components and templates --------------------------------------------------------

// Notes whether it woke and was enabled, and whether its sibling existed when it woke.
struct Probe : engine::Component {
  // Set by the callbacks and never cleared, so they tell what has happened to this copy since it
  // was built.
  bool awoke = false, enabled = false, sawSibling = false;
  // Defined further down, because GetComponent needs Sibling to be a complete type.
  void Awake() override;
  void OnEnable() override { enabled = true; }
};
// An empty marker. It serves to show when a neighbour exists, and as a component that a pooled
// template lacks.
struct Sibling : engine::Component {};
void Probe::Awake() {
  awoke = true;
  // The ProbeThing template adds Sibling after Probe. Finding it here therefore means that waking
  // waited until the builder had finished.
  sawSibling = Object()->GetComponent<Sibling>() != nullptr;
}

// Two classes with a common base, so look-ups by base class and by exact class can be told apart.
class CatalogPopupA : public PopupBase {};
class CatalogPopupB : public PopupBase {};

// A settings record: VisitFields ties each JSON name to a member, and a name the file leaves out
// keeps the initial value given here.
struct ProbeConfig {
  std::string title = "built-in";
  int level = 1;
  template <class V>
  void VisitFields(V& v) {
    v("title", title);
    v("level", level);
  }
};
// A second kind of record, used to show that a look-up by kind does not return assets of another
// kind.
struct OtherConfig {
  int value = 0;
  template <class V>
  void VisitFields(V& v) {
    v("value", value);
  }
};
// A plain record without VisitFields. It is registered as an object in memory and not read from a
// settings file.
struct ProbeSprite {
  int width = 0;
};

class CatalogEntity : public EntitySingleton<CatalogEntity> {
 public:
  // Stays 0 unless the template's builder set it, which shows whether the entity came from the
  // catalogue.
  int fromTemplate = 0;
};

// Registered the way a class's own .cpp file registers its template.
void BuildRegisteredAtStart(SceneObject& root) { root.AddComponent<Probe>(); }
// Registers the builder during static initialisation, under the name given as the first argument.
// No fixture registers or unregisters it, so it is there for any test in the program.
NIMBO_TEMPLATE(RegisteredAtStart, BuildRegisteredAtStart);

// Fills the catalogue with the pooled templates. They share placement and components and differ
// only in the PoolObject fields that decide grouping, idle limit and automatic end.
void RegisterPoolTemplates() {
  // Each pooled template: placed at (1, 2), a PoolObject set up by `edit`, and a Probe.
  auto pooled = [](std::function<void(PoolObject&)> edit) {
    // The builder keeps its own copy of edit, because the catalogue runs it long after this
    // function has returned.
    return [edit](SceneObject& root) {
      root.SetLocalPosition({1, 2, 0});
      // The fields are set while the object is still being built, so they are in place when it is
      // first activated.
      edit(*root.AddComponent<PoolObject>());
      root.AddComponent<Probe>();
    };
  };
  ResManager::RegisterTemplate("Chip", pooled([](PoolObject&) {}));
  // The poolName makes a group: such objects sit under a child object named Chips, both in use and
  // when parked.
  ResManager::RegisterTemplate("GroupChip", pooled([](PoolObject& p) { p.poolName = "Chips"; }));
  // With autoDestroy set, the object's own limit of 5 seconds idle replaces the 120 seconds that
  // hold without it.
  ResManager::RegisterTemplate("QuickIdle", pooled([](PoolObject& p) {
                                 p.autoDestroy = true;
                                 p.destroyInterval = 5;
                               }));
  // Makes a template that ends by itself after one second. Action and clock are copied into the
  // inner lambda because they are gone by the time it runs, while pooled is only needed during
  // this call and can be taken by reference.
  auto autoEnd = [&](StopAction action, bool unscaled) {
    return pooled([=](PoolObject& p) {
      p.autoRecycle = true;
      p.duration = 1;
      p.stopAction = action;
      p.unscaleTime = unscaled;
    });
  };
  ResManager::RegisterTemplate("RecycleChip", autoEnd(StopAction::Recycle, false));
  ResManager::RegisterTemplate("DisableChip", autoEnd(StopAction::Disable, false));
  ResManager::RegisterTemplate("DestroyChip", autoEnd(StopAction::Destroy, false));
  ResManager::RegisterTemplate("CallbackChip", autoEnd(StopAction::Callback, false));
  // Like RecycleChip but counting real time, so its end comes even while the time scale is zero.
  ResManager::RegisterTemplate("RealTimeChip", autoEnd(StopAction::Recycle, true));
}

// ---- 2. fixtures ------------------------------------------------------------------------------

class ResTest : public fwtest::FrameworkTest {
 protected:
  // Runs whole engine frames. The pool tests count on 60 frames to the second, so three of them
  // make 0.05 s.
  static void Run(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Engine::Instance().RunFrame();
  }
  // Measured in unscaled time, because game time stands still at time scale zero and the loop
  // would not end. The small allowance keeps rounding in the summed frame times from adding a
  // frame beyond the one that reaches the target.
  static void RunSeconds(double seconds) {
    const double until = engine::Time::unscaledTime() + seconds - 1e-6;
    while (engine::Time::unscaledTime() < until) Run();
  }
};

class ResManagerTest : public ResTest {
 protected:
  void SetUp() override {
    ResTest::SetUp();
    // Points the settings at an empty folder, so a test sees only the catalogue file and assets it
    // writes itself.
    engine::Assets::SetSettingsDir(settings_.Path().string());
    // Probe is added before Sibling on purpose: if components woke as they were added, Probe would
    // not see its neighbour.
    ResManager::RegisterTemplate("ProbeThing", [](SceneObject& root) {
      root.SetLocalPosition({1, 2, 0});
      root.AddComponent<Probe>();
      root.AddComponent<Sibling>();
    });
    ResManager::RegisterTemplate("CatalogPopupA", [](SceneObject& root) { root.AddComponent<CatalogPopupA>(); });
    ResManager::RegisterTemplate("CatalogPopupB", [](SceneObject& root) { root.AddComponent<CatalogPopupB>(); });
  }
  void TearDown() override {
    // Registered templates outlast a reset of the singletons, so they are taken out by name. The
    // list includes names that only single tests register, and for other tests those removals find
    // nothing.
    for (const char* name : {"ProbeThing", "CatalogPopupA", "CatalogPopupB", "CatalogEntity", "Throws"})
      ResManager::UnregisterTemplate(name);
    ResTest::TearDown();
  }
  // Turns component pointers into object names, so that a failure prints something readable.
  static std::vector<std::string> NamesOf(const std::vector<PopupBase*>& popups) {
    std::vector<std::string> names;
    for (PopupBase* popup : popups) names.push_back(popup->Object()->Name());
    return names;
  }

  fwtest::TempDir settings_;
};

class PoolTest : public ResTest {
 protected:
  void SetUp() override {
    ResTest::SetUp();
    RegisterPoolTemplates();
  }
  void TearDown() override {
    // Spark and Flash are registered by the effects test alone but are removed here, so they go
    // even when that test stops early.
    for (const char* name : {"Chip", "GroupChip", "QuickIdle", "RecycleChip", "DisableChip", "DestroyChip",
                             "CallbackChip", "RealTimeChip", "Spark", "Flash"})
      ResManager::UnregisterTemplate(name);
    ResTest::TearDown();
  }
  static PoolManager& Pools() { return PoolManager::Instance(); }
  // Gives the PoolObject of a freshly taken object, or null when nothing was made. Parent comes
  // before active here, the reverse of CreateObject, because tests pass a parent more often.
  static PoolObject* Take(const std::string& name, SceneObject* parent = nullptr, bool active = true) {
    SceneObject* object = Pools().CreateObject(name, active, parent);
    return object != nullptr ? object->GetComponent<PoolObject>() : nullptr;
  }
};

// ---- 3. the catalogue: templates --------------------------------------------------------------

TEST_F(ResManagerTest, LoadAllByComponentGivesOneEntryPerTemplateCarryingIt) {
  // Asking for the base class finds templates whose root carries a derived component.
  std::vector<PopupBase*> popups = ResManager::Instance()->LoadAll<PopupBase>();
  EXPECT_EQ(NamesOf(popups), (std::vector<std::string>{"CatalogPopupA", "CatalogPopupB"}));
  for (PopupBase* popup : popups) {
    EXPECT_FALSE(popup->Object()->ActiveInHierarchy()) << "the stored copies stay inert";
    // The copies hang under the template holder, apart from the objects of the scene.
    EXPECT_EQ(popup->Object()->Parent(), TemplateHolder::Object());
  }
  // The second call gives the very same pointers, so look-ups do not build new copies.
  EXPECT_EQ(ResManager::Instance()->LoadAll<PopupBase>(), popups) << "stored once";
  EXPECT_EQ(ResManager::Instance()->LoadAll<CatalogPopupB>().size(), 1u);

  EXPECT_NE(ResManager::Instance()->Load<Probe>("ProbeThing"), nullptr);
  EXPECT_EQ(ResManager::Instance()->Load<Probe>("CatalogPopupA"), nullptr) << "that template carries no Probe";
  // Without a name the class name is used as the template name.
  EXPECT_EQ(ResManager::Instance()->Load<CatalogPopupA>()->Object()->Name(), "CatalogPopupA");
  EXPECT_NE(ResManager::Instance()->Load<Probe>("RegisteredAtStart"), nullptr)
      << "registered by NIMBO_TEMPLATE while the program started";
}

// Clones once by template name and once by class name, and checks placement, layer and waking. The
// placement is local here; objects taken from a pool keep the template's world position instead.
TEST_F(ResManagerTest, CreateEntityClonesUnderItsParentKeepingLocalPlacementAndWakesIt) {
  SceneObject* parent = SceneObject::Create("Parent");
  // Away from the origin, so that local and world position differ and a mix-up of the two would
  // show.
  parent->SetPosition({10, 0, 0});
  parent->SetLayer(7);
  struct Case {
    const char* what;
    // Empty means that the template is found by the class name, through the branch for
    // CatalogPopupA.
    std::string n;
    std::string expectedName;
  };
  const Case cases[] = {
      {"named", "ProbeThing", "ProbeThing"},
      {"by class name", "", "CatalogPopupA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject* clone = nullptr;
    if (c.n.empty()) {
      CatalogPopupA* popup = ResManager::Instance()->CreateEntity<CatalogPopupA>("", parent);
      ASSERT_NE(popup, nullptr);
      clone = popup->Object();
      EXPECT_TRUE(popup->IsActiveAndEnabled());
    } else {
      Probe* probe = ResManager::Instance()->CreateEntity<Probe>(c.n, parent);
      ASSERT_NE(probe, nullptr);
      clone = probe->Object();
      EXPECT_TRUE(probe->awoke && probe->enabled) << "wake and enable run during the cloning";
      EXPECT_TRUE(probe->sawSibling) << "nothing wakes before the whole copy is built";
      EXPECT_EQ(clone->LocalPosition(), (Vec3{1, 2, 0}));
      // The parent's (10, 0, 0) plus the template's local (1, 2, 0).
      EXPECT_EQ(clone->Position(), (Vec3{11, 2, 0}));
    }
    EXPECT_EQ(clone->Parent(), parent);
    EXPECT_EQ(clone->Name(), c.expectedName);
    EXPECT_EQ(clone->Layer(), 7) << "built on its parent's layer";
  }
  // The untyped form gives the object itself. With no parent it stands at the top of the scene,
  // and its components wake just the same.
  SceneObject* plain = ResManager::Instance()->CreateEntity("ProbeThing", nullptr);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->Parent(), nullptr);
  EXPECT_TRUE(plain->GetComponent<Probe>()->awoke);
}

// Each refusal must give null, log its reason once and leave no half-made object in the scene.
TEST_F(ResManagerTest, CreateEntityRefusesWhatItCannotMake) {
  // The exception must be caught inside CreateEntity, and its text has to appear in the log line.
  ResManager::RegisterTemplate("Throws", [](SceneObject&) { throw std::runtime_error("no art"); });
  struct Case {
    const char* what;
    std::function<bool()> create;  // true when something was made
    const char* logged;
  };
  const Case cases[] = {
      {"no such template", [] { return ResManager::Instance()->CreateEntity<Probe>("Nope", nullptr) != nullptr; },
       "template 'Nope' is not in the catalogue; register it beside its class"},
      {"no such template, untyped", [] { return ResManager::Instance()->CreateEntity("Nope", nullptr) != nullptr; },
       "template 'Nope' is not in the catalogue"},
      {"a template without that component",
       [] { return ResManager::Instance()->CreateEntity<CatalogPopupB>("ProbeThing", nullptr) != nullptr; },
       "template 'ProbeThing' carries no CatalogPopupB on its root"},
      {"a builder that throws", [] { return ResManager::Instance()->CreateEntity("Throws", nullptr) != nullptr; },
       "template 'Throws' could not be built (no art)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Counted before the attempt. The first attempt may also create the template holder, which
    // stays, hence the one extra object allowed below.
    const size_t objects = SceneGraph::Instance().ObjectCount();
    fwtest::LogCapture log;
    EXPECT_FALSE(c.create());
    EXPECT_EQ(log.CountContaining(c.logged), 1u);
    // Destruction is completed by a frame, so a clone that was made and then rejected is gone
    // before the count is taken.
    Run();
    EXPECT_LE(SceneGraph::Instance().ObjectCount(), objects + 1) << "nothing left behind but the holder";
  }
}

TEST_F(ResManagerTest, EntitySingletonsAreClonedFromTheCatalogue) {
  // The value 42 differs from the member's initial 0, so it can only come from this builder.
  ResManager::RegisterTemplate("CatalogEntity", [](SceneObject& root) {
    root.AddComponent<CatalogEntity>()->fromTemplate = 42;
  });
  // The first use of Instance makes the entity by cloning the template that bears the class name.
  CatalogEntity* entity = &CatalogEntity::Instance();
  ASSERT_NE(entity, nullptr);
  EXPECT_EQ(entity->fromTemplate, 42);
  EXPECT_EQ(entity->Object()->Name(), "CatalogEntity");
}

TEST_F(ResManagerTest, AssetDictionaryFindsCategoriesAndFiltersTheirAssets) {
  AssetDictionary dictionary;
  // Category makes the category when it is first named. With one argument MakeSettings uses the
  // name as the kind too; the second argument, as in the next line, gives a kind of its own.
  dictionary.Category("SettingsAsset").Put(ResAsset::MakeSettings("TutorialConfig"));
  dictionary.Category("SettingsAsset").Put(ResAsset::MakeSettings("HardTutorial", "TutorialConfig"));
  dictionary.Category("SettingsAsset").Put(ResAsset::MakeSettings("AudioClipSetting"));
  // Makes an empty category, which can then be looked up and filtered like one with assets.
  dictionary.Category("Other");
  // The name is already filed, so this replaces the earlier entry and its kind becomes
  // AudioClipSetting2.
  dictionary.Category("SettingsAsset").Put(ResAsset::MakeSettings("AudioClipSetting", "AudioClipSetting2"));

  ASSERT_TRUE(dictionary.ContainsKey("SettingsAsset"));
  EXPECT_FALSE(dictionary.ContainsKey("SceneObject"));
  // An unknown category is given as null, so callers have to check before they filter.
  EXPECT_EQ(dictionary["SceneObject"], nullptr);
  const AssetKeyValue* settings = dictionary["SettingsAsset"];
  ASSERT_NE(settings, nullptr);
  // Four assets were put in under three different names.
  EXPECT_EQ(settings->values.size(), 3u) << "a name is filed once; the later one replaces it";
  auto tutorials = settings->FindAll([](const ResAsset& a) { return a.SettingsKind() == "TutorialConfig"; });
  ASSERT_EQ(tutorials.size(), 2u);
  EXPECT_EQ(tutorials[1].name, "HardTutorial");
  EXPECT_EQ(settings->Select([](const ResAsset& a) { return a.SettingsKind(); }),
            (std::vector<std::string>{"TutorialConfig", "TutorialConfig", "AudioClipSetting2"}));
  EXPECT_TRUE(dictionary["Other"]->FindAll([](const ResAsset&) { return true; }).empty());
}

// ---- 4. the catalogue: settings assets and other kinds ----------------------------------------

TEST_F(ResManagerTest, SettingsAssetsAreFoundByNameAndKindInTheSettingsCategory) {
  // A bare text in values is name and kind in one, while an object can give a kind that differs
  // from its name. HardProbe is thus a second ProbeConfig. Unwritten has no file behind it and,
  // being of another kind, does not disturb the look-ups.
  settings_.Write("ResManager.json",
                  R"({"resFolders": ["assets/settings"], "resDic": {"dic": [
                       {"key": "SettingsAsset", "values": ["ProbeConfig", {"name": "HardProbe", "kind": "ProbeConfig"},
                                                           "OtherConfig", "Unwritten"]}]}})");
  settings_.Write("ProbeConfig.json", R"({"title": "first", "level": 3})");
  settings_.Write("HardProbe.json", R"({"title": "hard"})");
  settings_.Write("OtherConfig.json", R"({"value": 9})");
  // The catalogue is loaded by this first use, so the files have to be written before it.
  ResManager* res = ResManager::Instance();
  EXPECT_EQ(res->resFolders, std::vector<std::string>{"assets/settings"});

  std::vector<std::shared_ptr<ProbeConfig>> all = res->LoadAll<ProbeConfig>();
  // ProbeConfig and HardProbe share the kind; the order is that of the catalogue file.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->title, "first");
  EXPECT_EQ(all[0]->level, 3);
  EXPECT_EQ(all[1]->title, "hard");
  EXPECT_EQ(all[1]->level, 1) << "members the file leaves out keep the record's defaults";

  ASSERT_NE(res->Load<ProbeConfig>(), nullptr);
  // Without a name, the asset named after the record type is meant.
  EXPECT_EQ(res->Load<ProbeConfig>()->title, "first");
  EXPECT_EQ(res->Load<ProbeConfig>("HardProbe")->title, "hard");
  EXPECT_EQ(res->Load<ProbeConfig>("OtherConfig"), nullptr) << "an asset of another kind";
  EXPECT_EQ(res->Load<ProbeConfig>("Nope"), nullptr);
  EXPECT_EQ(res->Load<OtherConfig>()->value, 9);
  // The file lists no popups at all, so these come from the templates registered in SetUp.
  EXPECT_TRUE(res->LoadAll<PopupBase>().size() >= 2) << "code templates are merged in";
}

// The catalogue file is optional. When it is missing or unusable, the code can still file settings
// assets, and the templates remain available.
TEST_F(ResManagerTest, SettingsCategoryComesFromCodeWhenTheCatalogueFileIsMissingOrBroken) {
  struct Case {
    const char* what;
    const char* catalogue;  // null: no file
    // Differs between the cases, so that an asset from the first cannot stand in for that of the
    // second.
    const char* asset;      // the settings asset the code registers
  };
  const Case cases[] = {{"no ResManager.json", nullptr, "CodedProbeA"},
                        {"a broken ResManager.json", R"({"resDic": [1, 2]})", "CodedProbeB"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fwtest::TempDir dir;
    // Has to come before the reset and the reload below, because the catalogue is read from the
    // folder that is set at that moment.
    engine::Assets::SetSettingsDir(dir.Path().string());
    if (c.catalogue) dir.Write("ResManager.json", c.catalogue);
    dir.Write(std::string(c.asset) + ".json", R"({"title": "coded"})");
    fwtest::LogCapture log;
    SingletonRegistry::ResetAllForTests();  // the catalogue loads again
    ResManager* res = ResManager::Instance();
    // A missing file is normal and stays silent, while a file that is there but unreadable is
    // reported once.
    EXPECT_EQ(log.CountContaining("settings asset 'ResManager' could not be read"), c.catalogue ? 1u : 0u);
    EXPECT_TRUE(res->LoadAll<ProbeConfig>().empty()) << "nothing of that kind filed yet";
    // Adds to the catalogue that is already loaded; the same res pointer finds the asset without
    // another reload.
    ResManager::RegisterSettings<ProbeConfig>(c.asset);
    ASSERT_EQ(res->LoadAll<ProbeConfig>().size(), 1u);
    EXPECT_EQ(res->Load<ProbeConfig>(c.asset)->title, "coded");
    EXPECT_NE(res->Load<Probe>("ProbeThing"), nullptr) << "the templates are there all the same";
  }
}

// Kinds that are neither components nor settings records are kept as shared objects, in a category
// named after their type.
TEST_F(ResManagerTest, OtherKindsComeFromTheCategoryNamedAfterTheirKind) {
  auto wide = std::make_shared<ProbeSprite>(ProbeSprite{64});
  ResManager::RegisterObject("wide", wide);
  // This form names the category by hand, so an int can be filed among the sprites. It keeps its
  // place in the list but is given as null, which means that users of LoadAll must check the
  // entries.
  ResManager::RegisterObject("ProbeSprite", "stranger", std::make_shared<int>(3));
  std::vector<std::shared_ptr<ProbeSprite>> all = ResManager::Instance()->LoadAll<ProbeSprite>();
  ASSERT_EQ(all.size(), 2u);
  // The object that was registered is handed out itself, not a copy.
  EXPECT_EQ(all[0], wide);
  EXPECT_EQ(all[1], nullptr) << "an asset that is not a ProbeSprite is given as none";
  EXPECT_EQ(ResManager::Instance()->Load<ProbeSprite>("wide")->width, 64);
  EXPECT_TRUE(ResManager::Instance()->LoadAll<double>().empty()) << "no such category";
}

// ---- 5. pools: taking and giving back ---------------------------------------------------------

TEST_F(PoolTest, AnObjectGivenBackIsReusedOnlyAfterOneTenthOfASecond) {
  PoolObject* first = Take("Chip");
  ASSERT_NE(first, nullptr);
  first->Recycle();
  Run(3);  // 0.05 s
  PoolObject* second = Take("Chip");
  // Three frames are 0.05 s, half of the rest that is needed.
  EXPECT_NE(second, first) << "recycled less than 0.1 s ago";
  second->Recycle();
  Run(7);  // 0.117 s after the first recycling
  // The first has now rested for 3 + 7 = 10 frames, about 0.167 s, and the second for 7 frames,
  // about 0.117 s. Both are ready, and the one given back earlier comes out first.
  EXPECT_EQ(Take("Chip"), first);
  EXPECT_EQ(Take("Chip"), second);
  // The first is in use again and the pool has no idle object left, so this one is new.
  EXPECT_NE(Take("Chip"), first);
}

TEST_F(PoolTest, TakingPlacesTheObjectAndGivingBackParksIt) {
  SceneObject* board = SceneObject::Create("Board");
  board->SetPosition({5, 5, 0});
  PoolObject* chip = Take("Chip", board);
  ASSERT_NE(chip, nullptr);
  SceneObject* object = chip->Object();
  EXPECT_EQ(object->Name(), "Chip");
  EXPECT_EQ(object->Parent(), board);
  // With the board at (5, 5, 0) this makes the local position (-4, -3, 0). A clone from
  // CreateEntity would instead stand at (6, 7, 0).
  EXPECT_EQ(object->Position(), (Vec3{1, 2, 0})) << "the template's own placement, world position kept";
  EXPECT_TRUE(object->GetComponent<Probe>()->enabled);
  EXPECT_FALSE(chip->IsInPool());

  object->SetPosition({7, 8, 0});
  // Lets game time move on, so the time stamped by Recycle can be told from the time of taking.
  Run(10);
  chip->Recycle();
  EXPECT_FALSE(object->ActiveSelf());
  EXPECT_EQ(object->Parent(), Pools().Object());
  EXPECT_EQ(object->Position(), (Vec3{7, 8, 0}));
  // The idle limit is counted from this stamp, which is in game time.
  EXPECT_DOUBLE_EQ(chip->destroyStartTime, engine::Time::time());
  EXPECT_TRUE(chip->IsInPool());

  chip->Recycle();  // twice: one entry
  EXPECT_EQ(Pools().IdleCount("Chip"), 1u);

  // Ten frames are about 0.167 s, enough for the object to be handed out again.
  Run(10);
  // Asked for inactive, so the caller can set it up before its components are enabled.
  SceneObject* again = Pools().CreateObject("Chip", false, board);
  EXPECT_EQ(again, object);
  EXPECT_FALSE(again->ActiveSelf()) << "taken inactive as asked";
  EXPECT_EQ(again->Parent(), board);
  EXPECT_FALSE(chip->IsInPool());
}

TEST_F(PoolTest, ParentlessObjectsGoUnderPoolTempAndGroupsGetChildren) {
  struct Case {
    const char* what;
    std::string name;
    std::string activePath;  // where it lives in use
    std::string idlePath;    // where it is parked
  };
  // A group adds one level to both paths; without one the object sits directly under PoolTemp or
  // PoolManager.
  const Case cases[] = {
      {"no group", "Chip", "PoolTemp/Chip", "PoolManager/Chip"},
      {"the template's group", "GroupChip", "PoolTemp/Chips/GroupChip", "PoolManager/Chips/GroupChip"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PoolObject* taken = Take(c.name);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->Object()->Path(), c.activePath);
    taken->Recycle();
    EXPECT_EQ(taken->Object()->Path(), c.idlePath);
  }
  EXPECT_EQ(Pools().PoolTemp()->Path(), "PoolTemp");
  // A group given by the caller is stored in the object and parks it there.
  SceneObject* object = Pools().CreateObject("Chip", true, nullptr, "Mine");
  // Unlike the template's own group, one given by the caller does not change where the object
  // lives in use. It shows only when the object is parked.
  EXPECT_EQ(object->GetComponent<PoolObject>()->poolName, "Mine");
  EXPECT_EQ(object->Path(), "PoolTemp/Chip");
  PoolMgrExternal::Recycle(object);
  EXPECT_EQ(object->Path(), "PoolManager/Mine/Chip");
}

TEST_F(PoolTest, TypedAndMissingTemplates) {
  EXPECT_EQ(Pools().CreateObject(static_cast<PoolObject*>(nullptr)), nullptr);
  Probe* probe = Pools().CreateObject<Probe>("Chip");
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(Pools().CreateObject<Sibling>("Chip"), nullptr) << "no such component on it";

  // No template of that name: an empty object of that name stands in, cached.
  SceneObject* first = Pools().CreateObject("Nameless");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Name(), "Nameless");
  EXPECT_NE(first->GetComponent<PoolObject>(), nullptr);
  SceneObject* second = Pools().CreateObject("Nameless");
  EXPECT_NE(second, first);
  EXPECT_EQ(Pools().CreateObject<PoolObject>()->Object()->Name(), "PoolObject") << "the class name as template name";

  // A template held by its caller.
  PoolObject* held = ResManager::Instance()->Load<PoolObject>("Chip");
  // The catalogue's inert copy, which serves as the template in the next call.
  ASSERT_NE(held, nullptr);
  SceneObject* fromHeld = Pools().CreateObject(held);
  EXPECT_EQ(fromHeld->Name(), "Chip");
  EXPECT_NE(fromHeld->GetComponent<Probe>(), nullptr) << "cloned by the template's builder";
}

TEST_F(PoolTest, ClearDestroysTheIdleObjectsAndKeepsTheTemplate) {
  PoolObject* a = Take("Chip");
  PoolObject* b = Take("Chip");
  PoolObject* inUse = Take("Chip");
  a->Recycle();
  b->Recycle();
  // Empties the pool at once, even of objects still in their 0.1 second rest.
  Pools().Clear("Chip");
  // A name without a pool is passed over.
  Pools().Clear("NoSuchPool");
  EXPECT_EQ(Pools().IdleCount("Chip"), 0u);
  Run();
  EXPECT_TRUE(inUse->Object()->ActiveSelf());
  PoolObject* fresh = Take("Chip");
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh->Object()->GetComponent<Probe>(), nullptr);
}

TEST_F(PoolTest, RecycleShortcutsAddAPoolObjectWhenThereIsNone) {
  SceneObject* loose = SceneObject::Create("Loose");
  auto* sibling = SceneObject::Create("LooseToo")->AddComponent<Sibling>();
  // Recycle accepts an object or one of its components, and ignores null. Neither object here came
  // from a pool, so each gets a PoolObject first.
  PoolMgrExternal::Recycle(loose);
  PoolMgrExternal::Recycle(sibling);
  PoolMgrExternal::Recycle(static_cast<SceneObject*>(nullptr));
  for (SceneObject* object : {loose, sibling->Object()}) {
    SCOPED_TRACE(object->Name());
    ASSERT_NE(object->GetComponent<PoolObject>(), nullptr);
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_EQ(object->Parent(), Pools().Object()) << "parked";
    // Parking and pooling are separate: the object hangs under the manager, but no pool lists it,
    // so it will not be handed out.
    EXPECT_FALSE(object->GetComponent<PoolObject>()->IsInPool()) << "no pool of that name";
  }
}

// ---- 6. pools: automatic ends -----------------------------------------------------------------

TEST_F(PoolTest, AutoRecyclingObjectsEndOneSecondAfterActivation) {
  struct Case {
    const char* name;
    bool activeAfter, inPoolAfter, destroyedAfter;
  };
  // Recycle puts the object into its pool, Disable merely switches it off, Destroy removes it, and
  // Callback leaves it running for other code to end.
  const Case cases[] = {
      {"RecycleChip", false, true, false},
      {"DisableChip", false, false, false},
      {"DestroyChip", false, false, true},
      {"CallbackChip", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PoolObject* taken = Take(c.name);
    SceneObject* object = taken->Object();
    // Just short of the one second the templates are set to.
    RunSeconds(0.9);
    EXPECT_TRUE(object->ActiveSelf());
    bool destroyed = false;
    // Only the address is compared, so the handler does not touch an object that is going away. It
    // refers to locals of this loop and is removed again before they end.
    SceneGraph::Instance().ObjectDestroyed.Add([&](SceneObject* o) { destroyed |= o == object; }, this);
    // Brings the time to 1.05 s, shortly past the end.
    RunSeconds(0.15);
    SceneGraph::Instance().ObjectDestroyed.Remove(this);
    EXPECT_EQ(destroyed, c.destroyedAfter);
    // Both object and taken point at freed memory after a destruction, so the checks below must be
    // skipped.
    if (destroyed) continue;
    EXPECT_EQ(object->ActiveSelf(), c.activeAfter);
    EXPECT_EQ(taken->IsInPool(), c.inPoolAfter);
  }
}

// An end belongs to one activation. If an old end outlived the recycling, it would cut short the
// next use of the same object.
TEST_F(PoolTest, RecyclingEarlierCancelsThePendingEnd) {
  PoolObject* taken = Take("RecycleChip");
  RunSeconds(0.5);
  taken->Recycle();
  RunSeconds(0.2);
  ASSERT_EQ(Take("RecycleChip"), taken);  // a new activation at 0.7 s
  // Now at 1.2 s: the first end would have come at 1.0 s, the second is due at 1.7 s.
  RunSeconds(0.5);                        // past the first end (1 s)
  EXPECT_TRUE(taken->Object()->ActiveSelf()) << "the first activation's end was cancelled";
  // Now at 1.75 s, just past the end of the second activation.
  RunSeconds(0.55);
  EXPECT_TRUE(taken->IsInPool());
}

// Automatic ends count game time unless unscaleTime is set, and the idle sweep counts game time
// too, so a paused game loses no pooled objects.
TEST_F(PoolTest, AtTimeScaleZeroGameTimeEndsAndSweepsWait) {
  PoolObject* gameTime = Take("RecycleChip");
  PoolObject* realTime = Take("RealTimeChip");
  PoolObject* idle = Take("QuickIdle");
  idle->Recycle();
  engine::Time::SetTimeScale(0);
  // Far longer than the one second of both chips and the five seconds of QuickIdle, so anything
  // still there is held by the time scale alone.
  RunSeconds(30);
  EXPECT_TRUE(gameTime->Object()->ActiveSelf());
  EXPECT_TRUE(realTime->IsInPool()) << "real time runs on";
  EXPECT_TRUE(idle->IsInPool()) << "no sweep while game time stands still";

  engine::Time::SetTimeScale(1);
  // The paused 30 seconds count for nothing; the object still needs its own second of game time.
  RunSeconds(1.05);
  EXPECT_TRUE(gameTime->IsInPool());
  // Together with the step before, about 11 seconds of game time, which covers the limit of 5
  // seconds and the wait for the next sweep.
  RunSeconds(10);
  EXPECT_EQ(Pools().IdleCount("QuickIdle"), 0u) << "swept once game time runs again";
}

// ---- 7. pools: the idle sweep -----------------------------------------------------------------

TEST_F(PoolTest, IdleObjectsAreDestroyedByTheFirstSweepAfterTheirIdleLimit) {
  struct Case {
    const char* name;
    double stillThereAt;  // seconds after recycling
    double goneBy;
  };
  // Each span starts one second before the limit and ends eleven seconds after it: 120 gives 119
  // and 131, 5 gives 4 and 16.
  const Case cases[] = {
      {"Chip", 119, 131},     // 120 s without autoDestroy
      {"QuickIdle", 4, 16},   // destroyInterval 5 s
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PoolObject* taken = Take(c.name);
    // Belongs to the same pool but is not idle, so the sweep has to leave it alone.
    PoolObject* kept = Take(c.name);  // in use the whole time
    taken->Recycle();
    // The same clock as the idle limit, which is why the loop below also compares game time.
    const double recycledAt = engine::Time::time();
    bool destroyed = false;
    SceneObject* object = taken->Object();
    // Watches for the destruction itself, because a falling IdleCount alone could also mean that
    // the object had merely been taken.
    SceneGraph::Instance().ObjectDestroyed.Add([&](SceneObject* o) { destroyed |= o == object; }, this);
    RunSeconds(c.stillThereAt);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(Pools().IdleCount(c.name), 1u);
    while (!destroyed && engine::Time::time() - recycledAt < c.goneBy) Run();
    SceneGraph::Instance().ObjectDestroyed.Remove(this);
    EXPECT_TRUE(destroyed) << "gone within " << c.goneBy << " s";
    EXPECT_EQ(Pools().IdleCount(c.name), 0u);
    EXPECT_TRUE(kept->Object()->ActiveSelf()) << "objects in use are never swept";
    kept->Recycle();
  }
}

// ---- 8. pools: lifetime across scenes and destruction -----------------------------------------

TEST_F(PoolTest, IdleObjectsSurviveSceneLoadsAndObjectsInUseDieWithTheirScene) {
  auto& graph = SceneGraph::Instance();
  graph.RegisterScene(0, "Start", [] {});
  graph.RegisterScene(1, "Game", [] {});
  // Makes scene 0 the current one before anything is taken, so PoolTemp and its children belong to
  // the scene that is about to go.
  graph.LoadSceneNow(0);
  PoolObject* idle = Take("Chip");
  PoolObject* inUse = Take("Chip");
  SceneObject* standIn = Pools().CreateObject("Nameless");
  idle->Recycle();
  bool inUseDestroyed = false;
  SceneObject* inUseObject = inUse->Object();
  graph.ObjectDestroyed.Add([&](SceneObject* o) { inUseDestroyed |= o == inUseObject; }, this);
  graph.LoadSceneNow(1);
  graph.ObjectDestroyed.Remove(this);
  (void)standIn;
  Run();

  EXPECT_TRUE(inUseDestroyed) << "PoolTemp died with the scene";
  EXPECT_TRUE(idle->IsInPool());
  // Passes the 0.1 second rest, so that the pool can hand out the idle object instead of making a
  // new one.
  Run(10);
  EXPECT_EQ(Take("Chip"), idle);
  EXPECT_EQ(idle->Object()->Path(), "PoolTemp/Chip") << "PoolTemp is made again";
  SceneObject* afterLoad = Pools().CreateObject("Nameless");
  ASSERT_NE(afterLoad, nullptr) << "the stand-in template outlives the scene it was made in";
  EXPECT_EQ(afterLoad->Name(), "Nameless");
}

TEST_F(PoolTest, AnIdleObjectDestroyedByAnyoneLeavesItsPool) {
  // Two idle objects, so the test can see that the right one leaves and the other can still be
  // taken.
  PoolObject* a = Take("Chip");
  PoolObject* b = Take("Chip");
  a->Recycle();
  b->Recycle();
  SceneObject::Destroy(a->Object());
  // Completes the destruction and also lets the 0.1 second rest pass for the survivor.
  Run(10);
  EXPECT_EQ(Pools().IdleCount("Chip"), 1u);
  // The destroyed object was given back first and would have been next in turn, so the pool must
  // not hand out its dead pointer.
  EXPECT_EQ(Take("Chip"), b);
}

// ---- 9. pooled effects ------------------------------------------------------------------------

engine::ParticleSettings BurstSettings() {
  // Short times keep the test quick: 0.2 s of emission and 0.4 s of particle life, so nothing can
  // be alive after 0.6 s.
  engine::ParticleSettings settings;
  settings.duration = 0.2f;
  settings.startLifetime = 0.4f;
  settings.bursts = {{0, 12}};
  return settings;
}

// Covers two ways for an effect to return to its pool: by the pool's own timer, and by the effect
// reporting its end. In both cases the next take must restart the same effect with new particles.
TEST_F(PoolTest, PooledEffectsComeBackWhenTheirLifeEndsAndPlayAgainWhenTaken) {
  // "Spark": recycled one second after each activation; "Flash": recycles itself as soon as its
  // particles are gone (the effect's own end, with the Callback stop action).
  ResManager::RegisterTemplate("Spark", [](SceneObject& root) {
    auto* pool = root.AddComponent<PoolObject>();
    pool->autoRecycle = true;
    pool->duration = 1;
    root.AddComponent<engine::ParticleSystem>(BurstSettings());
  });
  ResManager::RegisterTemplate("Flash", [](SceneObject& root) {
    auto* pool = root.AddComponent<PoolObject>();
    pool->autoRecycle = true;
    // Much longer than the effect itself, so the timer is not what brings Flash back.
    pool->duration = 5;
    pool->stopAction = StopAction::Callback;
    auto* effect = root.AddComponent<engine::ParticleSystem>(BurstSettings());
    // The builder runs for each clone, so the captured pointer is the PoolObject of the same clone
    // and not that of the template.
    effect->onFinished = [pool] { pool->Recycle(); };
  });
  struct Case {
    const char* name;
    double backAfter;  // seconds
  };
  // Spark waits for its one second timer. Flash is done after at most 0.2 + 0.4 = 0.6 seconds,
  // when the last particle has died.
  const Case cases[] = {{"Spark", 1.0}, {"Flash", 0.6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* effect = Pools().CreateObject<engine::ParticleSystem>(c.name);
    ASSERT_NE(effect, nullptr);
    PoolObject* pool = effect->Object()->GetComponent<PoolObject>();
    // Particles appear when the effect is updated, so one frame has to run before they are
    // counted.
    Run();
    EXPECT_TRUE(effect->IsAlive());
    EXPECT_GT(effect->ParticleCount(), 0u);
    // The additional 0.05 s, three frames, allows for the end being handled in a frame after the
    // exact moment.
    RunSeconds(c.backAfter + 0.05);
    EXPECT_TRUE(pool->IsInPool());
    EXPECT_FALSE(effect->IsAlive()) << "nothing of it is left to draw";

    // Longer than the 0.1 second rest, so the same effect is handed out again.
    RunSeconds(0.2);
    EXPECT_EQ(Pools().CreateObject<engine::ParticleSystem>(c.name), effect) << "reused";
    Run();
    EXPECT_TRUE(effect->IsAlive()) << "plays again on activation";
    EXPECT_GT(effect->ParticleCount(), 0u);
  }
}

}  // namespace
