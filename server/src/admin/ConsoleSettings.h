#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace gwnet {

// The operator console's part of the settings file, the member "console":
//   {"listen": "127.0.0.1:8081", "sessionMinutes": 480,
//    "operators": [{"name": "ops", "passwordHash": "$argon2id$..."}],
//    "simulator": "../../build/nimbo-sim"}
// Without it, or without operators, the console is not served. Password hashes come from
// `gwnet-server hash-password`; a password is never kept in the clear.
struct ConsoleSettings {
  struct Operator {
    std::string name;
    std::string passwordHash;
  };
  std::string listen;                 // HOST:PORT of the console; empty: not served
  int64_t sessionMinutes = 480;       // a sign-in lasts this long
  std::vector<Operator> operators;
  std::string simulatorPath;          // nimbo-sim, for the balance plots; empty: none
  std::string staticDir;              // the console's pages (server/console of the source tree)
  std::string chartDir;               // Debian's libjs-chart.js
  std::string settingsPath;           // the settings file itself (its tiers feed the simulator)

  bool Enabled() const { return !listen.empty() && !operators.empty(); }
  const Operator* Find(const std::string& name) const;

  // Reads the "console" member of the settings file; throws std::runtime_error naming the
  // member at fault.
  static ConsoleSettings Load(const std::string& settingsPath);
};

}  // namespace gwnet
