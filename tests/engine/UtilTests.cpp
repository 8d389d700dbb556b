// MD5, the random source, device facts, the data folder and the log.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <map>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/store/DataDir.h"
#include "engine/util/DeviceInfo.h"
#include "engine/util/Log.h"
#include "engine/util/Md5.h"
#include "engine/util/Random.h"

namespace {

namespace fs = std::filesystem;
using engine::DeviceInfo;
using engine::Random;

// mkdtemp overwrites the six X characters in place, so it needs a writable string. On failure the
// result is an empty path, and the caller must check for it.
fs::path MakeTempDir() {
  std::string pattern = (fs::temp_directory_path() / "nimbo-util-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

class FolderTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir();
    // A fatal failure here makes GoogleTest skip the test body. With an empty dir_, a path such as
    // dir_ / "a" would land in the working directory.
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override {
    // This overload reports failure without throwing, so a folder that cannot be deleted does not
    // fail the test.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  // The old value is copied before the environment changes, because setenv or unsetenv may
  // invalidate the pointer from getenv. A null value unsets the variable for the scope.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  // An empty old_ means the variable did not exist, which is not the same as holding an empty
  // string, so it is removed again.
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive this object, as a string literal does.
  const char* name_;
  std::optional<std::string> old_;
};

// ---- MD5 ----

TEST(Md5Test, KnownDigests) {
  struct Case {
    const char* text;
    const char* hex;
  };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
      {"你好，世界", "dbefd3ada018615b35588a01e216ae6e"},  // UTF-8 bytes, full-width comma
      {"消除方块￥", "fc4094c4cd87fd9cfccf0fabb6987aa2"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::Md5Hex(c.text), c.hex) << "text: " << c.text;
}

TEST(Md5Test, DigestsEmbeddedZeroBytes) {
  // The length 3 is given because construction from a plain literal would stop at the zero byte. A
  // digest that stopped there would equal that of "a".
  const std::string withZero("a\0b", 3);
  EXPECT_NE(engine::Md5Hex(withZero), engine::Md5Hex("a"));
  EXPECT_EQ(engine::Md5Hex(withZero).size(), 32u);
}

// ---- Random ----

TEST(RandomTest, ASeedReplaysTheSameSequence) {
  Random a(12345), b(12345), c(12346);
  // int and float convert to double without loss, so the draws can be compared exactly. Mixing the
  // kinds in one round also checks that each leaves the generator in a repeatable state.
  std::vector<double> first, second, other;
  for (int i = 0; i < 200; ++i) {
    first.push_back(a.Range(0, 5));
    first.push_back(a.Range(-1.f, 1.f));
    first.push_back(a.Value01());
    second.push_back(b.Range(0, 5));
    second.push_back(b.Range(-1.f, 1.f));
    second.push_back(b.Value01());
    other.push_back(c.Range(0, 5));
    other.push_back(c.Range(-1.f, 1.f));
    other.push_back(c.Value01());
  }
  EXPECT_EQ(first, second);
  EXPECT_NE(first, other);

  // Seeding again must rewind a generator that has already made 600 draws.
  a.Seed(12345);
  EXPECT_EQ(a.Range(0, 5), first[0]);
  EXPECT_EQ(a.SeedValue(), 12345u);
}

TEST(RandomTest, TheMappingIsFixedForEveryBuild) {
  // A recorded game replays only if these never change: the generator is the standard's
  // mt19937_64 and the mapping is ours, so they hold on every compiler.
  Random random(2026);
  std::vector<int> draws;
  for (int i = 0; i < 12; ++i) draws.push_back(random.Range(0, 5));
  EXPECT_EQ(draws, (std::vector<int>{1, 0, 1, 1, 4, 1, 4, 2, 0, 4, 2, 3}));
}

TEST(RandomTest, IntegerRangesHitEveryValueAndNeverTheTop) {
  Random random(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = random.Range(-3, 4);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 4);
    seen.insert(v);
  }
  // The values -3 to 3 make seven. The chance of missing a given one in 2000 fair draws is
  // (6/7)^2000, practically zero.
  EXPECT_EQ(seen.size(), 7u);
  EXPECT_EQ(random.Range(5, 5), 5);   // empty range
  // A reversed range acts like an empty one and gives back the first argument.
  EXPECT_EQ(random.Range(5, 2), 5);
  for (int i = 0; i < 100; ++i) {     // the widest range must not overflow
    // The span from INT_MIN to INT_MAX is 4294967295, which does not fit in an int.
    const int v = random.Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
  }
}

TEST(RandomTest, FloatRangesStayInsideTheirBounds) {
  Random random(8);
  float low = 1, high = 0;
  for (int i = 0; i < 5000; ++i) {
    const float v = random.Value01();
    ASSERT_GE(v, 0.f);
    ASSERT_LT(v, 1.f);
    low = std::min(low, v);
    high = std::max(high, v);
    const float r = random.Range(2.5f, 3.f);
    ASSERT_GE(r, 2.5f);
    // Rounding can break this bound: for the largest float below 1, 2.5f + 0.5f * v rounds to
    // exactly 3.
    ASSERT_LT(r, 3.f);
  }
  EXPECT_LT(low, 0.01f);
  EXPECT_GT(high, 0.99f);
  EXPECT_EQ(random.Range(1.f, 1.f), 1.f);
}

TEST(RandomTest, ChoiceIsUniformOverTheItems) {
  Random random(9);
  const std::vector<std::string> colours{"BLUE", "GREEN", "ORANGE", "RED", "PURPLE"};
  std::map<std::string, int> counts;
  for (int i = 0; i < 10000; ++i) counts[random.Choice(colours)]++;
  // A colour that was never drawn has no entry in the map, so the loop below would miss it without
  // this check.
  ASSERT_EQ(counts.size(), colours.size());
  for (const auto& [colour, n] : counts) {
    // The standard deviation is sqrt(10000 * 0.2 * 0.8) = 40, so both limits lie five deviations
    // from the mean.
    EXPECT_GT(n, 1800) << colour;  // 2000 expected; far outside chance below 1800
    EXPECT_LT(n, 2200) << colour;
  }
  // An empty list yields a value-initialised item, which is 0 for int.
  EXPECT_EQ(random.Choice(std::vector<int>{}), 0);
}

// ---- Data folder ----

TEST(DataDirTest, ChoosesTheFolderInOrder) {
  struct Case {
    const char* explicitPath;
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // The first usable entry wins: explicit path, then XDG, then home, then a folder relative to the
  // working directory. Only the explicit path is taken as it is, with no subfolder added.
  const Case cases[] = {
      {"/tmp/x", "/data", "/home/a", "/tmp/x"},
      {"", "/data", "/home/a", "/data/nimbo-blocks"},
      {"", "relative/data", "/home/a", "/home/a/.local/share/nimbo-blocks"},  // not absolute: ignored
      {"", "", "/home/a", "/home/a/.local/share/nimbo-blocks"},
      {"", nullptr, "/home/a", "/home/a/.local/share/nimbo-blocks"},
      {"", nullptr, nullptr, "./nimbo-blocks-data"},
  };
  for (const Case& c : cases) {
    // Streaming a null const char* is undefined, so an unset xdg is replaced by a word in the
    // message.
    EXPECT_EQ(engine::DataDir::Choose(c.explicitPath, c.xdg, c.home), c.expected)
        << "explicit '" << c.explicitPath << "' xdg '" << (c.xdg ? c.xdg : "(unset)") << "'";
  }
}

TEST_F(FolderTest, ResolveCreatesTheFolderAndRemembersIt) {
  // Neither level exists yet, so Resolve has to create the parent as well.
  const fs::path nested = dir_ / "a" / "b";
  EXPECT_EQ(engine::DataDir::Resolve(nested.string()), nested.string());
  EXPECT_TRUE(fs::is_directory(nested));
  EXPECT_EQ(engine::DataDir::Current(), nested.string());

  ScopedEnv xdg("XDG_DATA_HOME", dir_.c_str());
  EXPECT_EQ(engine::DataDir::Resolve(), (dir_ / "nimbo-blocks").string());
  EXPECT_TRUE(fs::is_directory(dir_ / "nimbo-blocks"));
}

// ---- Device facts ----

TEST_F(FolderTest, TheDeviceIdIsMadeOnceAndKeptInTheFolder) {
  const std::string id = DeviceInfo::DeviceUniqueIdIn(dir_.string());
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
  EXPECT_EQ(DeviceInfo::DeviceUniqueIdIn(dir_.string()), id);

  std::ifstream file(dir_ / "device-id");
  std::string stored;
  std::getline(file, stored);
  EXPECT_EQ(stored, id);

  const fs::path other = dir_ / "other";
  fs::create_directories(other);
  // A second folder gets a different id, so the id belongs to the folder and not to the machine.
  EXPECT_NE(DeviceInfo::DeviceUniqueIdIn(other.string()), id);
}

TEST_F(FolderTest, AnExistingDeviceIdFileIsReused) {
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is read. The newline must not become part of the id.
  std::ofstream(dir_ / "device-id") << "0f1e2d3c4b5a69788796a5b4c3d2e1f0\n";
  EXPECT_EQ(DeviceInfo::DeviceUniqueIdIn(dir_.string()), "0f1e2d3c4b5a69788796a5b4c3d2e1f0");
}

TEST(DeviceInfoTest, LanguageFromTheLocale) {
  struct Case {
    const char* locale;
    const char* language;
    bool chinese;
  };
  // The encoding after "." and the modifier after "@" are cut off and "_" becomes "-", so
  // de_DE@euro gives de-DE. C, POSIX and an empty locale fall back to en.
  const Case cases[] = {
      {"zh_CN.UTF-8", "zh-CN", true}, {"zh_TW.Big5", "zh-TW", true}, {"zh", "zh", true},
      {"en_US.UTF-8", "en-US", false}, {"en", "en", false},          {"de_DE@euro", "de-DE", false},
      {"C", "en", false},             {"C.UTF-8", "en", false},      {"POSIX", "en", false},
      {"", "en", false},
  };
  for (const Case& c : cases) {
    const std::string language = DeviceInfo::LanguageFromLocale(c.locale);
    EXPECT_EQ(language, c.language) << "locale '" << c.locale << "'";
    EXPECT_EQ(DeviceInfo::IsChinese(language), c.chinese) << language;
  }
}

TEST(DeviceInfoTest, SystemLanguageTakesLcAllFirstThenLang) {
  ScopedEnv all("LC_ALL", "zh_CN.UTF-8");
  // POSIX ranks LC_MESSAGES between the other two, so a value inherited from the shell could
  // otherwise decide the result.
  ScopedEnv messages("LC_MESSAGES", nullptr);
  ScopedEnv lang("LANG", "en_US.UTF-8");
  EXPECT_EQ(DeviceInfo::SystemLanguage(), "zh-CN");
  {
    ScopedEnv noAll("LC_ALL", nullptr);
    EXPECT_EQ(DeviceInfo::SystemLanguage(), "en-US");
    ScopedEnv noLang("LANG", nullptr);
    EXPECT_EQ(DeviceInfo::SystemLanguage(), "en");
  }
}

TEST(DeviceInfoTest, TheSafeAreaDefaultsToTheWholeScreen) {
  EXPECT_EQ(DeviceInfo::AppIdentifier(), "com.nimbo.blocks");
  EXPECT_EQ(DeviceInfo::Version(), NIMBO_VERSION);
  EXPECT_EQ(DeviceInfo::ScreenSize(), (engine::Vec2i{720, 1280}));
  EXPECT_EQ(DeviceInfo::SafeArea(), (engine::Rect{0, 0, 720, 1280}));

  DeviceInfo::SetSafeArea({0, 40, 1080, 2260});
  // Setting the size discards the safe area set just before, so callers must set the size first
  // and the safe area second.
  DeviceInfo::SetScreenSize({1080, 2340});  // a new screen starts with the whole of it safe
  EXPECT_EQ(DeviceInfo::SafeArea(), (engine::Rect{0, 0, 1080, 2340}));
  DeviceInfo::SetSafeArea({0, 40, 1080, 2260});
  EXPECT_EQ(DeviceInfo::SafeArea(), (engine::Rect{0, 40, 1080, 2260}));
  // These values outlive the test, so the default size is put back, and with it the full safe
  // area.
  DeviceInfo::SetScreenSize(DeviceInfo::kDefaultScreenSize);
}

// ---- Log ----

TEST(LogTest, ASinkReceivesEachCallAsOneTaggedLine) {
  std::vector<std::pair<engine::LogLevel, std::string>> lines;
  // The sink captures lines by reference, so it must be removed before lines goes out of scope.
  // The text is copied because a string_view does not own its characters.
  engine::LogSink previous = engine::SetLogSink([&](engine::LogLevel level, std::string_view line) {
    lines.emplace_back(level, std::string(line));
  });
  engine::LogInfo("start");
  engine::LogWarn("two\nlines");
  engine::LogError("bad");
  engine::SetLogSink(std::move(previous));
  engine::LogInfo("to stderr, not captured");

  // Three entries, not four, show that the message logged after the old sink came back did not
  // reach this one.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], std::make_pair(engine::LogLevel::Info, std::string("start")));
  EXPECT_EQ(lines[1], std::make_pair(engine::LogLevel::Warn, std::string("two lines")));
  EXPECT_EQ(lines[2], std::make_pair(engine::LogLevel::Error, std::string("bad")));
  EXPECT_STREQ(engine::LogLevelTag(engine::LogLevel::Error), "ERROR");
}

TEST(LogTest, StderrLinesCarryTheLevelTag) {
  // This relies on the default sink being in place, which is why the test above restores it.
  testing::internal::CaptureStderr();
  engine::LogWarn("disk\nfull");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[WARN] disk full\n");
}

}  // namespace
