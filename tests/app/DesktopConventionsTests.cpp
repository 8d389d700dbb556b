// The desktop conventions of both programs: --help and --version answer on standard output and
// exit 0, and `cmake --install` puts the game, the backend, the assets, the menu entry and the
// icon where the freedesktop conventions look for them.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Ran {
  int code = -1;
  std::string out;
};

Ran RunCommand(const std::string& cmd) {
  Ran r;
  FILE* p = popen((cmd + " 2>/dev/null").c_str(), "r");
  if (p == nullptr) return r;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(DesktopConventions, HelpAndVersionOfBothPrograms) {
  struct Case {
    std::string program, name;
  };
  std::vector<Case> programs = {{NIMBO_GAME_BINARY, "nimbo-blocks"}};
#ifdef GWNET_SERVER_BINARY
  programs.push_back({GWNET_SERVER_BINARY, "gwnet-server"});
#endif
  for (const Case& c : programs) {
    SCOPED_TRACE(c.name);
    Ran help = RunCommand(c.program + " --help");
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.out.rfind("usage: " + c.name, 0), 0u) << help.out;
    EXPECT_NE(help.out.find("--version"), std::string::npos);
    Ran version = RunCommand(c.program + " --version");
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, c.name + " " + NIMBO_VERSION + "\n");
  }
}

TEST(DesktopConventions, InstallPutsEachFileWhereFreedesktopLooks) {
  char tmpl[] = "/tmp/nimbo-install-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path prefix = tmpl;
  const fs::path build = fs::path(NIMBO_GAME_BINARY).parent_path();
  Ran install = RunCommand("cmake --install " + build.string() + " --prefix " + prefix.string());
  ASSERT_EQ(install.code, 0) << install.out;
  for (const char* file : {"bin/nimbo-blocks", "share/nimbo-blocks/assets/settings/AudioClipSetting.json",
                           "share/nimbo-blocks/assets/art/blocks/blue.svg", "share/applications/nimbo-blocks.desktop",
                           "share/icons/hicolor/scalable/apps/nimbo-blocks.svg"})
    EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
#ifdef GWNET_SERVER_BINARY
  EXPECT_TRUE(fs::is_regular_file(prefix / "bin/gwnet-server"));
  for (const char* file : {"share/nimbo-blocks/server/server-settings.json", "share/nimbo-blocks/server/game-config.json"})
    EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
  // The installed game starts the installed backend with the installed settings, not the source
  // tree's (which a machine it is installed on does not have).
  {
    const fs::path data = prefix / "data";
    fs::create_directories(data);
    std::ofstream(prefix / "script.jsonl")
        << R"({"cmd":"waitUntil","path":"backend.embedded","equals":true,"timeout":100000})" "\n"
        << R"({"cmd":"waitUntil","path":"backend.inFlight","equals":0,"timeout":100000})" "\n"
        << R"({"cmd":"dump","section":"backend"})" "\n"
        << R"({"cmd":"quit"})" "\n";
    Ran play = RunCommand("(" + (prefix / "bin/nimbo-blocks").string() + " --headless --data-dir " + data.string() +
                          " --script " + (prefix / "script.jsonl").string() + " 2>" + (prefix / "log.txt").string() + ")");
    EXPECT_EQ(play.code, 0) << play.out;
    EXPECT_NE(play.out.find(R"("embedded":true)"), std::string::npos) << play.out;
    EXPECT_NE(play.out.find(R"("failed":0)"), std::string::npos) << play.out;
    std::ifstream logIn(prefix / "log.txt");
    const std::string log((std::istreambuf_iterator<char>(logIn)), {});
    EXPECT_NE(log.find("with the settings " + (prefix / "share/nimbo-blocks/server/server-settings.json").string()),
              std::string::npos)
        << log;
  }
#endif
  // The menu entry starts the program on the PATH and names the installed icon.
  std::ifstream in(prefix / "share/applications/nimbo-blocks.desktop");
  std::string entry((std::istreambuf_iterator<char>(in)), {});
  for (const char* line : {"[Desktop Entry]\n", "Type=Application\n", "Exec=nimbo-blocks\n", "Icon=nimbo-blocks\n"})
    EXPECT_NE(entry.find(line), std::string::npos) << line;
  // The installed program answers from its new place.
  EXPECT_EQ(RunCommand((prefix / "bin/nimbo-blocks").string() + " --version").code, 0);
  fs::remove_all(prefix);
}

}  // namespace
