#pragma once
// DriverArgs: reading the members of a driver command line. Each reader refuses a missing
// member (unless it is optional), a member of the wrong type and a number outside its range,
// with an error that names the member and says what it needs.
#include <string>

#include "engine/json/JsonFwd.h"

namespace engine {

struct DriverArgs {
  // A whole number from `min` to `max` (10 and 10.0 are whole, 1.5 and 1e400 are not).
  // An absent optional member leaves `out` as it is.
  static bool Int(const Json& args, const char* name, long long min, long long max, long long& out,
                  std::string& error, bool required = true);
  static bool Int(const Json& args, const char* name, int min, int max, int& out, std::string& error,
                  bool required = true);
  // A finite number from `min` to `max`.
  static bool Number(const Json& args, const char* name, double min, double max, double& out, std::string& error,
                     bool required = true);
  static bool Text(const Json& args, const char* name, std::string& out, std::string& error, bool required = true);
};

}  // namespace engine
