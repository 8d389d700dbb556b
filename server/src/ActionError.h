#pragma once
#include <stdexcept>
#include <string>

namespace gwnet {

// Result codes of a refused request; the text goes to the answer's `status`.
enum ResultCode : int {
  kOk = 0,
  kBadRequest = 1,       // not JSON, a missing or mistyped member, a value out of range
  kUnknownAction = 2,
  kUnknownPlayer = 3,
  kWithdrawRefused = 4,  // status "-1" .. "-6"
  kStoreFailure = 5,     // the data store failed; nothing was changed
  kRefused = 6,          // a well-formed request the rules do not allow
};

class ActionError : public std::runtime_error {
public:
  ActionError(int ec, const std::string& status) : std::runtime_error(status), ec(ec) {}
  int ec;
};

}  // namespace gwnet
