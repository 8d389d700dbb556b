/*
 * Collects what each manager wants done with its record, then carries it out on the save store.
 * Pausing, quitting and direct SaveAll() calls all end in Save(). It gathers the answers before it
 * writes, so the records can share one transaction.
 */
#include "framework/data/DataRoot.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/store/SaveStore.h"
#include "framework/data/DataSingletonBase.h"

namespace NimboFramework {

void DataRoot::AddData(engine::SceneObject* data) {
  // The root itself is skipped, as an object cannot be its own parent.
  if (data != nullptr && data != Object()) data->SetParent(Object());
}

bool DataRoot::SaveAll() {
  // Every active manager under the root.
  std::vector<DataSingletonBase*> managers;
  Object()->GetComponentsInChildren(managers);
  return Save(managers);
}

bool DataRoot::Save(const std::vector<DataSingletonBase*>& managers) {
  // 1. Ask each active manager.
  std::vector<std::pair<std::string, std::string>> writes;
  std::vector<std::string> deletes;
  for (DataSingletonBase* manager : managers) {
    if (manager == nullptr || !manager->IsActiveAndEnabled()) continue;
    std::string text;
    switch (manager->PrepareAutoSave(text)) {
      case DataSingletonBase::AutoSaveStep::Write: writes.emplace_back(manager->StoreKey(), std::move(text)); break;
      case DataSingletonBase::AutoSaveStep::Delete: deletes.push_back(manager->StoreKey()); break;
      case DataSingletonBase::AutoSaveStep::Skip: break;
    }
  }
  // 2. Write the records in one transaction, then delete the cleared keys.
  engine::SaveStore& store = engine::SaveStore::Default();
  // With no records to write, the store's SaveMany is not called and the step counts as success.
  bool ok = writes.empty() || store.SaveMany(writes);
  // Delete stands left of && so that each key is tried even after an earlier failure; these
  // deletions are outside the transaction.
  for (const std::string& key : deletes) ok = store.Delete(key) && ok;
  return ok;
}

void DataRoot::OnApplicationPause(bool paused) {
  if (paused) SaveAll();
}

void DataRoot::OnApplicationQuit() { SaveAll(); }

}  // namespace NimboFramework
