#pragma once
// DataSingletonBase: what every data manager has whatever its record class, so that the data root
// can save them all at once at pause and quit. DataSingleton<T, D> (DataSingleton.h) is the base
// the game derives from.
//
// Loading a stored record, and what happens when it cannot be read:
//   - no stored copy: the manager starts from its defaults, nothing is logged;
//   - a stored copy that is not a readable record (not JSON, a member of the wrong type, an object
//     whose members are all null, a value its manager refuses): the
//     manager starts from its defaults, one line is logged, and the unreadable text is kept under
//     "<DataName>.corrupt.<Unix milliseconds>" before anything can overwrite it;
//   - a store that cannot be read, or an unreadable copy that could not be kept aside: the manager
//     starts from its defaults, one line is logged, and it holds its writes for the run (Save and
//     the automatic saves write nothing), so the one stored copy is never overwritten.
#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace NimboFramework {

class DataSingletonBase : public engine::Component {
 public:
  // What the automatic save does for one manager at pause and quit.
  enum class AutoSaveStep { Skip, Write, Delete };

  // Skip when the manager does not auto-save (or holds its writes), Delete when clear-all is set
  // for its class, otherwise Write: OnPreSave has run and `text` holds the record.
  AutoSaveStep PrepareAutoSave(std::string& text);
  // The key of the record in the save store.
  virtual const std::string& StoreKey() const = 0;
  // True when the stored copy could not be read or kept aside (see above).
  bool WritesHeld() const { return writesHeld_; }

  // Empty; the start-up sequence calls it on some managers only to make them exist.
  virtual void Init() {}

 protected:
  virtual void OnAwake() {}
  virtual void OnStart() {}
  virtual void OnPreSave() {}
  virtual bool IsAutoSave() { return true; }

  virtual bool ClearAllSet() const = 0;
  virtual std::string RecordTextForSave() const = 0;

  // Reads the stored copy under `key` with `read` (text -> record, false and a reason when the
  // text is refused). False when the manager must start from its defaults (see above).
  bool LoadStored(const std::string& key, const std::function<bool(std::string_view, std::string&)>& read);
  // OnPreSave, then the record under its key. False (and a log line) when it was not written.
  bool SaveNow();
  bool ClearNow();

 private:
  bool writesHeld_ = false;
};

}  // namespace NimboFramework
