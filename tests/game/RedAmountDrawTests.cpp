// The weighted amount draw of the reward rules, over a table of amount tables: every draw lies in
// a band that may be chosen, the bands come up with their weights' share, and the ends of a band
// are reachable.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "engine/util/Random.h"
#include "game/rewards/RedAmountDraw.h"

using namespace NimboBlocks;

namespace {

struct Range {
  int32_t lo, hi;
  double share;  // expected share of the draws
};

struct DrawCase {
  std::string name;
  std::vector<RedAmountConfig> bands;
  std::vector<Range> expected;  // the ranges the draws fall in; empty: always 0
  int32_t most;                 // RedAmountMax
};
// The case as ctest and the failure messages name it.
void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }

const std::vector<DrawCase> kCases = {
    {"empty table pays nothing", {}, {}, 0},
    {"weights adding to zero pay nothing", {{10, 20, 0}, {30, 40, 0}}, {}, 40},
    {"a zero-weight band is never chosen", {{10, 20, 0}, {50, 50, 3}}, {{50, 50, 1.0}}, 50},
    {"two equal bands split the draws", {{100, 200, 1}, {300, 300, 1}}, {{100, 200, 0.5}, {300, 300, 0.5}}, 300},
    {"weights 70/25/5 as shipped",
     {{30, 60, 70}, {61, 100, 25}, {101, 200, 5}},
     {{30, 60, 0.70}, {61, 100, 0.25}, {101, 200, 0.05}},
     200},
    {"a negative weight counts as zero", {{1, 1, -5}, {7, 9, 2}}, {{7, 9, 1.0}}, 9},
    {"a band with max below min pays its min", {{80, 20, 1}}, {{80, 80, 1.0}}, 80},
    {"weights beyond 32 bits in sum do not wrap",
     {{1, 1, INT_MAX}, {2, 2, INT_MAX}, {3, 3, INT_MAX}},
     {{1, 1, 1.0 / 3}, {2, 2, 1.0 / 3}, {3, 3, 1.0 / 3}},
     3},
    {"the widest band stays in range", {{INT_MIN, INT_MAX, 1}}, {{INT_MIN, INT_MAX, 1.0}}, INT_MAX},
};

class RedAmountDrawCases : public ::testing::TestWithParam<DrawCase> {};

TEST_P(RedAmountDrawCases, DrawsFallInTheChosenBandsWithTheirShare) {
  const DrawCase& c = GetParam();
  EXPECT_EQ(RedAmountMax(c.bands), c.most);
  engine::Random rng(1234);
  constexpr int kDraws = 20000;
  std::vector<int> hits(c.expected.size(), 0);
  std::map<int32_t, int> seen;
  for (int i = 0; i < kDraws; ++i) {
    const int32_t amount = RedAmountDraw(c.bands, rng);
    if (c.expected.empty()) {
      ASSERT_EQ(amount, 0);
      continue;
    }
    size_t k = 0;
    while (k < c.expected.size() && !(c.expected[k].lo <= amount && amount <= c.expected[k].hi)) ++k;
    ASSERT_LT(k, c.expected.size()) << "amount " << amount << " lies in no band that may be chosen";
    ++hits[k];
    ++seen[amount];
  }
  for (size_t k = 0; k < c.expected.size(); ++k) {
    EXPECT_NEAR(hits[k] / double(kDraws), c.expected[k].share, 0.02) << "band " << k;
    // The ends of a narrow band are reachable.
    if (int64_t(c.expected[k].hi) - c.expected[k].lo <= 200) {
      EXPECT_GT(seen[c.expected[k].lo], 0) << "band " << k << " never paid its min";
      EXPECT_GT(seen[c.expected[k].hi], 0) << "band " << k << " never paid its max";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Tables, RedAmountDrawCases, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string n = info.param.name;
  for (char& ch : n)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
});

}  // namespace
