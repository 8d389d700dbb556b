#pragma once
// The full JSON type and two helpers that never throw. Heavy: include it from .cpp files and
// record implementations only; headers take engine/json/JsonFwd.h.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/json/JsonFwd.h"

namespace engine {

// The deepest nesting of arrays and objects a parsed text may have. Every reader of outside JSON
// (platform data, settings, saved records, backend answers, driver lines) comes through
// ParseJson, and copying or freeing a value recurses once per level.
constexpr int kMaxJsonDepth = 64;

// Parses `text`; an empty optional when it is not one valid JSON value or is nested deeper than
// kMaxJsonDepth. When `error` is given it receives the reason, e.g. "syntax error at byte 17:
// unexpected end of input; expected '}'".
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr);

// Writes `value` compactly (indent < 0) or indented by `indent` spaces. Invalid UTF-8 inside
// strings is written as U+FFFD instead of throwing.
std::string DumpJson(const Json& value, int indent = -1);

// "null", "boolean", "integer", "number", "string", "array", "object".
const char* JsonTypeName(const Json& value);

}  // namespace engine
