/*
 * Supplies small records and the managers that hold them for the data tests. Each record's
 * VisitFields hands its members to a visitor under text keys. SampleManager draws its defaults
 * from SampleDataDefault, while OtherManager and NoAutoManager return a freshly constructed
 * record. SampleManager's OnAwake and OnStart append to the shared g_managerCalls, and its hooks
 * leave what they saw in public fields for a test to read later. Nothing here empties that list,
 * so a test that compares it whole has to clear it first.
 */
#pragma once
// Records and data managers of the data tests; their defaults assets are in data/.
#include <string>
#include <vector>

#include "framework/data/DataBase.h"
#include "framework/data/DataDefault.h"
#include "framework/data/DataSingleton.h"
#include "framework/data/TimeValue.h"

namespace fwtest {

struct Stage {
  int id = 0;
  std::vector<int> stars;
  // Members are passed as lvalues, so a visitor can fill them as well as read them. A member left
  // out here is invisible to every visitor, though operator== still compares it.
  template <class V>
  void VisitFields(V& v) {
    v("id", id);
    v("stars", stars);
  }
  bool operator==(const Stage&) const = default;
};

struct SampleData : NimboFramework::DataBase {
  int coins = 1;  // the constructor's value; the defaults asset says 100
  std::string name = "constructed";
  std::vector<Stage> stages;
  NimboFramework::TimeValue<int> videosToday;
  NimboFramework::TimeValue<bool> signedToday;
  template <class V>
  void VisitFields(V& v) {
    v("coins", coins);
    v("name", name);
    v("stages", stages);
    v("videosToday", videosToday);
    v("signedToday", signedToday);
  }
  bool operator==(const SampleData&) const = default;
};

class SampleDataDefault : public NimboFramework::DataDefault<SampleDataDefault, SampleData> {};
class AbsentDataDefault : public NimboFramework::DataDefault<AbsentDataDefault, SampleData> {};

struct OtherData : NimboFramework::DataBase {
  int level = 1;
  template <class V>
  void VisitFields(V& v) {
    v("level", level);
  }
};

struct NoAutoData : NimboFramework::DataBase {
  int seen = 0;
  template <class V>
  void VisitFields(V& v) {
    v("seen", seen);
  }
};

inline std::vector<std::string> g_managerCalls;

class SampleManager : public NimboFramework::DataSingleton<SampleManager, SampleData> {
 public:
  // The manager writes to its own data, as OnPreSave does to name, so it asks for a clone and not
  // for the shared default.
  SampleData Default() override { return SampleDataDefault::Instance().CloneData(); }
  int preSaves = 0;
  bool parentWasRootAtAwake = false;
  // Neither the constructor's 1 nor the asset's 100, so -1 shows that OnAwake has not run.
  int coinsAtAwake = -1;

 protected:
  void OnAwake() override {
    g_managerCalls.push_back("OnAwake");
    coinsAtAwake = data.coins;
    parentWasRootAtAwake = Object()->Parent() != nullptr && Object()->Parent()->Name() == "DataRoot";
  }
  void OnStart() override { g_managerCalls.push_back("OnStart"); }
  void OnPreSave() override {
    ++preSaves;
    data.name = "captured";  // as the game captures its board before saving
  }
};

class OtherManager : public NimboFramework::DataSingleton<OtherManager, OtherData> {
 public:
  OtherData Default() override { return OtherData{}; }
};

class NoAutoManager : public NimboFramework::DataSingleton<NoAutoManager, NoAutoData> {
 public:
  NoAutoData Default() override { return NoAutoData{}; }

 protected:
  bool IsAutoSave() override { return false; }
};

}  // namespace fwtest
