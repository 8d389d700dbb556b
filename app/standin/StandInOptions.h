#pragma once
// What the desktop stand-in for the phone plugin is started with.
#include <optional>
#include <string>

namespace standin {

struct StandInOptions {
  // The platform data file (--platform-data): read at start, written back after each setData.
  // Empty: the default platform data, kept in memory only.
  std::string platformDataFile;
  // The data folder (device identifier, analytics log); empty: engine::DataDir::Current().
  std::string dataDir;
  // Seconds of a simulated video; unset: videoSeconds of the StandInSetting asset.
  std::optional<float> videoSeconds;
};

}  // namespace standin
