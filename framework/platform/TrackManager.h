#pragma once
// TrackManager: the framework's channel to the analytics service. Nothing is queued or stored:
// each call is handed to the adapter at once, as compact JSON text.
//
//   Track("level_start", {{"level", 3}})   ->  ["level_start",{"level":3}]
//   Track("comment")                        ->  ["comment"]
//   UserSet({{"max_level", 7}})             ->  {"max_level":7}     the properties take these values
//   UserAdd({{"video_times", 1}})           ->  {"video_times":1}   the numbers are added
//
// With no adapter the calls do nothing. In the development editor on Windows and macOS they do
// not reach the adapter: the debug log gets "Track:", "UserSet:" or "UserAdd:" and the same text.
// Refused, with one error line and nothing sent: properties that are not an object (Track, UserSet,
// UserAdd), an empty event name, and a UserAdd member that is not a number.
#include <memory>
#include <string>

#include "engine/json/JsonFwd.h"
#include "framework/core/Singleton.h"
#include "framework/platform/TrackHelperBase.h"

namespace NimboFramework {

class TrackManager : public Singleton<TrackManager> {
 public:
  TrackManager();
  ~TrackManager();

  // Installs a TrackHelper.
  void Init();
  // Installs `helper`.
  void Init(std::unique_ptr<TrackHelperBase> helper);
  TrackHelperBase* GetTrackHelper() const { return _trackHelper.get(); }

  // Callers include engine/json/Json.h to build the properties.
  void Track(const std::string& eventName);
  void Track(const std::string& eventName, const engine::Json& properties);
  void UserSet(const engine::Json& properties);
  void UserAdd(const engine::Json& properties);

  // Whether the editor writes the log instead of sending (Windows and macOS builds; tests
  // switch it).
  static bool EditorWritesLog() { return editorWritesLog_; }
  static void SetEditorWritesLog(bool on) { editorWritesLog_ = on; }

 private:
  // Hands `text` to `send`, or writes it to the debug log in the editor.
  template <class Send>
  void Deliver(const char* logTag, const std::string& text, Send send);

#if defined(_WIN32) || defined(__APPLE__)
  static inline bool editorWritesLog_ = true;
#else
  static inline bool editorWritesLog_ = false;
#endif

  std::unique_ptr<TrackHelperBase> _trackHelper;
};

}  // namespace NimboFramework
