#pragma once
// NativeBridge: the engine's bridge to the native side of the device.
//
// Calls go to static methods of named native classes, in three forms: no result, a boolean, a
// text. Whoever provides the native side (a phone's plugin, or the desktop stand-in) installs a
// NativePlugin; with none installed every call returns at once with false or an empty text.
// Messages back carry one text to a method of a named root scene object; they are queued and
// delivered on the frame loop, at the start of the next frame, to the components' OnMessage.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using NativeArg = std::variant<int64_t, std::string>;
using NativeArgs = std::vector<NativeArg>;

class NativePlugin {
 public:
  virtual ~NativePlugin() = default;
  virtual void Call(const std::string& cls, const std::string& method, const NativeArgs& args) = 0;
  virtual bool CallBool(const std::string& cls, const std::string& method, const NativeArgs& args) = 0;
  virtual std::string CallText(const std::string& cls, const std::string& method, const NativeArgs& args) = 0;
};

class NativeBridge {
 public:
  static NativeBridge& Instance();

  void SetPlugin(NativePlugin* plugin) { plugin_ = plugin; }  // not owned
  bool HasPlugin() const { return plugin_ != nullptr; }

  void CallStatic(const std::string& cls, const std::string& method, const NativeArgs& args = {});
  bool CallStaticBool(const std::string& cls, const std::string& method, const NativeArgs& args = {});
  std::string CallStaticText(const std::string& cls, const std::string& method, const NativeArgs& args = {});

  // Queues `text` for `method` of the root object named `objectName`.
  void SendMessage(std::string objectName, std::string method, std::string text);
  // Delivers the queued messages (the frame loop calls it once per frame). Returns how many
  // were handled; a message that no component handles is logged.
  int DeliverPending();
  size_t PendingCount() const { return pending_.size(); }

 private:
  struct Message {
    std::string object, method, text;
  };
  NativePlugin* plugin_ = nullptr;
  std::deque<Message> pending_;
};

std::string ToString(const NativeArg& a);

}  // namespace engine
