#pragma once
// The command line of nimbo-blocks.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

struct AppOptions {
  bool headless = false;
  std::string script;  // "-" for standard input
  std::optional<uint64_t> seed;
  std::string dataDir;
  std::string settingsDir;
  std::string assetsDir;
  std::string platformData;
  double fixedStep = 1.0 / 60.0;
  engine::Vec2i window{720, 1280};
  bool windowGiven = false;  // --window was on the command line
  bool editor = false;
  bool sample = false;  // open the engine's sample scene instead of the game
  bool still = false;   // the sample scene without endless animations (idle measurements)
  bool help = false;
  bool version = false;
  // --backend URL: that backend; --backend off: none. Without it the game starts its own.
  std::optional<std::string> backend;

  // Parses argv; on a bad option returns false with `error` set.
  bool Parse(int argc, char** argv, std::string& error);
  static const char* Usage();
  // "WxH" with each side 64 to 8192 pixels.
  static bool ParseSize(std::string_view s, engine::Vec2i& out);
};
