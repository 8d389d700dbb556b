/*
 * Registers script commands with the headless driver and turns each into a call on the current
 * DesktopPlugin or on the native bridge. A command returns false with an error text on failure; on
 * success it runs one frame before it returns. The dialog answers share one wrapper, while the
 * commands with arguments check them first.
 */
#include "app/standin/StandInDriver.h"

#include <string>

#include "app/standin/DesktopPlugin.h"
#include "engine/bridge/NativeBridge.h"
#include "engine/driver/HeadlessDriver.h"
#include "engine/json/Json.h"

namespace standin {

using engine::HeadlessDriver;
using engine::Json;

namespace {

using Answer = bool (DesktopPlugin::*)(std::string&);

// Returns false so that a command can set the error and fail in one return statement.
bool NotInstalled(std::string& error) {
  error = "the stand-in plugin is not installed (DesktopPlugin::Install)";
  return false;
}

HeadlessDriver::Command AnswerCommand(Answer answer) {
  // The member pointer is captured by value because the command outlives this call. The plugin is
  // looked up at each run, so registration does not need it to exist yet.
  return [answer](const Json&, Json&, std::string& error) {
    DesktopPlugin* p = DesktopPlugin::Current();
    if (!p) return NotInstalled(error);
    if (!(p->*answer)(error)) return false;
    HeadlessDriver::Instance().Frames(1);
    return true;
  };
}

}  // namespace

void StandInDriver::Register() {
  auto& d = HeadlessDriver::Instance();
  d.RegisterCommand("watchVideo", AnswerCommand(&DesktopPlugin::WatchVideo));
  d.RegisterCommand("closeVideo", AnswerCommand(&DesktopPlugin::CloseVideo));
  d.RegisterCommand("confirmLogin", AnswerCommand(&DesktopPlugin::ConfirmLogin));
  d.RegisterCommand("refuseLogin", AnswerCommand(&DesktopPlugin::RefuseLogin));
  d.RegisterCommand("closeOverlay", AnswerCommand(&DesktopPlugin::CloseOverlay));
  d.RegisterCommand("confirmQuit", AnswerCommand(&DesktopPlugin::ConfirmQuit));
  d.RegisterCommand("cancelQuit", AnswerCommand(&DesktopPlugin::CancelQuit));
  d.RegisterCommand("updatePlatformData", [](const Json& args, Json&, std::string& error) {
    DesktopPlugin* p = DesktopPlugin::Current();
    if (!p) return NotInstalled(error);
    auto it = args.find("data");
    if (it == args.end()) {
      error = "missing object member \"data\"";
      return false;
    }
    if (!p->UpdatePlatformData(*it, error)) return false;
    HeadlessDriver::Instance().Frames(1);
    return true;
  });
  d.RegisterCommand("callPlugin", [](const Json& args, Json& result, std::string& error) {
    auto cls = args.find("class");
    auto method = args.find("method");
    if (cls == args.end() || !cls->is_string() || method == args.end() || !method->is_string()) {
      error = "missing text members \"class\" and \"method\"";
      return false;
    }
    engine::NativeArgs native;
    // The list is optional, and without it the call gets no arguments. It is checked in full
    // before the call, so one wrong entry, such as 1.5 or true, means that nothing is called.
    if (auto list = args.find("args"); list != args.end()) {
      if (!list->is_array()) {
        error = "member \"args\" must be an array of integers and texts";
        return false;
      }
      for (const Json& a : *list) {
        if (a.is_number_integer()) native.emplace_back(a.get<int64_t>());
        else if (a.is_string()) native.emplace_back(a.get<std::string>());
        else {
          error = "member \"args\" must be an array of integers and texts, not " + engine::DumpJson(*list);
          return false;
        }
      }
    }
    // This goes through the bridge by class and method name, as the game's calls do, and does not
    // look at DesktopPlugin::Current().
    result["text"] = engine::NativeBridge::Instance().CallStaticText(cls->get<std::string>(), method->get<std::string>(), native);
    HeadlessDriver::Instance().Frames(1);
    return true;
  });
  d.AddDumpSection("standin", [] {
    DesktopPlugin* p = DesktopPlugin::Current();
    // Without a plugin the section is an empty object, so a dump still works.
    return p ? p->DumpSection() : Json::object();
  });
}

}  // namespace standin
