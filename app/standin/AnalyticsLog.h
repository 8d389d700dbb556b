#pragma once
// AnalyticsLog: where the stand-in's analytics service puts what the game reports: one JSON
// object per line in "analytics.jsonl" of the data folder, appended as each call arrives.
//
//   {"time":"2026-12-23T08:44:26.123Z","method":"track","data":["level_start",{"level":1}]}
//   {"time":"...","method":"userAdd","raw":"not json","invalid":true}
//
// `data` is the call's argument parsed; an argument that is not JSON is kept as its raw text
// with "invalid": true, never dropped.
#include <cstddef>
#include <string>

namespace standin {

class AnalyticsLog {
 public:
  // Uses `<dataDir>/analytics.jsonl`, counting the lines already in it.
  void Open(const std::string& dataDir);
  // Appends one line for `method` ("track", "userSet", "userAdd") with its JSON text argument;
  // false (and one log line) when the file cannot be written.
  bool Append(const std::string& method, const std::string& argument);

  const std::string& Path() const { return path_; }
  size_t LineCount() const { return lines_; }

  // "2026-12-23T08:44:26.123Z" for a time in Unix seconds.
  static std::string IsoTime(double unixSeconds);

 private:
  std::string path_;
  size_t lines_ = 0;
  bool warned_ = false;
};

}  // namespace standin
