// The display component bound to one field of a record.
#include <string>

#include "FrameworkTestSupport.h"
#include "SampleRecords.h"
#include "engine/json/Json.h"
#include "engine/scene/SceneObject.h"
#include "framework/data/DataBaseGUIReceiver.h"

using namespace NimboFramework;
using namespace fwtest;
using engine::SceneObject;

namespace {

// Checks when a display component refreshes and what it reads from the record it is bound to. A
// small probe subclass supplies the watched record and counts the hooks its base calls. The tests
// put the probe on a scene object with a record and a field name, then raise changes, switch the
// object off and on or read the field, and compare counters, values and log lines.
class CoinsLabel : public DataBaseGUIReceiver<SampleData> {
 public:
  CoinsLabel(SampleData* watched, std::string field, bool autoOn = true)
      : DataBaseGUIReceiver(std::move(field), autoOn), watched_(watched) {}
  int refreshes = 0;
  int enables = 0, disables = 0, awakes = 0;
  // Empty when the field name given at construction matches no field of the record.
  bool FieldFound() const { return _fieldInfo.has_value(); }

 protected:
  SampleData* GetData() override { return watched_; }
  void OnAwake() override { ++awakes; }
  void OnEnableProc() override { ++enables; }
  void OnDisableProc() override { ++disables; }
  void OnValueChanged() override { ++refreshes; }

 private:
  SampleData* watched_;
};

class ReceiverTest : public FrameworkTest {};

TEST_F(ReceiverTest, RefreshesOnEnableAndOnChangesOfTheVeryRecordItWatches) {
  SampleData watched, sameClassOther;
  auto* label = SceneObject::Create("Coins")->AddComponent<CoinsLabel>(&watched, "coins");
  EXPECT_TRUE(label->FieldFound());
  EXPECT_EQ(label->awakes, 1);
  EXPECT_EQ(label->refreshes, 1);  // at once when enabled
  EXPECT_EQ(label->enables, 1);
  watched.DataChanged();
  EXPECT_EQ(label->refreshes, 2);
  SampleData equalCopy = watched;
  equalCopy.DataChanged();          // equal is not the same record
  sameClassOther.DataChanged();
  // Still 2: one refresh for enabling and one for the watched record; the calls on the two other
  // records add nothing.
  EXPECT_EQ(label->refreshes, 2);
}

TEST_F(ReceiverTest, WithAutoChangeOffItRefreshesOnlyWhenEnabled) {
  SampleData watched;
  auto* label = SceneObject::Create("Coins")->AddComponent<CoinsLabel>(&watched, "coins", false);
  // With the flag off this change is ignored, so the count stays at the 1 from enabling; the later
  // off and on makes it 2.
  watched.DataChanged();
  EXPECT_EQ(label->refreshes, 1);
  label->Object()->SetActive(false);
  label->Object()->SetActive(true);
  EXPECT_EQ(label->refreshes, 2);
}

TEST_F(ReceiverTest, ADisabledReceiverStopsListening) {
  SampleData watched;
  SceneObject* o = SceneObject::Create("Coins");
  auto* label = o->AddComponent<CoinsLabel>(&watched, "coins");
  o->SetActive(false);
  EXPECT_EQ(label->disables, 1);
  watched.DataChanged();
  EXPECT_EQ(label->refreshes, 1);
  SceneObject::Destroy(o);
  Frame();
  watched.DataChanged();  // the destroyed receiver is not reached
  // The label pointer must not be read after Destroy, so the event's own subscriber count shows
  // that the subscription is gone.
  EXPECT_EQ(DataBase::DataChangedEvent.Count(), 0u);
}

TEST_F(ReceiverTest, GetValueReadsTheBoundFieldAsItsOwnTypeOnly) {
  SampleData watched;
  watched.coins = 250;
  watched.name = "Ann";
  auto* coins = SceneObject::Create("Coins")->AddComponent<CoinsLabel>(&watched, "coins");
  auto* name = SceneObject::Create("Name")->AddComponent<CoinsLabel>(&watched, "name");
  EXPECT_EQ(coins->GetValue<int>(), 250);
  EXPECT_EQ(name->GetValue<std::string>(), "Ann");
  EXPECT_EQ(coins->GetValue(), engine::Json(250));
  watched.coins = 251;  // read afresh every time
  EXPECT_EQ(coins->GetValue<int>(), 251);
  // Opened after the matching reads, so the log covers just the two mismatched ones. Even int to
  // double is refused, not converted, and each refusal logs the field name once.
  fwtest::LogCapture log;
  EXPECT_FALSE(coins->GetValue<std::string>().has_value());
  EXPECT_FALSE(coins->GetValue<double>().has_value());
  EXPECT_EQ(log.CountContaining("'coins'"), 2u);
}

TEST_F(ReceiverTest, AnUnknownFieldNameIsReportedAndReadsAsNone) {
  SampleData watched;
  // The capture must exist before AddComponent, because the unknown name is reported while the
  // component is being added, not at the first read.
  fwtest::LogCapture log;
  auto* label = SceneObject::Create("Gems")->AddComponent<CoinsLabel>(&watched, "gems");
  EXPECT_FALSE(label->FieldFound());
  EXPECT_EQ(log.CountContaining("'gems'"), 1u);
  EXPECT_FALSE(label->GetValue<int>().has_value());
  EXPECT_TRUE(label->GetValue().is_null());
  EXPECT_EQ(label->refreshes, 1);  // it still shows, once
}

}  // namespace
