/*
 * Drives the plugin as the game would, by static calls through the bridge, and watches it from
 * outside: what it sends lands in messages, what it shows is read from the "standin" part of the
 * driver's dump, and driver commands answer its dialogs. SetUp leaves the plugin out, so a test
 * calls Install first, and again to act as a later run on the same folder. Time moves only as
 * frames are run. Engine, time and input are shared by the whole process, so SetUp and TearDown
 * put them back for the next test.
 */
#pragma once
// The fixture of the stand-in plugin's tests: the engine on the null device with the manual
// clock, the game's two message receivers ("AdManager", "PlatformManager") as recorders, and the
// plugin installed on a fresh data folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/standin/DesktopPlugin.h"
#include "app/standin/StandInOverlay.h"
#include "engine/app/Engine.h"
#include "engine/app/EngineServices.h"
#include "engine/bridge/NativeBridge.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/driver/HeadlessDriver.h"
#include "engine/input/Input.h"
#include "engine/json/Json.h"
#include "engine/scene/SceneGraph.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace standin_test {

// Records every plugin message its object receives as "Object.Method:text".
class Recorder : public engine::Component {
 public:
  // The list is borrowed and must outlive the component; the fixture's messages does, since
  // TearDown shuts the engine down before the members are destroyed.
  explicit Recorder(std::vector<std::string>* log) : log_(log) {}
  bool OnMessage(std::string_view method, const std::string& text) override {
    log_->push_back(Object()->Name() + "." + std::string(method) + ":" + text);
    return true;
  }
  // No object name here, so two receivers leave two equal lines for one pause, and tests count
  // them.
  void OnApplicationPause(bool paused) override { log_->push_back(std::string("pause:") + (paused ? "1" : "0")); }

 private:
  std::vector<std::string>* log_;
};

class StandInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/nimbo-standin-XXXXXX";
    // mkdtemp writes the folder's name over the X's, so it needs an array and not a string
    // literal.
    dir = mkdtemp(tmpl);
    engine::Time::Reset();
    engine::Input::Instance().Reset();
    engine::EventSystem::Instance().Reset();
    engine::Screen::SetSize({720, 1280});
    engine::EngineOptions opts;
    opts.device = engine::DeviceKind::Null;
    opts.manualClock = true;
    std::string error;
    // A failure here skips the test body, but TearDown still runs.
    ASSERT_TRUE(engine::Engine::Instance().Init(opts, error)) << error;
    engine::InstallEngineServices();
    for (const char* name : {"AdManager", "PlatformManager"}) {
      auto* receiver = engine::SceneObject::Create(name);
      receiver->DontDestroyOnLoad();
      receiver->AddComponent<Recorder>(&messages);
    }
  }
  void TearDown() override {
    // Also runs after a test that has uninstalled the plugin itself or never got to install it.
    standin::DesktopPlugin::Uninstall();
    engine::UninstallEngineServices();
    engine::Engine::Instance().Shutdown();
    engine::Time::Reset();
    engine::Input::Instance().Reset();
    std::filesystem::remove_all(dir);
  }

  standin::DesktopPlugin& Install(std::string platformFile = "", std::optional<float> videoSeconds = std::nullopt) {
    standin::StandInOptions o;
    o.dataDir = dir;
    o.platformDataFile = std::move(platformFile);
    o.videoSeconds = videoSeconds;
    return standin::DesktopPlugin::Install(o);
  }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::Instance().RunFrame();
  }
  // Runs frames until `seconds` of real time have passed.
  static void RealSeconds(double seconds) {
    // The tiny slack absorbs rounding in the summed frame times; without it a sum just short of
    // the end would cost one more frame.
    double end = engine::Time::unscaledTime() + seconds - 1e-9;
    while (engine::Time::unscaledTime() < end) engine::Engine::Instance().RunFrame();
  }

  static void Call(const char* cls, const std::string& method, engine::NativeArgs args = {}) {
    engine::NativeBridge::Instance().CallStatic(cls, method, args);
  }
  static void Ad(const std::string& method, engine::NativeArgs args = {}) {
    Call(standin::DesktopPlugin::kAdClass, method, std::move(args));
  }
  static void Platform(const std::string& method, engine::NativeArgs args = {}) {
    Call(standin::DesktopPlugin::kPlatformClass, method, std::move(args));
  }
  static void Track(const std::string& method, const std::string& json) {
    Call(standin::DesktopPlugin::kTrackClass, method, {json});
  }

  // Each call is a reading that empties the lists of toasts and notices, and so is each call of
  // Overlays. A test that needs several members keeps the result.
  static engine::Json Section() { return engine::HeadlessDriver::Instance().Dump()["standin"]; }
  static engine::Json Overlays() { return Section()["overlays"]; }
  // Runs a driver command line; returns its reply.
  static engine::Json Command(const std::string& line) {
    auto r = engine::ParseJson(engine::HeadlessDriver::Instance().ExecuteLine(line));
    return r ? *r : engine::Json();
  }
  // Presses the visible button with `handler` through the event system, as a tap on screen.
  static void Tap(const std::string& handler) {
    engine::Button* b = engine::Button::FindVisible(handler);
    // An ASSERT here leaves only Tap, not the test that called it, so the caller still has to
    // check the result.
    ASSERT_NE(b, nullptr) << "no visible button " << handler;
    auto where = engine::EventSystem::Instance().ScreenPointOf(b->Object());
    ASSERT_TRUE(where.has_value());
    engine::EventSystem::Instance().ClickAt(*where);
    Frames(2);
  }

  std::string dir;
  std::vector<std::string> messages;
};

}  // namespace standin_test
