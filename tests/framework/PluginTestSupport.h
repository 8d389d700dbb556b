#pragma once
// The phone plugin has no counterpart on this machine: this one records every call as
// "method(args)" (texts quoted), answers the boolean questions from `boolAnswers`, answers
// "getData" with `data` and may run `onGetData` first.
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/bridge/NativeBridge.h"

namespace fwtest {

class RecordingPlugin : public engine::NativePlugin {
 public:
  void Call(const std::string& cls, const std::string& method, const engine::NativeArgs& args) override {
    Record(cls, method, args);
  }
  bool CallBool(const std::string& cls, const std::string& method, const engine::NativeArgs& args) override {
    Record(cls, method, args);
    return boolAnswers[method];
  }
  std::string CallText(const std::string& cls, const std::string& method, const engine::NativeArgs& args) override {
    Record(cls, method, args);
    if (method == "getData" && onGetData) onGetData();
    return method == "getData" ? data : std::string();
  }

  std::vector<std::string> calls;
  std::vector<std::string> classes;
  std::map<std::string, bool> boolAnswers;
  std::string data;
  std::function<void()> onGetData;

  size_t CountOf(const std::string& call) const {
    size_t n = 0;
    for (auto& c : calls) n += c == call;
    return n;
  }

 private:
  void Record(const std::string& cls, const std::string& method, const engine::NativeArgs& args) {
    std::string text = method + "(";
    for (size_t i = 0; i < args.size(); ++i) {
      if (i > 0) text += ",";
      const bool isText = std::holds_alternative<std::string>(args[i]);
      text += isText ? "\"" + engine::ToString(args[i]) + "\"" : engine::ToString(args[i]);
    }
    calls.push_back(text + ")");
    classes.push_back(cls);
  }
};

}  // namespace fwtest
