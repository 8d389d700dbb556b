#pragma once
// RecordText: a record to and from JSON text, without the heavy JSON header in the callers.
//
// The record's own conversions (engine/json/Record.h) work on a JSON value by reference; the value
// itself lives in RecordText.cpp. Reading follows the record rules: members by field name,
// missing members keep the constructor's values, a wrong-typed member refuses the whole text and
// leaves the record as it was.
#include <functional>
#include <string>
#include <string_view>

#include "engine/json/Record.h"

namespace NimboFramework {

class RecordText {
 public:
  template <engine::JsonRecord R>
  static bool Read(std::string_view text, R& record, std::string* error = nullptr) {
    std::string reason;
    bool ok = ReadWith(text, [&record](const engine::Json& json, std::string& why) {
      return engine::FromJson(json, record, &why);
    }, reason);
    if (!ok && error != nullptr) *error = reason;
    return ok;
  }

  // True for the text of a JSON object that has members, every one of them null: what a damaged
  // save leaves, not a record.
  static bool AllMembersNull(std::string_view text);

  template <engine::JsonRecord R>
  static std::string Write(const R& record) {
    return WriteWith([&record](engine::Json& out) { engine::WriteJsonValue(out, record); });
  }

 private:
  static bool ReadWith(std::string_view text,
                       const std::function<bool(const engine::Json&, std::string&)>& read,
                       std::string& error);
  static std::string WriteWith(const std::function<void(engine::Json&)>& write);
};

}  // namespace NimboFramework
