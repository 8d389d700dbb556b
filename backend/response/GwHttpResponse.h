#pragma once
// GwHttpResponse: the base of the backend's response handlers. GwServerManager calls OnSuccess
// with the whole answer when its `ec` is 0, and OnFailed with a text otherwise (Request in
// GwServerManager.h says which). The base only writes the debug log:
//   "LoginResponse OnSuccess => data:{...}"   "LoginResponse onFailed => errMsg:..."
// Every handler runs the base operation first.
#include <optional>
#include <string>

#include "engine/json/JsonFwd.h"

namespace Gwnet {

class GwHttpResponse {
 public:
  virtual ~GwHttpResponse() = default;
  virtual void OnSuccess(const engine::Json& data);
  virtual void OnFailed(const std::string& errMsg);

  // The handler's class name ("LoginResponse").
  std::string Name() const;

  // Set before OnFailed when the backend answered and refused (a non-zero `ec`); empty for a
  // failure on the way (no answer, a broken one).
  std::optional<int> refusedWith;
};

}  // namespace Gwnet
