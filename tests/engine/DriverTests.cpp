// The headless driver, run as the real program on the sample scene: bad lines are refused and
// the run goes on, the dump shows the scene and its texts, a tap reaches the button, and the
// screenshot is a picture.
#include <gtest/gtest.h>

#include <SDL_image.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/render/Screenshot.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary directory, which holds the script, the program's data, its
// error output and any picture it saves. Run starts the game binary as a separate process and
// returns what it printed, one JSON value per line in the order of the commands, so a test checks
// command i by reading out[i].
class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/nimbo-driver-XXXXXX";
    // mkdtemp writes the generated name over the trailing X characters, so tmpl has to be a
    // writable array and not a pointer to a literal.
    dir = mkdtemp(tmpl);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the program on `lines` and returns its result lines, parsed.
  std::vector<engine::Json> Run(const std::vector<std::string>& lines) {
    std::string script = dir + "/script.jsonl";
    // The stream is a temporary that closes at the end of this statement, so the whole script is
    // on disk before the program starts.
    std::ofstream(script) << [&] {
      std::string s;
      for (auto& l : lines) s += l + "\n";
      return s;
    }();
    // The pipe carries standard output alone. Error output goes to a file, because a log line
    // between the results would shift their indices. The window size given here is the picture
    // size the screenshot test expects.
    std::string cmd = std::string(NIMBO_GAME_BINARY) + " --headless --sample --seed 7 --window 360x640 --data-dir " +
                      dir + " --script " + script + " 2>" + dir + "/stderr.txt";
    FILE* p = popen(cmd.c_str(), "r");
    std::vector<engine::Json> out;
    char buf[1 << 16];
    std::string acc;
    while (size_t n = fread(buf, 1, sizeof buf, p)) acc.append(buf, n);
    // pclose waits for the process to end and returns its wait status, which is 0 for a normal
    // exit with code 0.
    exitCode = pclose(p);
    size_t start = 0;
    while (start < acc.size()) {
      size_t nl = acc.find('\n', start);
      std::string line = acc.substr(start, nl - start);
      auto j = engine::ParseJson(line);
      // A line that does not parse keeps its place as a JSON string, so the later results stay
      // aligned with their commands.
      out.push_back(j ? *j : engine::Json("unparsed: " + line));
      // A last line without a newline ends the loop here. Otherwise npos + 1 would wrap to 0 and
      // the parsing would start over from the first line.
      if (nl == std::string::npos) break;
      start = nl + 1;
    }
    return out;
  }

  std::string dir;
  int exitCode = -1;
};

TEST_F(DriverTest, BadLinesAreRefusedAndTheRunGoesOn) {
  auto out = Run({
      "this is not json",
      R"(["an array"])",
      R"({"cmd":"teleport"})",
      R"({"cmd":"frames","n":"three"})",
      R"({"cmd":"tapObject","path":"No/Such/Object"})",
      // Numbers out of range are errors, not a silent nothing or a wrapped value.
      R"({"cmd":"frames","n":1e12})",
      R"({"cmd":"frames","n":2.5})",
      R"({"cmd":"frames","n":-1})",
      R"({"cmd":"wait","seconds":1e400})",
      R"({"cmd":"tap","x":2147483648,"y":10})",
      R"({"cmd":"resume","after":-5})",
      R"({"cmd":"frames","n":3})",
      R"({"cmd":"dump"})",
  });
  ASSERT_EQ(out.size(), 13u);
  // Results 0 to 10 belong to the refused lines, 11 to the three frames and 12 to the dump.
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(out[i]["ok"], false) << out[i];
    EXPECT_TRUE(out[i]["error"].is_string()) << out[i];
  }
  EXPECT_NE(out[2]["error"].get<std::string>().find("teleport"), std::string::npos);
  EXPECT_NE(out[5]["error"].get<std::string>().find("\"n\" needs a whole number from 0 to"), std::string::npos) << out[5];
  EXPECT_EQ(out[11]["ok"], true);
  EXPECT_EQ(out[11]["frame"], 3) << "no frame ran for the refused lines";
  EXPECT_EQ(out[12]["dump"]["scene"], "Sample");
  EXPECT_EQ(exitCode, 0);
}

TEST_F(DriverTest, DumpShowsTextsAndATapReachesTheButton) {
  auto out = Run({
      R"({"cmd":"frames","n":2})",
      R"({"cmd":"dump"})",
      R"({"cmd":"tapObject","path":"Canvas/Button"})",
      R"({"cmd":"waitUntil","path":"sample.clicks","equals":1,"timeout":2})",
      R"({"cmd":"dump"})",
  });
  ASSERT_EQ(out.size(), 5u);
  // The separator after each text keeps a match from spanning two neighbouring objects.
  std::string texts;
  for (auto& o : out[1]["dump"]["objects"])
    if (o.contains("text")) texts += o["text"].get<std::string>() + "|";
  EXPECT_NE(texts.find("道具使用中..."), std::string::npos) << texts;
  EXPECT_NE(texts.find("￥0.05"), std::string::npos) << texts;
  EXPECT_EQ(out[2]["ok"], true) << out[2];
  EXPECT_EQ(out[3]["ok"], true) << out[3];
  EXPECT_EQ(out[4]["dump"]["sample"]["clicks"], 1);
}

TEST_F(DriverTest, ScreenshotOfTheSampleSceneIsAPicture) {
  std::string png = dir + "/sample.png";
  auto out = Run({
      R"({"cmd":"wait","seconds":0.5})",
      R"({"cmd":"screenshot","file":")" + png + R"("})",
  });
  ASSERT_EQ(out.size(), 2u);
  ASSERT_EQ(out[1]["ok"], true) << out[1];
  SDL_Surface* raw = IMG_Load(png.c_str());
  ASSERT_NE(raw, nullptr) << IMG_GetError();
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(raw);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 360);
  EXPECT_EQ(s->h, 640);
  std::vector<uint8_t> rgba(static_cast<size_t>(s->w) * s->h * 4);
  // Rows are copied one at a time because SDL may pad them: pitch can be larger than w * 4, while
  // rgba is tightly packed.
  for (int y = 0; y < s->h; ++y)
    std::memcpy(&rgba[static_cast<size_t>(y) * s->w * 4], static_cast<uint8_t*>(s->pixels) + y * s->pitch, s->w * 4);
  EXPECT_FALSE(engine::IsMostlyBlank(rgba, s->w, s->h));
  SDL_FreeSurface(s);
}

}  // namespace
