// The game in a real window on a display of the test's own (Xvfb): when the display goes away
// (the X server stops, a session ends) the program ends instead of hanging at full speed.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Starts `argv` with `display` in DISPLAY and its standard error in `log`; the process id.
pid_t Spawn(const std::vector<std::string>& argv, const std::string& display, const std::string& log) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  setenv("DISPLAY", display.c_str(), 1);
  unsetenv("SDL_VIDEODRIVER");  // a real window, whatever the test program's other cases chose
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (FILE* f = std::freopen(log.c_str(), "w", stderr); f == nullptr) _exit(126);
  std::freopen("/dev/null", "w", stdout);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  _exit(127);
}

bool FileHas(const std::string& path, const std::string& text) {
  std::ifstream in(path);
  const std::string all((std::istreambuf_iterator<char>(in)), {});
  return all.find(text) != std::string::npos;
}

// Waits up to `seconds` for `pid` to end; true when it did.
bool Ended(pid_t pid, double seconds) {
  const auto until = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < until) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

TEST(WindowLifetime, WhenTheDisplayGoesAwayTheGameEndsInsteadOfHanging) {
  char tmpl[] = "/tmp/nimbo-window-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path dir = tmpl;
  fs::create_directories(dir / "data");

  // 1. A display of our own: the first free number from 150.
  int number = 150;
  while (fs::exists("/tmp/.X11-unix/X" + std::to_string(number)) || fs::exists("/tmp/.X" + std::to_string(number) + "-lock"))
    ++number;
  const std::string display = ":" + std::to_string(number);
  const pid_t xvfb = Spawn({"Xvfb", display, "-screen", "0", "800x1400x24", "-nolisten", "tcp"}, "", (dir / "xvfb.txt").string());
  const auto until = Clock::now() + std::chrono::seconds(10);
  while (!fs::exists("/tmp/.X11-unix/X" + std::to_string(number)) && Clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(fs::exists("/tmp/.X11-unix/X" + std::to_string(number))) << "Xvfb did not start (is it installed?)";

  // 2. The game in a window on it, up to its first frame.
  const std::string log = (dir / "game.txt").string();
  const pid_t game = Spawn({NIMBO_GAME_BINARY, "--backend", "off", "--data-dir", (dir / "data").string()}, display, log);
  const auto drawn = Clock::now() + std::chrono::seconds(60);
  while (!FileHas(log, "first frame drawn") && Clock::now() < drawn)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const bool hadFrame = FileHas(log, "first frame drawn");
  std::this_thread::sleep_for(std::chrono::seconds(2));  // while the menu's opening motion is drawn

  // 3. The display goes away; the game must end soon after.
  kill(xvfb, SIGTERM);
  waitpid(xvfb, nullptr, 0);
  const bool ended = Ended(game, 15);
  if (!ended) {
    kill(game, SIGKILL);
    waitpid(game, nullptr, 0);
  }
  EXPECT_TRUE(hadFrame) << "no first frame in the window";
  EXPECT_TRUE(ended) << "the game still runs 15 s after its display went away";
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
