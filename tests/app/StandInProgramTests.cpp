// The stand-in inside the real program: a headless run over the sample scene plays a video to
// its end, logs in, leaves for the store page and quits through the back key's question, all
// through the driver. Skipped while the program does not install the stand-in.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace {

namespace fs = std::filesystem;
using engine::Json;

class StandInProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/nimbo-standin-run-XXXXXX";
    dir = mkdtemp(tmpl);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Writes the lines as a script, runs the program over it and returns one Json for each line of
  // its standard output. The replies come in the order of the script, so out[2] answers the third
  // line.
  std::vector<Json> Run(const std::vector<std::string>& lines) {
    std::string script = dir + "/script.jsonl";
    {
      // The inner block closes the stream, so the whole script is on disk before the program opens
      // it.
      std::ofstream out(script);
      for (auto& l : lines) out << l << "\n";
    }
    // Standard error goes to a file, so that the pipe carries only standard output and nothing
    // written to the error stream shifts the numbering of the replies.
    std::string cmd = std::string(NIMBO_GAME_BINARY) + " --headless --sample --still --seed 7 --window 360x640 --data-dir " +
                      dir + "/data --platform-data " + dir + "/platform.json --script " + script + " 2>" + dir +
                      "/stderr.txt";
    FILE* p = popen(cmd.c_str(), "r");
    std::string acc;
    char buf[1 << 16];
    while (size_t n = fread(buf, 1, sizeof buf, p)) acc.append(buf, n);
    // pclose gives the wait status and not the bare exit code; 0 means a normal exit with code 0,
    // and that is the one value the test compares.
    exitCode = pclose(p);
    std::vector<Json> out;
    size_t start = 0;
    while (start < acc.size()) {
      size_t nl = acc.find('\n', start);
      // For a last line without a newline nl is npos, and the huge count that results is clamped
      // by substr to the end of the text.
      auto j = engine::ParseJson(acc.substr(start, nl - start));
      out.push_back(j ? *j : Json("unparsed"));
      if (nl == std::string::npos) break;
      start = nl + 1;
    }
    return out;
  }

  std::string dir;
  int exitCode = -1;
};

TEST_F(StandInProgramTest, EveryDialogIsAnsweredThroughTheDriver) {
  auto out = Run({
      R"({"cmd":"callPlugin","class":"com.nimbo.plugin.mgr.AdManager","method":"showVideo","args":["LevelRed"]})",
      R"({"cmd":"wait","seconds":1})",
      R"({"cmd":"dump"})",
      R"({"cmd":"watchVideo"})",
      R"({"cmd":"callPlugin","class":"com.nimbo.plugin.mgr.PlatformManager","method":"login","args":[1]})",
      R"({"cmd":"confirmLogin"})",
      R"({"cmd":"dump"})",
      R"({"cmd":"callPlugin","class":"com.nimbo.plugin.mgr.PlatformManager","method":"setData","args":["kRealName",1]})",
      R"({"cmd":"callPlugin","class":"com.nimbo.plugin.mgr.TrackManager","method":"track","args":["[\"comment\"]"]})",
      R"({"cmd":"callPlugin","class":"com.nimbo.plugin.mgr.PlatformManager","method":"goComment"})",
      R"({"cmd":"waitUntil","path":"standin.away","equals":false,"timeout":10})",
      R"({"cmd":"callPlugin","class":"com.nimbo.plugin.mgr.PlatformManager","method":"onBackPressed"})",
      R"({"cmd":"dump"})",
      R"({"cmd":"confirmQuit"})",
      R"({"cmd":"frames","n":1})",
  });
  ASSERT_FALSE(out.empty());
  // Catches just one cause, a command the program does not know, to give it a telling message;
  // another refusal fails in the loop below. The order of the conditions keeps get<std::string>()
  // off an error that is not text.
  ASSERT_TRUE(out[0]["ok"] == true || !out[0]["error"].is_string() ||
              out[0]["error"].get<std::string>().find("unknown command") == std::string::npos)
      << "the program does not install the stand-in plugin; call DesktopPlugin::Install in main";
  ASSERT_EQ(out.size(), 14u) << "the run should end at confirmQuit";  // the last line is never read
  for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i]["ok"], true) << i << ": " << out[i];
  Json first = out[2]["dump"]["standin"];
  EXPECT_EQ(first["overlays"], Json::array({"video"}));
  // One second was waited before this dump, so 4.0 left means a video of 5 seconds; 0.05 allows
  // for whole frames.
  EXPECT_NEAR(first["videoCountdown"].get<double>(), 4.0, 0.05);
  EXPECT_EQ(out[6]["dump"]["standin"]["notices"], Json::array({"微信登录成功"}));
  Json last = out[12]["dump"]["standin"];
  EXPECT_EQ(last["overlays"], Json::array({"quit"}));
  EXPECT_EQ(last["analyticsLines"], 1);
  EXPECT_EQ(last["notices"], Json::array());  // taken by the dump above
  EXPECT_EQ(exitCode, 0);
  // What the plugin kept: the platform data file and the analytics log.
  std::ifstream platform(dir + "/platform.json");
  // Read after pclose has returned, so the program has ended and its files are in their final
  // state.
  std::string text((std::istreambuf_iterator<char>(platform)), std::istreambuf_iterator<char>());
  auto data = engine::ParseJson(text);
  ASSERT_TRUE(data.has_value()) << text;
  EXPECT_EQ((*data)["kRealName"], 1);
  EXPECT_TRUE(fs::exists(dir + "/data/analytics.jsonl"));
}

}  // namespace
