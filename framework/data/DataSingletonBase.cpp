/*
 * Moves a manager's record between its text form and the save store: reading at creation, explicit
 * saves and deletes, and preparing the automatic save. LoadStored also decides whether later saves
 * may write, by setting writesHeld_; nothing here clears it again, and both SaveNow and
 * PrepareAutoSave respect it. PrepareAutoSave does not touch the store itself; it returns the step
 * and the text for its caller to act on.
 */
#include "framework/data/DataSingletonBase.h"

#include <cmath>
#include <optional>

#include "engine/core/WallClock.h"
#include "engine/store/SaveStore.h"
#include "engine/util/Log.h"
#include "framework/core/RecordText.h"

namespace NimboFramework {

DataSingletonBase::AutoSaveStep DataSingletonBase::PrepareAutoSave(std::string& text) {
  if (!IsAutoSave()) return AutoSaveStep::Skip;
  // Tested before the hold, so clear-all still deletes the key of a manager that holds its writes.
  if (ClearAllSet()) return AutoSaveStep::Delete;
  if (writesHeld_) return AutoSaveStep::Skip;
  // Runs before the text is made, so that what it changes in the record is part of what gets
  // written.
  OnPreSave();
  text = RecordTextForSave();
  return AutoSaveStep::Write;
}

bool DataSingletonBase::LoadStored(const std::string& key,
                                   const std::function<bool(std::string_view, std::string&)>& read) {
  engine::SaveStore& store = engine::SaveStore::Default();
  // 1. The stored text; none on a first run, or when the store cannot be read.
  std::optional<std::string> text = store.Load(key);
  if (!text) {
    // An empty error text is what separates "no stored copy" from a failed read; only the failure
    // holds writes.
    if (store.LastError().empty()) return false;
    writesHeld_ = true;
    engine::LogError(key + ": the saved record could not be read from the save store (" + store.LastError() +
                     "); starting from the defaults, and nothing is written over the stored copy this run");
    return false;
  }
  // 2. Read it into the record.
  std::string reason;
  if (RecordText::AllMembersNull(*text)) reason = "every member is null";
  else if (read(*text, reason)) return true;
  // 3. Unreadable: keep the text aside before anything can overwrite it.
  auto stamp = static_cast<long long>(std::floor(engine::WallClock::Now() * 1000));
  // A clock reading of 1700000000.25 seconds gives a key ending in ".corrupt.1700000000250".
  std::string asideKey = key + ".corrupt." + std::to_string(stamp);
  // Once the copy is aside, writes stay allowed and the next save may replace the text under
  // `key`.
  if (store.Save(asideKey, *text)) {
    engine::LogError(key + ": the saved record is unreadable (" + reason +
                     "); starting from the defaults, the unreadable copy is kept under \"" + asideKey + "\"");
  } else {
    writesHeld_ = true;
    engine::LogError(key + ": the saved record is unreadable (" + reason +
                     ") and could not be kept aside; starting from the defaults, and nothing is written over "
                     "the stored copy this run");
  }
  return false;
}

bool DataSingletonBase::SaveNow() {
  if (writesHeld_) {
    engine::LogWarn(StoreKey() + " is not saved: its stored copy could not be read or kept aside this run");
    return false;
  }
  OnPreSave();
  return engine::SaveStore::Default().Save(StoreKey(), RecordTextForSave());
}

bool DataSingletonBase::ClearNow() { return engine::SaveStore::Default().Delete(StoreKey()); }

}  // namespace NimboFramework
