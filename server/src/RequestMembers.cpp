#include "RequestMembers.h"

#include <nlohmann/json.hpp>

#include "ActionError.h"

namespace gwnet {

namespace {
std::string Quoted(const char* key) { return std::string("'") + key + "'"; }
}  // namespace

bool RequestMembers::Has(const char* key) const { return _object.contains(key); }

std::optional<int64_t> RequestMembers::OptionalInt(const char* key) const {
  auto found = _object.find(key);
  if (found == _object.end()) {
    return std::nullopt;
  }
  if (found->is_number_unsigned() && found->get<uint64_t>() > uint64_t(INT64_MAX)) {
    throw ActionError(kBadRequest, "member " + Quoted(key) + " is out of range");
  }
  if (!found->is_number_integer()) {
    throw ActionError(kBadRequest, "member " + Quoted(key) + " must be an integer");
  }
  return found->get<int64_t>();
}

int64_t RequestMembers::Int(const char* key) const {
  auto value = OptionalInt(key);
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
  if (!found->is_string()) {
    throw ActionError(kBadRequest, "member " + Quoted(key) + " must be a string");
  }
  const auto& text = found->get_ref<const std::string&>();
  if (text.size() > maxBytes) {
    throw ActionError(kBadRequest, "member " + Quoted(key) + " is longer than " +
                                       std::to_string(maxBytes) + " bytes");
  }
  return text;
}

nlohmann::ordered_json RequestMembers::JsonText(const char* key) const {
  std::string text = Text(key, 64 * 1024);
  auto parsed = nlohmann::ordered_json::parse(text, nullptr, false);
  if (parsed.is_discarded()) {
    throw ActionError(kBadRequest, "member " + Quoted(key) + " must hold JSON text");
  }
  return parsed;
}

}  // namespace gwnet
