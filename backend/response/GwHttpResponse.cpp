/*
 * Writes the log lines shared by the response handlers, each starting with the handler's class
 * name.
 */
#include "backend/response/GwHttpResponse.h"

#include <typeinfo>

#include "engine/json/Json.h"
#include "framework/core/Debugger.h"
#include "framework/core/TypeName.h"

namespace Gwnet {

void GwHttpResponse::OnSuccess(const engine::Json& data) {
  NimboFramework::Debugger::Log(Name() + " OnSuccess => data:" + engine::DumpJson(data));
}

void GwHttpResponse::OnFailed(const std::string& errMsg) {
  NimboFramework::Debugger::Log(Name() + " onFailed => errMsg:" + errMsg);
}

// typeid on a polymorphic object gives its run-time type, so a derived handler logs under its own
// name, not the base's.
std::string GwHttpResponse::Name() const { return NimboFramework::ShortTypeNameOf(typeid(*this)); }

}  // namespace Gwnet
