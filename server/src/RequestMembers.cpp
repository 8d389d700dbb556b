/*
 * Checks the members of a request object and converts them, throwing ActionError at the first rule
 * broken. The readers that take a key find the member and pass it to IntValue or TextValue, so
 * values nested in `info` can be held to the same rules. The object is held by reference and must
 * outlive the reader.
 */
#include "RequestMembers.h"

#include <nlohmann/json.hpp>

#include "ActionError.h"

namespace gwnet {

namespace {

std::string Quoted(const std::string& key) { return "'" + key + "'"; }

// C0 controls and DEL: never part of a name, an id or an address.
bool HasControlCharacters(const std::string& text) {
  // Read as unsigned: where char is signed, UTF-8 bytes from 0x80 up would be negative and count
  // as controls.
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) {
      return true;
    }
  }
  return false;
}

}  // namespace

int64_t RequestMembers::IntValue(const nlohmann::ordered_json& value, const std::string& name, int64_t min,
                                 int64_t max) {
  // Nothing is converted: 5.0 and "5" are both refused.
  if (!value.is_number_integer()) {
    throw ActionError(kBadRequest, "member " + Quoted(name) + " must be an integer");
  }
  // Must come before the int64_t reads: a number above INT64_MAX would wrap there, 2^64 - 1
  // becoming -1, and could land inside the range.
  bool tooLarge = value.is_number_unsigned() && value.get<uint64_t>() > uint64_t(INT64_MAX);
  if (tooLarge || value.get<int64_t>() < min || value.get<int64_t>() > max) {
    throw ActionError(kBadRequest, "member " + Quoted(name) + " must be " + std::to_string(min) + " to " +
                                       std::to_string(max));
  }
  return value.get<int64_t>();
}

std::string RequestMembers::TextValue(const nlohmann::ordered_json& value, const std::string& name,
                                      size_t maxBytes) {
  if (!value.is_string()) {
    throw ActionError(kBadRequest, "member " + Quoted(name) + " must be a string");
  }
  const auto& text = value.get_ref<const std::string&>();
  // The limit counts bytes, not characters: 64 bytes hold 21 characters of three UTF-8 bytes each.
  if (text.size() > maxBytes) {
    throw ActionError(kBadRequest, "member " + Quoted(name) + " is longer than " + std::to_string(maxBytes) +
                                       " bytes");
  }
  if (HasControlCharacters(text)) {
    throw ActionError(kBadRequest, "member " + Quoted(name) + " must not hold control characters");
  }
  return text;
}

// True for a member holding null as well; the typed readers then refuse it.
bool RequestMembers::Has(const char* key) const { return _object.contains(key); }

std::optional<int64_t> RequestMembers::OptionalInt(const char* key, int64_t min, int64_t max) const {
  auto found = _object.find(key);
  // Only absence gives nullopt. A member that is present but null, mistyped or out of range still
  // throws.
  if (found == _object.end()) {
    return std::nullopt;
  }
  return IntValue(*found, key, min, max);
}

int64_t RequestMembers::Int(const char* key, int64_t min, int64_t max) const {
  auto value = OptionalInt(key, min, max);
  if (!value) {
    throw ActionError(kBadRequest, "member " + Quoted(key) + " is missing");
  }
  return *value;
}

std::string RequestMembers::Text(const char* key, size_t maxBytes) const {
  auto found = _object.find(key);
  if (found == _object.end()) {
    throw ActionError(kBadRequest, "member " + Quoted(key) + " is missing");
  }
  return TextValue(*found, key, maxBytes);
}

nlohmann::ordered_json RequestMembers::JsonText(const char* key) const {
  auto found = _object.find(key);
  if (found == _object.end()) {
    throw ActionError(kBadRequest, "member " + Quoted(key) + " is missing");
  }
  if (!found->is_string()) {
    throw ActionError(kBadRequest, "member " + Quoted(key) + " must be a string");
  }
  // JSON text may be laid out over lines: its own parser judges it
  auto parsed = nlohmann::ordered_json::parse(found->get_ref<const std::string&>(), nullptr, false);
  // With exceptions turned off, the parser reports bad text as a discarded value. Any kind of JSON
  // passes, so the caller checks the shape, as RankGet does for its array.
  if (parsed.is_discarded()) {
    throw ActionError(kBadRequest, "member " + Quoted(key) + " must hold JSON text");
  }
  return parsed;
}

}  // namespace gwnet
