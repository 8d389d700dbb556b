/*
 * Parses or dumps the JSON value here and lends it by reference to a callback built by the
 * header's templates, which convert it from or to the record.
 */
#include "framework/core/RecordText.h"

#include "engine/json/Json.h"

namespace NimboFramework {

bool RecordText::ReadWith(std::string_view text,
                          const std::function<bool(const engine::Json&, std::string&)>& read,
                          std::string& error) {
  std::optional<engine::Json> json = engine::ParseJson(text, &error);
  if (!json) return false;
  return read(*json, error);
}

bool RecordText::AllMembersNull(std::string_view text) {
  std::optional<engine::Json> json = engine::ParseJson(text, nullptr);
  // An empty object must be turned away here, since the loop below would pass it; {"a":null} gives
  // true, {"a":null,"b":0} false.
  if (!json || !json->is_object() || json->empty()) return false;
  for (const auto& member : json->items())
    if (!member.value().is_null()) return false;
  return true;
}

std::string RecordText::WriteWith(const std::function<void(engine::Json&)>& write) {
  engine::Json out;
  write(out);
  return engine::DumpJson(out);
}

}  // namespace NimboFramework
