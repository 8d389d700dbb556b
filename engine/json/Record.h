#pragma once
// Records: plain structs that declare their fields once, through a visitor:
//
//   struct LevelConfig {
//     int levelId = 0;
//     float difficulty = 0.f;
//     std::vector<int> list;
//     template <class V> void VisitFields(V& v) {
//       v("levelId", levelId); v("difficulty", difficulty); v("list", list);
//     }
//   };
//
// That one declaration gives reading by field name (FromJson), writing (ToJson), and looking a
// field up by name (GetField / SetField / HasField / FieldNames). Copying needs nothing: a record
// is a value and its copies are deep.
//
// Index: reading rules · field types · errors · conversions · templates · public operations
//
// Reading rules
//  - A record reads from a JSON object, member by field name. A missing member, or one that is
//    null, leaves its field as it was (for a new record: the constructor's value). Members the
//    record does not declare are ignored.
//  - A member of the wrong type is an error naming its path ("items[2].count: expected an
//    integer, got the string \"x\""), and the record is left exactly as it was: FromJson reads
//    into a copy and assigns it only when every member has been read.
//  - Integers accept JSON integers, and numbers with an integral value (3.0), inside the field's
//    range. float and double accept any number. bool accepts only true/false; strings only strings.
//  - A list reads from an array and replaces the whole list; each element of a list of records
//    starts from that record's constructor. std::map<std::string, T> reads from an object.
//  - Enumerations read and write their underlying integer.
// Writing gives one object with the fields in declaration order; a float is written with the
// fewest digits that read back as the same float (0.1f is written 0.1).
//
// Field types: bool, the integer types from int up, float, double, std::string, enumerations,
// records, std::vector and std::map<std::string, T> of any of these. Another type joins by
// declaring, in its own namespace (found by argument-dependent lookup):
//   void WriteJsonValue(engine::Json& out, const T& value);
//   bool ReadJsonValue(const engine::Json& in, T& value, engine::JsonReadError& error);
//
// This header needs only nlohmann's forward declarations: the conversions are functions in
// Record.cpp and the templates reach the JSON value through the small functions of json_detail.
// FromJsonText and ToJsonText work with this header alone. Functions that hand over a Json by
// value (ToJson, GetField) take its type as the defaulted template parameter `J` for that reason
// alone (never pass it); their callers include engine/json/Json.h, as does any caller of FromJson.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/json/JsonFwd.h"

namespace engine {

// ---- errors --------------------------------------------------------------------------------

// What went wrong while reading, and where.
struct JsonReadError {
  std::string path;     // "items[2].count"; empty when the value itself is wrong
  std::string message;  // "expected an integer, got the string \"x\""

  std::string Text() const;              // "items[2].count: expected ..." or the message alone
  void InMember(std::string_view name);  // the error lies inside member `name`
  void InElement(size_t index);          // the error lies inside element `index`
};

namespace json_detail {

// Only for recognising records (see JsonRecord).
struct FieldProbe {
  template <class F>
  void operator()(const char*, F&) {}
};

bool IsNull(const Json& value);
bool IsObject(const Json& value);
bool IsArray(const Json& value);
size_t Size(const Json& arrayOrObject);
const Json* FindMember(const Json& object, std::string_view name);
const Json& ElementAt(const Json& array, size_t index);
const std::string& MemberNameAt(const Json& object, size_t index);
const Json& MemberValueAt(const Json& object, size_t index);
void MakeObject(Json& out);
Json& AddMember(Json& object, std::string_view name);
void MakeArray(Json& out, size_t capacity);
Json& AppendElement(Json& array);
// Sets error.message to "expected <expected>, got <what `got` is>" and returns false.
bool Refuse(const Json& got, const char* expected, JsonReadError& error);
bool ReadWideInteger(const Json& in, long long& value, JsonReadError& error);

// Text in and out without the full JSON type at the caller: the value lives in Record.cpp and the
// record is reached through a function made for its type.
using WriteFn = void (*)(Json& out, const void* record);
using ReadFn = bool (*)(const Json& in, void* record, JsonReadError& error);
std::string WriteText(WriteFn write, const void* record, int indent);
bool ReadText(std::string_view text, ReadFn read, void* record, std::string* error);

}  // namespace json_detail

// A type that declares its fields with VisitFields.
template <class T>
concept JsonRecord = requires(T& record, json_detail::FieldProbe& probe) { record.VisitFields(probe); };

// ---- conversions of single values (Record.cpp) ---------------------------------------------

void WriteJsonValue(Json& out, bool value);
void WriteJsonValue(Json& out, int value);
void WriteJsonValue(Json& out, unsigned value);
void WriteJsonValue(Json& out, long value);
void WriteJsonValue(Json& out, unsigned long value);
void WriteJsonValue(Json& out, long long value);
void WriteJsonValue(Json& out, unsigned long long value);
void WriteJsonValue(Json& out, float value);
void WriteJsonValue(Json& out, double value);
void WriteJsonValue(Json& out, const std::string& value);

bool ReadJsonValue(const Json& in, bool& value, JsonReadError& error);
bool ReadJsonValue(const Json& in, int& value, JsonReadError& error);
bool ReadJsonValue(const Json& in, unsigned& value, JsonReadError& error);
bool ReadJsonValue(const Json& in, long& value, JsonReadError& error);
bool ReadJsonValue(const Json& in, unsigned long& value, JsonReadError& error);
bool ReadJsonValue(const Json& in, long long& value, JsonReadError& error);
bool ReadJsonValue(const Json& in, unsigned long long& value, JsonReadError& error);
bool ReadJsonValue(const Json& in, float& value, JsonReadError& error);
bool ReadJsonValue(const Json& in, double& value, JsonReadError& error);
bool ReadJsonValue(const Json& in, std::string& value, JsonReadError& error);

// ---- templates: declared first, so that each can use the others ----------------------------

template <class E>
  requires std::is_enum_v<E>
void WriteJsonValue(Json& out, const E& value);
template <class E>
  requires std::is_enum_v<E>
bool ReadJsonValue(const Json& in, E& value, JsonReadError& error);
template <class T>
void WriteJsonValue(Json& out, const std::vector<T>& list);
template <class T>
bool ReadJsonValue(const Json& in, std::vector<T>& list, JsonReadError& error);
template <class T>
void WriteJsonValue(Json& out, const std::map<std::string, T>& map);
template <class T>
bool ReadJsonValue(const Json& in, std::map<std::string, T>& map, JsonReadError& error);
template <JsonRecord R>
void WriteJsonValue(Json& out, const R& record);
template <JsonRecord R>
bool ReadJsonValue(const Json& in, R& record, JsonReadError& error);

namespace json_detail {

class FieldWriter {
 public:
  explicit FieldWriter(Json& object) : object_(object) {}
  template <class F>
  void operator()(const char* name, const F& field) {
    WriteJsonValue(AddMember(object_, name), field);
  }

 private:
  Json& object_;
};

class FieldReader {
 public:
  FieldReader(const Json& object, JsonReadError& error) : object_(object), error_(error) {}
  template <class F>
  void operator()(const char* name, F& field) {
    if (failed_) return;
    const Json* member = FindMember(object_, name);
    if (member == nullptr || IsNull(*member)) return;  // absent: the field keeps its value
    if (!ReadJsonValue(*member, field, error_)) {
      error_.InMember(name);
      failed_ = true;
    }
  }
  bool Failed() const { return failed_; }

 private:
  const Json& object_;
  JsonReadError& error_;
  bool failed_ = false;
};

// Calls `action(field)` for the first field named `name`.
template <class Action>
class FieldMatch {
 public:
  FieldMatch(std::string_view name, Action action) : name_(name), action_(std::move(action)) {}
  template <class F>
  void operator()(const char* name, F& field) {
    if (found_ || name_ != name) return;
    found_ = true;
    action_(field);
  }
  bool Found() const { return found_; }

 private:
  std::string_view name_;
  Action action_;
  bool found_ = false;
};

class FieldLister {
 public:
  explicit FieldLister(std::vector<std::string>& names) : names_(names) {}
  template <class F>
  void operator()(const char* name, F&) { names_.emplace_back(name); }

 private:
  std::vector<std::string>& names_;
};

// Writing visits a const record: the visitors used for writing only read the fields.
template <JsonRecord R, class V>
void VisitConst(const R& record, V& visitor) {
  const_cast<R&>(record).VisitFields(visitor);
}

}  // namespace json_detail

template <class E>
  requires std::is_enum_v<E>
void WriteJsonValue(Json& out, const E& value) {
  WriteJsonValue(out, static_cast<long long>(static_cast<std::underlying_type_t<E>>(value)));
}

template <class E>
  requires std::is_enum_v<E>
bool ReadJsonValue(const Json& in, E& value, JsonReadError& error) {
  using U = std::underlying_type_t<E>;
  long long raw = 0;
  if (!json_detail::ReadWideInteger(in, raw, error)) return false;
  if (!std::in_range<U>(raw)) {
    error.message = "the value " + std::to_string(raw) + " is out of range for this enumeration";
    return false;
  }
  value = static_cast<E>(static_cast<U>(raw));
  return true;
}

template <class T>
void WriteJsonValue(Json& out, const std::vector<T>& list) {
  json_detail::MakeArray(out, list.size());
  for (const auto& item : list) {
    if constexpr (std::is_same_v<T, bool>) {
      WriteJsonValue(json_detail::AppendElement(out), static_cast<bool>(item));
    } else {
      WriteJsonValue(json_detail::AppendElement(out), item);
    }
  }
}

template <class T>
bool ReadJsonValue(const Json& in, std::vector<T>& list, JsonReadError& error) {
  if (!json_detail::IsArray(in)) return json_detail::Refuse(in, "an array", error);
  std::vector<T> read;
  const size_t count = json_detail::Size(in);
  read.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    T item{};
    if (!ReadJsonValue(json_detail::ElementAt(in, i), item, error)) {
      error.InElement(i);
      return false;
    }
    read.push_back(std::move(item));
  }
  list = std::move(read);
  return true;
}

template <class T>
void WriteJsonValue(Json& out, const std::map<std::string, T>& map) {
  json_detail::MakeObject(out);
  for (const auto& [key, item] : map) WriteJsonValue(json_detail::AddMember(out, key), item);
}

template <class T>
bool ReadJsonValue(const Json& in, std::map<std::string, T>& map, JsonReadError& error) {
  if (!json_detail::IsObject(in)) return json_detail::Refuse(in, "an object", error);
  std::map<std::string, T> read;
  const size_t count = json_detail::Size(in);
  for (size_t i = 0; i < count; ++i) {
    T item{};
    if (!ReadJsonValue(json_detail::MemberValueAt(in, i), item, error)) {
      error.InMember(json_detail::MemberNameAt(in, i));
      return false;
    }
    read[json_detail::MemberNameAt(in, i)] = std::move(item);
  }
  map = std::move(read);
  return true;
}

template <JsonRecord R>
void WriteJsonValue(Json& out, const R& record) {
  json_detail::MakeObject(out);
  json_detail::FieldWriter writer(out);
  json_detail::VisitConst(record, writer);
}

// Reads in place; FromJson and SetField wrap this so that a refused value changes nothing.
template <JsonRecord R>
bool ReadJsonValue(const Json& in, R& record, JsonReadError& error) {
  if (!json_detail::IsObject(in)) return json_detail::Refuse(in, "an object", error);
  json_detail::FieldReader reader(in, error);
  record.VisitFields(reader);
  return !reader.Failed();
}

// ---- public operations ---------------------------------------------------------------------

// Reads `json` into `record` by field name (rules above). On a refusal returns false, leaves
// `record` unchanged and, when `error` is given, puts the reason there.
template <JsonRecord R>
bool FromJson(const Json& json, R& record, std::string* error = nullptr) {
  R copy = record;
  JsonReadError readError;
  if (!ReadJsonValue(json, copy, readError)) {
    if (error != nullptr) *error = readError.Text();
    return false;
  }
  record = std::move(copy);
  return true;
}

// The same from JSON text; text that does not parse is refused the same way.
template <JsonRecord R>
bool FromJsonText(std::string_view text, R& record, std::string* error = nullptr) {
  R copy = record;
  json_detail::ReadFn read = [](const Json& in, void* target, JsonReadError& readError) {
    return ReadJsonValue(in, *static_cast<R*>(target), readError);
  };
  if (!json_detail::ReadText(text, read, &copy, error)) return false;
  record = std::move(copy);
  return true;
}

template <JsonRecord R, class J = Json>
J ToJson(const R& record) {
  J out;
  WriteJsonValue(out, record);
  return out;
}

// Compact text (indent < 0) or indented by `indent` spaces; never throws.
template <JsonRecord R>
std::string ToJsonText(const R& record, int indent = -1) {
  json_detail::WriteFn write = [](Json& out, const void* source) {
    WriteJsonValue(out, *static_cast<const R*>(source));
  };
  return json_detail::WriteText(write, &record, indent);
}

template <JsonRecord R>
bool HasField(const R& record, std::string_view name) {
  json_detail::FieldMatch match(name, [](const auto&) {});
  json_detail::VisitConst(record, match);
  return match.Found();
}

// The field named `name` as JSON; null when the record has no such field.
template <JsonRecord R, class J = Json>
J GetField(const R& record, std::string_view name) {
  J out;
  json_detail::FieldMatch match(name, [&out](const auto& field) { WriteJsonValue(out, field); });
  json_detail::VisitConst(record, match);
  return out;
}

// Sets the field named `name` from `value`. Refused (false, field unchanged, reason in `error`)
// when the record has no such field or the value has the wrong type.
template <JsonRecord R>
bool SetField(R& record, std::string_view name, const Json& value, std::string* error = nullptr) {
  JsonReadError readError;
  bool done = false;
  json_detail::FieldMatch match(name, [&](auto& field) {
    auto copy = field;
    if (ReadJsonValue(value, copy, readError)) {
      field = std::move(copy);
      done = true;
    } else {
      readError.InMember(name);
    }
  });
  record.VisitFields(match);
  if (!match.Found()) readError.message = "the record has no field '" + std::string(name) + "'";
  if (!done && error != nullptr) *error = readError.Text();
  return done;
}

// The field names in declaration order.
template <JsonRecord R>
std::vector<std::string> FieldNames(const R& record) {
  std::vector<std::string> names;
  json_detail::FieldLister lister(names);
  json_detail::VisitConst(record, lister);
  return names;
}

}  // namespace engine
