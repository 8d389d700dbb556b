#pragma once
// What the analytics tests share: a plugin that records every call, and a fixture with the
// analytics manager started on it.
#include <string>
#include <vector>

#include "FrameworkTestSupport.h"
#include "engine/bridge/NativeBridge.h"
#include "framework/platform/PlatformManager.h"
#include "framework/platform/TrackManager.h"

namespace fwtest {

using namespace NimboFramework;

// The phone plugin has no counterpart on this machine: this one records every call as
// "method <text argument>".
class MockPlugin : public engine::NativePlugin {
 public:
  void Call(const std::string& cls, const std::string& method, const engine::NativeArgs& args) override {
    std::string text = method;
    for (auto& a : args) text += " " + engine::ToString(a);
    calls.push_back(text);
    classes.push_back(cls);
    argCounts.push_back(args.size());
  }
  bool CallBool(const std::string&, const std::string&, const engine::NativeArgs&) override { return false; }
  std::string CallText(const std::string&, const std::string&, const engine::NativeArgs&) override { return {}; }

  std::vector<std::string> calls;
  std::vector<std::string> classes;
  std::vector<size_t> argCounts;
};

class TrackTest : public fwtest::FrameworkTest {
 protected:
  void SetUp() override {
    fwtest::FrameworkTest::SetUp();
    engine::NativeBridge::Instance().SetPlugin(&plugin_);
    TrackManager::Instance().Init();
  }
  void TearDown() override {
    engine::NativeBridge::Instance().SetPlugin(nullptr);
    PlatformManager::SetEditor(false);
    TrackManager::SetEditorWritesLog(editorWritesLog_);
    fwtest::FrameworkTest::TearDown();
  }

  MockPlugin plugin_;
  const bool editorWritesLog_ = TrackManager::EditorWritesLog();
};

}  // namespace fwtest
