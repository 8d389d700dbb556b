/*
 * Makes and checks password hashes with libsodium, each operation first passing a shared start-up
 * check whose failure yields an empty hash or a failed verification.
 */
#include "admin/PasswordHash.h"

#include <sodium.h>

namespace gwnet {

namespace {

bool Ready() {
  // The static runs sodium_init once even when threads race here; its result 1, for a library
  // already initialised, also counts as ready.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

}  // namespace

std::string PasswordHash::Make(const std::string& password) {
  char hash[crypto_pwhash_STRBYTES];
  if (!Ready() || crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                    crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
    return "";
  }
  return hash;
}

bool PasswordHash::Verify(const std::string& hash, const std::string& password) {
  return Ready() && crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace gwnet
