/*
 * Holds the non-template half of turning records into JSON and back: the conversions of single
 * values, the accessors through which the record templates touch a Json, and the building of error
 * paths. Reading from text enters at ReadText, which parses and then calls the function it was
 * given; that visits the record's fields and comes back here for single values. A refusal sets the
 * message where it happens, and the enclosing members and elements then add their steps to the
 * path as the failure returns. Writing goes through WriteText and ends in DumpJson.
 */
#include "engine/json/Record.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/json/Json.h"

namespace engine {

// ---- errors --------------------------------------------------------------------------------

std::string JsonReadError::Text() const { return path.empty() ? message : path + ": " + message; }

namespace {
// What goes between a step and the path below it: nothing before an index or at the end.
const char* Joint(const std::string& rest) { return rest.empty() || rest.front() == '[' ? "" : "."; }
}  // namespace

// Steps are added from the innermost level outwards, so each goes in front: the path grows from
// "count" to "[2].count" to "items[2].count".
void JsonReadError::InMember(std::string_view name) { path = std::string(name) + Joint(path) + path; }

void JsonReadError::InElement(size_t index) {
  std::string step(1, '[');
  step += std::to_string(index);
  step += ']';
  step += Joint(path);
  path = step + path;
}

// ---- access to the value for the templates -------------------------------------------------

namespace json_detail {

bool IsNull(const Json& value) { return value.is_null(); }
bool IsObject(const Json& value) { return value.is_object(); }
bool IsArray(const Json& value) { return value.is_array(); }
size_t Size(const Json& arrayOrObject) { return arrayOrObject.size(); }

// The pointer aims into `object` and is null only for an absent member; a member holding JSON null
// still gives a pointer, so FieldReader tests for both.
const Json* FindMember(const Json& object, std::string_view name) {
  auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}

const Json& ElementAt(const Json& array, size_t index) { return array[index]; }

// ordered_json keeps an object as a vector of name and value pairs, so this is a direct jump to
// the position. The index must be below Size.
const std::string& MemberNameAt(const Json& object, size_t index) {
  return (object.get_ref<const Json::object_t&>().begin() + static_cast<std::ptrdiff_t>(index))->first;
}

const Json& MemberValueAt(const Json& object, size_t index) {
  return (object.get_ref<const Json::object_t&>().begin() + static_cast<std::ptrdiff_t>(index))->second;
}

void MakeObject(Json& out) { out = Json::object(); }

// A name already present gives back its existing member. Adding another member can move the
// storage, so fill the returned value before asking for the next.
Json& AddMember(Json& object, std::string_view name) { return object[std::string(name)]; }

void MakeArray(Json& out, size_t capacity) {
  out = Json::array();
  out.get_ref<Json::array_t&>().reserve(capacity);
}

Json& AppendElement(Json& array) { return array.emplace_back(); }

namespace {
// "the string \"abc\"", "the number 3.5", "an array", ... with long values cut short.
std::string Describe(const Json& value) {
  // A text over 40 bytes keeps its first 37 and gains three dots, so a message carries at most 40
  // bytes of the value.
  auto shortText = [&value] {
    std::string text = DumpJson(value);
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
  };
  if (value.is_string()) return "the string " + shortText();
  if (value.is_number()) return "the number " + shortText();
  if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
  if (value.is_null()) return "null";
  if (value.is_array()) return "an array";
  if (value.is_object()) return "an object";
  return JsonTypeName(value);
}
}  // namespace

bool Refuse(const Json& got, const char* expected, JsonReadError& error) {
  error.message = std::string("expected ") + expected + ", got " + Describe(got);
  return false;
}

bool ReadWideInteger(const Json& in, long long& value, JsonReadError& error) {
  // The unsigned test must come first: is_number_integer is also true for unsigned values, and
  // would let one above the long long maximum past the range check.
  if (in.is_number_unsigned()) {
    const auto v = in.get<unsigned long long>();
    if (!std::in_range<long long>(v)) return Refuse(in, "an integer in range", error);
    value = static_cast<long long>(v);
    return true;
  }
  if (in.is_number_integer()) {
    value = in.get<long long>();
    return true;
  }
  if (in.is_number_float()) {
    // A float is tested before the cast, because converting an out-of-range double to an integer
    // is undefined. So 3.0 reads as 3, while 3.5 and 1e19 fall through to the refusal.
    const double d = in.get<double>();
    // 2^63 is exactly representable; everything strictly inside (-2^63, 2^63) with no fraction fits.
    if (std::isfinite(d) && d == std::trunc(d) && d > -9223372036854775808.0 && d < 9223372036854775808.0) {
      value = static_cast<long long>(d);
      return true;
    }
  }
  return Refuse(in, "an integer", error);
}

std::string WriteText(WriteFn write, const void* record, int indent) {
  Json out;
  write(out, record);
  return DumpJson(out, indent);
}

bool ReadText(std::string_view text, ReadFn read, void* record, std::string* error) {
  // 1. Parse.
  std::optional<Json> parsed = ParseJson(text, error);
  if (!parsed) return false;
  // 2. Read into the caller's copy.
  JsonReadError readError;
  // A failed read may already have filled the fields before the bad one, which is why FromJsonText
  // passes a copy and assigns it only on success.
  if (!read(*parsed, record, readError)) {
    if (error != nullptr) *error = readError.Text();
    return false;
  }
  return true;
}

}  // namespace json_detail

// ---- conversions of single values ----------------------------------------------------------

namespace {

template <class I>
bool ReadInteger(const Json& in, I& value, JsonReadError& error) {
  // The unsigned 64-bit range does not fit the wide signed reading; take it directly.
  if constexpr (std::is_same_v<I, unsigned long long> || std::is_same_v<I, unsigned long>) {
    if (in.is_number_unsigned()) {
      const auto v = in.get<unsigned long long>();
      if (!std::in_range<I>(v)) return json_detail::Refuse(in, "an integer in range", error);
      value = static_cast<I>(v);
      return true;
    }
  }
  // The unsigned 64-bit types get here only with values not stored as unsigned: 3.0 still reads as
  // 3, and -1 fails the range check below.
  long long wide = 0;
  if (!json_detail::ReadWideInteger(in, wide, error)) return false;
  if (!std::in_range<I>(wide)) {
    const std::string range = std::to_string(std::numeric_limits<I>::min()) + " to " +
                              std::to_string(std::numeric_limits<I>::max());
    return json_detail::Refuse(in, ("an integer from " + range).c_str(), error);
  }
  value = static_cast<I>(wide);
  return true;
}

}  // namespace

void WriteJsonValue(Json& out, bool value) { out = value; }
void WriteJsonValue(Json& out, int value) { out = value; }
void WriteJsonValue(Json& out, unsigned value) { out = value; }
void WriteJsonValue(Json& out, long value) { out = value; }
void WriteJsonValue(Json& out, unsigned long value) { out = value; }
void WriteJsonValue(Json& out, long long value) { out = value; }
void WriteJsonValue(Json& out, unsigned long long value) { out = value; }
void WriteJsonValue(Json& out, double value) { out = value; }
void WriteJsonValue(Json& out, const std::string& value) { out = value; }

void WriteJsonValue(Json& out, float value) {
  // Stored as the double nearest to the float's shortest decimal form, so 0.1f is written 0.1
  // rather than 0.10000000149011612, and reads back as the same float.
  if (!std::isfinite(value)) {
    // As a record's member, that null is skipped by FieldReader, so reading it back leaves the
    // field as it was.
    out = static_cast<double>(value);  // written as null by the writer
    return;
  }
  char text[32];
#if defined(__cpp_lib_to_chars)
  // to_chars writes no terminator but strtod needs one; the shortest form of a float leaves ample
  // room for it in 32 bytes.
  auto result = std::to_chars(text, text + sizeof text, value);
  *result.ptr = '\0';
#else
  // A library without floating-point to_chars (the browser build's): the fewest significant
  // digits that read back as the same float.
  for (int digits = 1; digits <= 9; ++digits) {
    // Nine significant digits tell any two floats apart, so the last round matches at the latest:
    // 0.1f stops at one digit, 16777216 at eight.
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
#endif
  // Parsing as a double is what keeps the short form; strtof would bring back the float's own
  // value and its long decimal tail.
  out = std::strtod(text, nullptr);
}

bool ReadJsonValue(const Json& in, bool& value, JsonReadError& error) {
  if (!in.is_boolean()) return json_detail::Refuse(in, "true or false", error);
  value = in.get<bool>();
  return true;
}

bool ReadJsonValue(const Json& in, int& value, JsonReadError& error) { return ReadInteger(in, value, error); }
bool ReadJsonValue(const Json& in, unsigned& value, JsonReadError& error) { return ReadInteger(in, value, error); }
bool ReadJsonValue(const Json& in, long& value, JsonReadError& error) { return ReadInteger(in, value, error); }
bool ReadJsonValue(const Json& in, unsigned long& value, JsonReadError& error) {
  return ReadInteger(in, value, error);
}
bool ReadJsonValue(const Json& in, long long& value, JsonReadError& error) { return ReadInteger(in, value, error); }
bool ReadJsonValue(const Json& in, unsigned long long& value, JsonReadError& error) {
  return ReadInteger(in, value, error);
}

bool ReadJsonValue(const Json& in, double& value, JsonReadError& error) {
  if (!in.is_number()) return json_detail::Refuse(in, "a number", error);
  value = in.get<double>();
  return true;
}

bool ReadJsonValue(const Json& in, float& value, JsonReadError& error) {
  if (!in.is_number()) return json_detail::Refuse(in, "a number", error);
  const double d = in.get<double>();
  // The range is checked on the double, before narrowing: 1e39 is refused, while a tiny value such
  // as 1e-50 passes and becomes 0.
  if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
    return json_detail::Refuse(in, "a number in the range of float", error);
  }
  value = static_cast<float>(d);
  return true;
}

bool ReadJsonValue(const Json& in, std::string& value, JsonReadError& error) {
  if (!in.is_string()) return json_detail::Refuse(in, "a string", error);
  // The field gets its own copy of the text, so it outlives the parsed Json that ReadText drops on
  // return.
  value = in.get_ref<const std::string&>();
  return true;
}

}  // namespace engine
