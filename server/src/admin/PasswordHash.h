#pragma once
#include <string>

namespace gwnet {

// Operator passwords as salted Argon2id hashes (libsodium's crypto_pwhash_str): the hash text
// carries its own salt and costs, so a stored hash stays valid when the defaults change.
class PasswordHash {
public:
  // Empty when the library cannot start or the memory for the hash is not there.
  static std::string Make(const std::string& password);
  // Takes about a tenth of a second and 64 MiB by design: call it away from an event loop.
  static bool Verify(const std::string& hash, const std::string& password);
};

}  // namespace gwnet
