/*
 * Turns the command line into the fields of AppOptions. Parse walks argv once from left to right,
 * so a repeated option overwrites its earlier value, and it stops at the first bad one with the
 * reason in `error`; fields set before that point keep their new values. ParseSize serves both
 * --window and the window size that main reads back from the data folder.
 */
#include "app/AppOptions.h"

#include <cstdlib>
#include <string_view>

bool AppOptions::ParseSize(std::string_view s, engine::Vec2i& out) {
  // The text is split at the first 'x': "720x1280" gives x = 3, so w comes from "720" and h from
  // "1280".
  auto x = s.find('x');
  if (x == std::string_view::npos) return false;
  // atoi needs a terminated string, which a string_view does not promise, hence the copies. Text
  // without a leading number yields 0 and falls to the minimum of 64 below.
  int w = std::atoi(std::string(s.substr(0, x)).c_str());
  int h = std::atoi(std::string(s.substr(x + 1)).c_str());
  if (w < 64 || h < 64 || w > 8192 || h > 8192) return false;
  // Written only on success, so after a false return the caller's value still stands.
  out = {w, h};
  return true;
}

const char* AppOptions::Usage() {
  return "usage: nimbo-blocks [--headless [--script FILE|-]] [--seed N] [--data-dir DIR]\n"
         "                    [--settings-dir DIR] [--assets DIR] [--platform-data FILE]\n"
         "                    [--fixed-step SECONDS] [--window WxH] [--editor] [--sample [--still]]\n"
         "                    [--backend URL|off]\n"
         "       nimbo-blocks --help | --version\n"
         "\n"
         "  --headless          no window: off-screen drawing on the manual clock\n"
         "  --script FILE       with --headless: run the JSON-lines script (- for standard input)\n"
         "  --seed N            seed of the random source\n"
         "  --data-dir DIR      save store, analytics log and caches (default $XDG_DATA_HOME/nimbo-blocks)\n"
         "  --settings-dir DIR  settings assets that override those of the assets folder\n"
         "  --assets DIR        the assets folder (found beside the program or under share/ otherwise)\n"
         "  --platform-data FILE  the stand-in plugin's platform data object (JSON)\n"
         "  --fixed-step S      the manual clock's step in seconds (default 1/60)\n"
         "  --window WxH        window or off-screen size in pixels (default: the size the window had when\n"
         "                      last closed, else 720x1280; fitted to the display with its shape kept)\n"
         "  --editor            development mode: videos pay at once\n"
         "  --sample [--still]  the engine's sample scene\n"
         "  --help, --version   this text, or the program's version\n";
}

bool AppOptions::Parse(int argc, char** argv, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    // Takes the argument after the option and moves `i` onto it, so the loop's own ++i then steps
    // past both. The value is not inspected: even one starting with "--" is consumed.
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        error = std::string(name) + " needs a value";
        return nullptr;
      }
      return argv[++i];
    };
    if (a == "--headless") headless = true;
    else if (a == "--editor") editor = true;
    else if (a == "--sample") sample = true;
    else if (a == "--still") still = true;
    else if (a == "--help" || a == "-h") help = true;
    else if (a == "--version") version = true;
    else if (a == "--script") { if (auto v = value("--script")) script = v; else return false; }
    else if (a == "--data-dir") { if (auto v = value("--data-dir")) dataDir = v; else return false; }
    else if (a == "--settings-dir") { if (auto v = value("--settings-dir")) settingsDir = v; else return false; }
    else if (a == "--assets") { if (auto v = value("--assets")) assetsDir = v; else return false; }
    else if (a == "--platform-data") { if (auto v = value("--platform-data")) platformData = v; else return false; }
    else if (a == "--backend") {
      auto v = value("--backend");
      if (!v) return false;
      std::string b = v;
      // rfind with position 0 can match only at the start, so this is a prefix test.
      if (b != "off" && b.rfind("http://", 0) != 0 && b.rfind("https://", 0) != 0) {
        error = "--backend needs an http:// or https:// address, or off";
        return false;
      }
      backend = b;
    }
    else if (a == "--seed") {
      auto v = value("--seed");
      if (!v) return false;
      char* end = nullptr;
      seed = std::strtoull(v, &end, 10);
      // strtoull leaves `end` at the first character it did not read: "12a" stops at 'a' and is
      // refused.
      if (*end) { error = "--seed needs a whole number"; return false; }
    } else if (a == "--fixed-step") {
      auto v = value("--fixed-step");
      if (!v) return false;
      fixedStep = std::atof(v);
      // Text that is not a number becomes 0 and is refused; the negated form also catches NaN, for
      // which every comparison is false.
      if (!(fixedStep > 0 && fixedStep <= 1)) { error = "--fixed-step needs seconds in (0, 1]"; return false; }
    } else if (a == "--window") {
      auto v = value("--window");
      // A missing value gets this message too, replacing the one set by value().
      if (!v || !ParseSize(v, window)) { error = "--window needs WxH, e.g. 720x1280"; return false; }
      // Tells main not to replace this size with the remembered one.
      windowGiven = true;
    } else {
      error = "unknown option " + std::string(a);
      return false;
    }
  }
  // Checked after the loop so that the two options may come in either order.
  if (!script.empty() && !headless) {
    error = "--script needs --headless";
    return false;
  }
  return true;
}
