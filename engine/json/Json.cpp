#include "engine/json/Json.h"

namespace engine {

namespace {

// Accepts every event and keeps the parser's message: used only to explain a text already refused.
class ErrorCatcher : public nlohmann::json_sax<Json> {
 public:
  std::string message;
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
    // The library's text reads "[json.exception.parse_error.101] parse error at line 1, column 5:
    // syntax error while parsing ..."; keep the part after the location.
    std::string what = ex.what();
    const size_t colon = what.find(": ");
    message = "at byte " + std::to_string(position) + ": " +
              (colon == std::string::npos ? what : what.substr(colon + 2));
    return false;
  }
};

// The byte at which the nesting of `text` first goes deeper than `maxDepth`, or npos. Brackets
// inside strings do not count.
size_t TooDeepAt(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string_view::npos;
}

}  // namespace

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
  // 0. Refuse deep nesting before building anything.
  if (const size_t at = TooDeepAt(text, kMaxJsonDepth); at != std::string_view::npos) {
    if (error != nullptr)
      *error = "refused: JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels (at byte " +
               std::to_string(at) + "); write flatter data";
    return std::nullopt;
  }
  // 1. Parse without exceptions.
  Json value = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (!value.is_discarded()) return value;
  // 2. Refused: when asked, run the parser once more to learn why.
  if (error != nullptr) {
    ErrorCatcher catcher;
    Json::sax_parse(text.begin(), text.end(), &catcher, nlohmann::detail::input_format_t::json,
                    /*strict=*/true);
    *error = "not valid JSON " + (catcher.message.empty() ? std::string("(empty text)") : catcher.message);
  }
  return std::nullopt;
}

std::string DumpJson(const Json& value, int indent) {
  return value.dump(indent, ' ', /*ensure_ascii=*/false, Json::error_handler_t::replace);
}

const char* JsonTypeName(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "integer";
    case Json::value_t::number_float: return "number";
    case Json::value_t::string: return "string";
    case Json::value_t::array: return "array";
    case Json::value_t::object: return "object";
    case Json::value_t::binary: return "binary";
    case Json::value_t::discarded: return "discarded";
  }
  return "unknown";
}

}  // namespace engine
