/*
 * Reads one named member of a JSON object, checks its type and range, and writes `out` only after
 * every check has passed, so a refused value leaves the caller's default in place. Each reader
 * starts with Member, which settles absence, and then words its own error from what it needs and
 * what it found.
 */
#include "engine/driver/DriverArgs.h"

#include <cmath>

#include "engine/json/Json.h"

namespace engine {

namespace {

// Finds `name`; false with `error` set when it is required and absent.
const Json* Member(const Json& args, const char* name, bool required, std::string& error, bool& ok) {
  auto it = args.find(name);
  // A null result has two meanings, and `ok` tells them apart: true for an absent optional member,
  // false for a required one. The readers return it as their own result.
  ok = it != args.end() || !required;
  if (it == args.end()) {
    if (required) error = std::string("missing member \"") + name + "\"";
    return nullptr;
  }
  return &*it;
}

// Limits go through DumpJson, the writer that also prints a refused number, so both read alike in
// one message.
std::string RangeText(double min, double max) {
  return DumpJson(Json(min)) + " to " + DumpJson(Json(max));
}

}  // namespace

bool DriverArgs::Int(const Json& args, const char* name, long long min, long long max, long long& out,
                     std::string& error, bool required) {
  bool ok = false;
  const Json* v = Member(args, name, required, error, ok);
  if (!v) return ok;
  const std::string needs = std::string("\"") + name + "\" needs a whole number from " + std::to_string(min) +
                            " to " + std::to_string(max);
  long long value = 0;
  // is_number_integer is also true for unsigned values, so those are kept out here and handled in
  // the next branch.
  if (v->is_number_integer() && !v->is_number_unsigned()) {
    value = v->get<long long>();
  } else if (v->is_number_unsigned()) {
    const unsigned long long u = v->get<unsigned long long>();
    // Compared while still unsigned, since a value above the long long range would change in the
    // cast. With a negative max the limit is 0, and the final range test refuses that 0.
    if (u > static_cast<unsigned long long>(max < 0 ? 0 : max)) {
      error = needs + ", not " + DumpJson(*v);
      return false;
    }
    value = static_cast<long long>(u);
  } else if (v->is_number_float()) {
    const double d = v->get<double>();
    // Whole and inside the range as a double first: a cast of 1e12 to a smaller type is undefined.
    if (!std::isfinite(d) || d != std::floor(d) || d < static_cast<double>(min) || d > static_cast<double>(max)) {
      error = needs + ", not " + DumpJson(*v);
      return false;
    }
    value = static_cast<long long>(d);
  } else {
    error = needs + ", not " + std::string(JsonTypeName(*v));
    return false;
  }
  if (value < min || value > max) {
    error = needs + ", not " + std::to_string(value);
    return false;
  }
  out = value;
  return true;
}

bool DriverArgs::Int(const Json& args, const char* name, int min, int max, int& out, std::string& error,
                     bool required) {
  // Starts from `out` so that an absent optional member, which the wider reader leaves untouched,
  // writes the same value back.
  long long v = out;
  if (!Int(args, name, static_cast<long long>(min), static_cast<long long>(max), v, error, required)) return false;
  out = static_cast<int>(v);
  return true;
}

bool DriverArgs::Number(const Json& args, const char* name, double min, double max, double& out, std::string& error,
                        bool required) {
  bool ok = false;
  const Json* v = Member(args, name, required, error, ok);
  if (!v) return ok;
  const std::string needs = std::string("\"") + name + "\" needs a number from " + RangeText(min, max);
  if (!v->is_number()) {
    error = needs + ", not " + std::string(JsonTypeName(*v));
    return false;
  }
  const double d = v->get<double>();
  // NaN passes both range comparisons, so isfinite has to be tested as well.
  if (!std::isfinite(d) || d < min || d > max) {
    error = needs + ", not " + DumpJson(*v);
    return false;
  }
  out = d;
  return true;
}

bool DriverArgs::Text(const Json& args, const char* name, std::string& out, std::string& error, bool required) {
  bool ok = false;
  const Json* v = Member(args, name, required, error, ok);
  if (!v) return ok;
  if (!v->is_string()) {
    error = std::string("\"") + name + "\" needs a text, not " + JsonTypeName(*v);
    return false;
  }
  out = v->get<std::string>();
  return true;
}

}  // namespace engine
