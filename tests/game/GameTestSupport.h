#pragma once
// What the game's scene tests share: the engine on the null device and the manual clock with
// its services, the real save store in a fresh temporary folder, a fixed seed, and at the end
// every link, static and singleton the game's classes set, reset. The backend client has no
// address (its requests fail at once) unless a test gives one.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "backend/GwServerManager.h"
#include "engine/app/Engine.h"
#include "engine/app/EngineServices.h"
#include "engine/core/Time.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/util/Random.h"
#include "framework/core/SingletonRegistry.h"
#include "framework/data/DataBase.h"

namespace gametest {

// The bottom `bottom` rows of a board dump (rows from the top, -1 for an empty cell) as text:
// '.' for an empty cell, the colour's digit otherwise.
inline std::vector<std::string> BottomRows(const std::vector<std::vector<int>>& dump, int bottom) {
  std::vector<std::string> rows;
  for (size_t y = dump.size() - size_t(bottom); y < dump.size(); ++y) {
    std::string r;
    for (int c : dump[y]) r += c < 0 ? '.' : char('0' + c);
    rows.push_back(r);
  }
  return rows;
}

class GameEngineTest : public ::testing::Test {
 protected:
  // Opens everything; `step` is the manual clock's frame; `device` draws (Offscreen) or not;
  // `window` is the screen the game starts on.
  void OpenEngine(const char* folderName, double step = 1.0 / 60, engine::DeviceKind device = engine::DeviceKind::Null,
                  engine::Vec2i window = {720, 1280}) {
    engine::Time::Reset();
    std::string error;
    engine::EngineOptions opts;
    opts.device = device;
    opts.manualClock = true;
    opts.fixedStep = step;
    opts.windowSize = window;
    ASSERT_TRUE(engine::Engine::Instance().Init(opts, error)) << error;
    engine::InstallEngineServices();
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(folderName) + "-XXXXXX")).string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    engine::SaveStore::Open(dir_);
    engine::Random::Global().Seed(20261223);
    // No backend unless a test names one (the shipped profile's address may be anyone's server).
    Gwnet::GwServerManager::UseAddress("", false);
  }

  // Closes what OpenEngine opened; the fixture resets its own links before calling it.
  void CloseEngine() {
    engine::EventSystem::Instance().worldPressUnderUI = false;
    engine::EventSystem::Instance().Reset();
    engine::UninstallEngineServices();
    engine::Engine::Instance().Shutdown();
    NimboFramework::SingletonRegistry::ResetAllForTests();
    NimboFramework::DataBase::DataChangedEvent.Clear();
    engine::SaveStore::CloseDefault();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    engine::Time::Reset();
  }

  std::string dir_;
};

}  // namespace gametest
