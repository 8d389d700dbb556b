// The operator console's pieces below HTTP: sessions and the sign-in brake on a given clock,
// password hashes, the configuration check with the game's reader, the console settings, and
// the child process the simulator runs in. The console over HTTP and in a browser is tested by
// tests/console.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "admin/AdminSessions.h"
#include "admin/ChildProcess.h"
#include "admin/ConsoleSettings.h"
#include "admin/GameConfigCheck.h"
#include "admin/PasswordHash.h"

namespace gwnet {
namespace {

// Calls the console's parts directly, with no server running. Sessions and the brake take the
// current time as an argument, so the tests move through minutes without sleeping, and the checks
// within a test build on the state left by earlier ones. The settings test writes a real file in a
// temporary directory for each load, and the child process test runs real programs with short
// limits.
TEST(AdminSessionsTest, ASessionLastsItsLifetimeAndNoLonger) {
  AdminSessions sessions(600);
  // Opened at 1000 with a lifetime of 600, the session ends at 1600. That second is already
  // outside: 1599 is live, 1600 is not.
  std::string token = sessions.Open("ops", 1000);
  EXPECT_EQ(token.size(), 64u);
  EXPECT_NE(sessions.Open("ops", 1000), token) << "every sign-in gets its own token";
  struct Case {
    const char* what;
    std::string token;
    int64_t now;
    bool live;
  } cases[] = {
      {"fresh", token, 1000, true},
      {"one second before its end", token, 1599, true},
      {"at its end", token, 1600, false},
      {"after its end, even if the clock went back", token, 1000, false},
      {"unknown", std::string(64, 'a'), 1000, false},
      {"empty", "", 1000, false},
  };
  // The order of the rows matters because they share one session store. The check at 1600 ends the
  // session for good, so the later check at 1000 fails although the first row passed with the same
  // token and time.
  for (const Case& c : cases) {
    EXPECT_EQ(sessions.Check(c.token, c.now).has_value(), c.live) << c.what;
  }
  std::string other = sessions.Open("ops", 2000);
  // The session would run until 2600, so at 2000 only Close can have ended it.
  sessions.Close(other);
  EXPECT_FALSE(sessions.Check(other, 2000)) << "signed out";
}

TEST(AdminSessionsTest, FailedSignInsBrakeByNameAndByAddress) {
  AdminSessions sessions(600);
  // The wait is asked before each failure is recorded, so the third try is still free and the
  // third failure starts the brake.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(sessions.WaitBeforeTry("ops", "10.0.0.1", 100), 0) << "free try " << i;
    sessions.Failed("ops", "10.0.0.1", 100);
  }
  EXPECT_EQ(sessions.WaitBeforeTry("ops", "10.0.0.1", 100), 2);
  EXPECT_EQ(sessions.WaitBeforeTry("ops", "10.0.0.9", 100), 2) << "the name is braked from any address";
  EXPECT_EQ(sessions.WaitBeforeTry("other", "10.0.0.1", 100), 2) << "the address is braked for any name";
  // Neither this name nor this address has failed, so the brake does not spill over to unrelated
  // sign-ins.
  EXPECT_EQ(sessions.WaitBeforeTry("other", "10.0.0.9", 100), 0);
  // The failure at 100 set a wait of 2, which is over at exactly 102.
  EXPECT_EQ(sessions.WaitBeforeTry("ops", "10.0.0.1", 102), 0) << "the wait has passed";
  sessions.Failed("ops", "10.0.0.1", 102);
  EXPECT_EQ(sessions.WaitBeforeTry("ops", "10.0.0.1", 102), 4) << "each failure doubles the wait";
  // Doubling without a limit would pass the 900 second ceiling within a few of these failures, so
  // 40 of them also show that the wait does not overflow.
  for (int i = 0; i < 40; ++i) sessions.Failed("ops", "10.0.0.1", 200);
  EXPECT_EQ(sessions.WaitBeforeTry("ops", "10.0.0.1", 200), 15 * 60) << "the wait has a ceiling";
  sessions.Succeeded("ops", "10.0.0.1");
  // The clock still stands at 200, so the success cleared the wait, not time. Zero needs both the
  // name and the address cleared, since either one alone would brake.
  EXPECT_EQ(sessions.WaitBeforeTry("ops", "10.0.0.1", 200), 0);
}

TEST(PasswordHashTest, SaltedArgon2idThatOnlyTheRightPasswordMatches) {
  std::string hash = PasswordHash::Make("right");
  // rfind with position 0 can match only at the very start, so this is a prefix test.
  ASSERT_EQ(hash.rfind("$argon2id$", 0), 0u) << hash;
  EXPECT_NE(PasswordHash::Make("right"), hash) << "salted";
  EXPECT_TRUE(PasswordHash::Verify(hash, "right"));
  // The near misses show that case and trailing spaces count: nothing is trimmed or folded before
  // hashing.
  for (const char* wrong : {"wrong", "", "Right", "right "}) EXPECT_FALSE(PasswordHash::Verify(hash, wrong)) << wrong;
  // A malformed hash answers false like a wrong password; it does not throw.
  EXPECT_FALSE(PasswordHash::Verify("not a hash", "right"));
}

TEST(GameConfigCheckTest, WhatTheGamesReaderRefusesIsRefusedWithItsPath) {
  struct Case {
    const char* text;
    const char* problem;  // empty: taken
  } cases[] = {
      {R"({"version": "2.0.0", "levelConfigs": [{"levelId": 1, "maxColor": 4, "difficulty": 0.3}]})", ""},
      {R"({"version": "2.0.0", "somethingNew": [1, 2]})", ""},
      {R"({"levelConfigs": [{"levelId": 1}, {"maxColor": "5"}]})", "levelConfigs[1].maxColor: expected an integer"},
      {R"({"redConfig": {"startRedAmountConfigs": [{"min": 1, "max": 2.5}]}})", "redConfig.startRedAmountConfigs[0].max"},
      {R"({"openComment": 1})", "openComment: expected"},
      {R"({"adCtrl": []})", "adCtrl: expected an object"},
      {R"([1, 2])", "expected an object"},
      {R"({"version": )", "at byte"},
  };
  // Members the reader does not know are accepted, while known ones must have the right type. List
  // positions in a path count from 0, so the second level is levelConfigs[1].
  for (const Case& c : cases) {
    std::string problem = GameConfigProblem(c.text);
    // An accepted text needs its own branch: searching for an empty string succeeds in any
    // message, so the other branch would pass even on a refusal.
    if (*c.problem == '\0') EXPECT_EQ(problem, "") << c.text;
    else EXPECT_NE(problem.find(c.problem), std::string::npos) << c.text << " gave: " << problem;
  }
}

TEST(ConsoleSettingsTest, OperatorsNeedAHashAndTheConsoleIsOffWithoutThem) {
  char pattern[] = "/tmp/gwnet-console-XXXXXX";
  // mkdtemp writes the final name over the X characters, so the pattern must be a writable array;
  // from here on it holds the directory's path.
  ASSERT_NE(mkdtemp(pattern), nullptr);
  std::string path = std::string(pattern) + "/settings.json";
  // The argument is spliced in after another member, so it must be empty or begin with a comma.
  // The temporary stream is closed at the end of its statement, which puts the whole text on disk
  // before Load reads it.
  auto load = [&](const std::string& console) {
    std::ofstream(path) << R"({"gameConfigFile": "x.json", "withdrawTiers": [])" << console << "}";
    return ConsoleSettings::Load(path);
  };
  EXPECT_FALSE(load("").Enabled()) << "no console member";
  EXPECT_FALSE(load(R"(, "console": {"listen": "127.0.0.1:0"})").Enabled()) << "no operators";
  ConsoleSettings on = load(R"(, "console": {"listen": "127.0.0.1:0", "simulator": "sim",
      "operators": [{"name": "ops", "passwordHash": "$argon2id$v=19$m=65536,t=2,p=1$abc$def"}]})");
  EXPECT_TRUE(on.Enabled());
  EXPECT_EQ(on.simulatorPath, std::string(pattern) + "/sim") << "relative to the settings file";
  EXPECT_THROW(load(R"(, "console": {"operators": [{"name": "ops", "passwordHash": "hunter2"}]})"), std::runtime_error)
      << "a password in the clear is refused";
  // A lifetime of zero is refused even though no operators are given and the console would be off.
  EXPECT_THROW(load(R"(, "console": {"sessionMinutes": 0})"), std::runtime_error);
  std::filesystem::remove_all(pattern);
}

TEST(ChildProcessTest, ArgumentsAreAListAndASlowChildIsStopped) {
  // The second argument is the child's standard input, and cat returns it unchanged, shell
  // characters included.
  auto echoed = ChildProcess::Run({"/bin/cat"}, "config text; $(no shell)", 10000);
  EXPECT_EQ(echoed.exitCode, 0);
  EXPECT_EQ(echoed.output, "config text; $(no shell)");
  auto listed = ChildProcess::Run({"/bin/echo", "a; rm -rf x", "$HOME"}, "", 10000);
  EXPECT_EQ(listed.output, "a; rm -rf x $HOME\n") << "no shell reads the arguments";
  // Here the shell is the program itself. It shows that standard error is kept apart from the
  // output and that the child's own exit code comes through.
  auto failing = ChildProcess::Run({"/bin/sh", "-c", "echo no >&2; exit 3"}, "", 10000);
  EXPECT_EQ(failing.exitCode, 3);
  EXPECT_EQ(failing.error, "no\n");
  auto start = std::chrono::steady_clock::now();
  auto slow = ChildProcess::Run({"/bin/sleep", "30"}, "", 300);
  EXPECT_TRUE(slow.timedOut);
  // The limit was 300 ms and the sleep 30 s. A bound of 10 s leaves room for a slow machine yet
  // still proves that the child was not waited out.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  // A program that cannot be started is reported as exit code -1, not as an exception.
  EXPECT_EQ(ChildProcess::Run({"/no/such/program"}, "", 1000).exitCode, -1);
  // a child that quits without reading its input does not take the server down (no SIGPIPE)
  auto deaf = ChildProcess::Run({"/bin/true"}, std::string(1 << 22, 'x'), 10000);
  // The 4 MiB of input is far more than a pipe normally buffers, so the write meets a closed pipe.
  // The child's own exit code still counts, not the unfinished write.
  EXPECT_EQ(deaf.exitCode, 0);
}

}  // namespace
}  // namespace gwnet
