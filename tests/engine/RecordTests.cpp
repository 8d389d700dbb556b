// Records read from and written to JSON by field name, and the JSON helpers that never throw.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/json/Record.h"

namespace {

using engine::Json;

// The enumerators keep their implicit values 0, 1 and 2. Records store the number and not the
// name, so ORANGE is written as 2, and reordering the enumerators changes what existing text
// means.
enum class Shade { BLUE, GREEN, ORANGE };

// The count default of 1 is deliberately not zero in effect: a test can tell a member left at its
// default from one that was read as 0. The type stays an aggregate, so tests can write Item{"a",
// 3}.
struct Item {
  std::string name;
  int count = 1;
  // The visitor gets every member by reference together with its JSON name, so the same list of
  // calls serves writing a record and filling one.
  template <class V>
  void VisitFields(V& v) {
    v("name", name);
    v("count", count);
  }
};

// Holds one member for each kind of value the record code handles, including nested lists, a
// nested record, a list of records and a map. The defaults matter: several tests check that
// members absent from the input still hold them.
struct Sample {
  int levelId = 7;
  int64_t big = 0;
  unsigned stock = 3;
  float difficulty = 0.5f;
  double ratio = 0.25;
  bool on = true;
  std::string title = "start";
  Shade shade = Shade::GREEN;
  std::vector<int> list{1, 2};
  // std::vector<bool> hands out proxy objects instead of bool references, so element code written
  // for other vectors does not automatically work for it.
  std::vector<bool> flags;
  std::vector<std::vector<int>> grid;
  Item main;
  std::vector<Item> items;
  std::map<std::string, int> counts;
  template <class V>
  void VisitFields(V& v) {
    // The order of these calls sets the order of the keys in the written text and in FieldNames. A
    // member without a call here is neither written nor read.
    v("levelId", levelId);
    v("big", big);
    v("stock", stock);
    v("difficulty", difficulty);
    v("ratio", ratio);
    v("on", on);
    v("title", title);
    v("shade", shade);
    v("list", list);
    v("flags", flags);
    v("grid", grid);
    v("main", main);
    v("items", items);
    v("counts", counts);
  }
};

// Every member gets a value that differs from its default, so a member that the writer or the
// reader skipped shows up in a comparison.
Sample Filled() {
  Sample s;
  s.levelId = 42;
  s.big = 9007199254740993;  // not exact as a double: must stay an integer all the way
  // Above 2147483647, so it fits an unsigned but would not survive a detour through a 32-bit int.
  s.stock = 4000000000u;
  s.difficulty = 0.1f;
  s.ratio = -1.5;
  s.on = false;
  s.title = "消除方块，满分！";
  s.shade = Shade::ORANGE;
  s.list = {5, -6, 7};
  s.flags = {true, false, true};
  s.grid = {{1, 2}, {}, {3}};
  s.main = {"bomb", 2};
  // The count of 0 differs from the default of 1, so a zero that was dropped on writing would come
  // back as 1.
  s.items = {{"brush", 5}, {"refresh", 0}};
  s.counts = {{"a", 1}, {"b", 2}};
  return s;
}

TEST(RecordTest, EveryFieldKindRoundTripsThroughText) {
  const Sample original = Filled();
  const std::string text = engine::ToJsonText(original);

  // Starts from the defaults, not from a copy of the original, so each matching value below must
  // have come from the text.
  Sample read;
  std::string error;
  ASSERT_TRUE(engine::FromJsonText(text, read, &error)) << error;

  EXPECT_EQ(read.levelId, 42);
  EXPECT_EQ(read.big, 9007199254740993);
  EXPECT_EQ(read.stock, 4000000000u);
  EXPECT_EQ(read.difficulty, 0.1f);
  EXPECT_EQ(read.ratio, -1.5);
  EXPECT_FALSE(read.on);
  EXPECT_EQ(read.title, "消除方块，满分！");
  EXPECT_EQ(read.shade, Shade::ORANGE);
  EXPECT_EQ(read.list, (std::vector<int>{5, -6, 7}));
  EXPECT_EQ(read.flags, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(read.grid, (std::vector<std::vector<int>>{{1, 2}, {}, {3}}));
  EXPECT_EQ(read.main.name, "bomb");
  EXPECT_EQ(read.main.count, 2);
  // Has to stop the test on a mismatch, because the next lines index items[1].
  ASSERT_EQ(read.items.size(), 2u);
  EXPECT_EQ(read.items[1].name, "refresh");
  EXPECT_EQ(read.items[1].count, 0);
  EXPECT_EQ(read.counts, (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
  // Writing the read record again compares all fields at once, along with their order and number
  // format.
  EXPECT_EQ(engine::ToJsonText(read), text);
}

TEST(RecordTest, WritesMembersInDeclarationOrderWithShortFloats) {
  // Kept in a named variable because items() refers to the object it walks, which must outlive the
  // loop.
  const Json json = engine::ToJson(Filled());
  std::vector<std::string> keys;
  for (const auto& [key, value] : json.items()) keys.push_back(key);
  EXPECT_EQ(keys, engine::FieldNames(Sample{}));
  // 0.1f widened to double is about 0.10000000149, so plain double output would show those extra
  // digits.
  EXPECT_EQ(engine::DumpJson(json["difficulty"]), "0.1");
  EXPECT_EQ(engine::DumpJson(json["shade"]), "2");
  EXPECT_EQ(engine::ToJsonText(Item{"a", 3}), R"({"name":"a","count":3})");
}

TEST(RecordTest, MissingAndNullMembersKeepTheirValuesAndUnknownOnesAreIgnored) {
  Sample s;
  std::string error;
  ASSERT_TRUE(engine::FromJsonText(
      R"({"levelId":3,"title":null,"unknown":{"deep":[1,2]},"main":{"name":"x","extra":true}})", s, &error))
      << error;
  EXPECT_EQ(s.levelId, 3);
  EXPECT_EQ(s.title, "start");
  EXPECT_EQ(s.difficulty, 0.5f);
  EXPECT_EQ(s.list, (std::vector<int>{1, 2}));
  EXPECT_EQ(s.main.name, "x");
  EXPECT_EQ(s.main.count, 1);  // the nested record's own default
}

TEST(RecordTest, NumbersAreConvertedWhereNothingIsLost) {
  Sample s;
  std::string error;
  // 3.0 is accepted for an int because it has no fraction, while 2.5 is refused in the cases
  // further down. The negative value for big lies beyond the range where a double holds each
  // integer, so it must be parsed as an integer.
  ASSERT_TRUE(engine::FromJsonText(R"({"levelId":3.0,"difficulty":2,"ratio":7,"big":-9007199254740993})", s, &error))
      << error;
  EXPECT_EQ(s.levelId, 3);
  EXPECT_EQ(s.difficulty, 2.0f);
  EXPECT_EQ(s.ratio, 7.0);
  EXPECT_EQ(s.big, -9007199254740993);
}

TEST(RecordTest, AListIsReplacedAndItsRecordsStartFromTheirDefaults) {
  Sample s;
  // If old elements were reused, the new first item would keep count 9 instead of the default 1,
  // and "older" would remain as a second item.
  s.items = {{"old", 9}, {"older", 8}};
  ASSERT_TRUE(engine::FromJsonText(R"({"items":[{"name":"new"}]})", s));
  ASSERT_EQ(s.items.size(), 1u);
  EXPECT_EQ(s.items[0].name, "new");
  EXPECT_EQ(s.items[0].count, 1);
}

// The name becomes part of the test's name, so it must be unique and made only of letters and
// digits. The pointers refer to string literals, which live as long as the program.
struct RefusalCase {
  const char* name;
  const char* text;
  const char* error;  // the expected reason, path first
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RefusalCase. It makes a failing case show its JSON text.
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.text; }

class RecordRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(RecordRefusalTest, RefusesTheWholeRecordAndLeavesItUnread) {
  // Members before the bad one are valid: they must not be applied either.
  Sample s = Filled();
  // Sample has no equality operator, so its written text stands in for a comparison of all fields.
  // In the ListElement case levelId 1 is valid and comes before the bad list, yet the record must
  // still show 42.
  const std::string before = engine::ToJsonText(s);
  std::string error;
  EXPECT_FALSE(engine::FromJsonText(GetParam().text, s, &error));
  // A substring search lets a case give just the part of the message that matters, such as the
  // path and the start of the reason.
  EXPECT_NE(error.find(GetParam().error), std::string::npos) << "error was: " << error;
  EXPECT_EQ(engine::ToJsonText(s), before);
}

// Paths join member names with dots and list positions with zero-based brackets, as in
// items[1].count; an error at the top level has no path. 1e300 fits a double but not a float,
// whose largest value is about 3.4e38, so it tests the range and not the type.
INSTANTIATE_TEST_SUITE_P(
    WrongTypes, RecordRefusalTest,
    testing::Values(
        RefusalCase{"IntFromString", R"({"levelId":"3"})", "levelId: expected an integer, got the string \"3\""},
        RefusalCase{"ListElement", R"({"levelId":1,"list":[1,"x"]})", "list[1]: expected an integer"},
        RefusalCase{"RecordInList", R"({"title":"t","items":[{"name":"a"},{"count":true}]})", "items[1].count: expected an integer, got true"},
        RefusalCase{"FractionForInt", R"({"main":{"count":2.5}})", "main.count: expected an integer, got the number 2.5"},
        RefusalCase{"ListInList", R"({"grid":[[1],[2,{}]]})", "grid[1][1]: expected an integer, got an object"},
        RefusalCase{"BoolFromNumber", R"({"on":1})", "on: expected true or false, got the number 1"},
        RefusalCase{"StringFromNumber", R"({"title":5})", "title: expected a string"},
        RefusalCase{"FloatFromString", R"({"difficulty":"hard"})", "difficulty: expected a number"},
        RefusalCase{"FloatOutOfRange", R"({"difficulty":1e300})", "difficulty: expected a number in the range of float"},
        RefusalCase{"IntOutOfRange", R"({"levelId":5000000000})", "levelId: expected an integer from -2147483648 to 2147483647"},
        RefusalCase{"NegativeUnsigned", R"({"stock":-1})", "stock: expected an integer from 0 to 4294967295"},
        RefusalCase{"MapValue", R"({"counts":{"a":1,"b":"2"}})", "counts.b: expected an integer"},
        RefusalCase{"ListFromObject", R"({"list":{"0":1}})", "list: expected an array, got an object"},
        RefusalCase{"RecordFromArray", R"({"main":[]})", "main: expected an object, got an array"},
        RefusalCase{"TopLevelArray", R"([1,2])", "expected an object, got an array"},
        RefusalCase{"TruncatedText", R"({"levelId":)", "not valid JSON at byte"},
        RefusalCase{"EmptyText", "", "not valid JSON"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST(RecordTest, GetFieldGivesAFieldAsJsonByName) {
  const Sample s = Filled();
  EXPECT_EQ(engine::GetField(s, "list"), Json::array({5, -6, 7}));
  EXPECT_EQ(engine::GetField(s, "main"), Json({{"name", "bomb"}, {"count", 2}}));
  EXPECT_EQ(engine::GetField(s, "title"), Json("消除方块，满分！"));
  // An unknown name gives null rather than an error; HasField is the way to ask whether the name
  // exists. Names are matched by case, as "Counts" shows.
  EXPECT_TRUE(engine::GetField(s, "nothing").is_null());
  EXPECT_TRUE(engine::HasField(s, "counts"));
  EXPECT_FALSE(engine::HasField(s, "Counts"));
}

TEST(RecordTest, SetFieldChangesOneFieldOrRefusesAndKeepsIt) {
  Sample s;
  std::string error;
  EXPECT_TRUE(engine::SetField(s, "levelId", Json(9), &error)) << error;
  EXPECT_EQ(s.levelId, 9);
  EXPECT_TRUE(engine::SetField(s, "main", Json({{"count", 4}}), &error)) << error;
  EXPECT_EQ(s.main.count, 4);

  EXPECT_FALSE(engine::SetField(s, "levelId", Json("ten"), &error));
  EXPECT_EQ(s.levelId, 9);
  EXPECT_NE(error.find("levelId: expected an integer"), std::string::npos) << error;

  // The first element is a valid record and the second is not. The list must stay empty, so
  // elements read before the failure may not reach the field.
  EXPECT_FALSE(engine::SetField(s, "items", Json::array({Json::object(), Json(3)}), &error));
  EXPECT_TRUE(s.items.empty());
  EXPECT_NE(error.find("items[1]: expected an object"), std::string::npos) << error;

  EXPECT_FALSE(engine::SetField(s, "nothing", Json(1), &error));
  EXPECT_EQ(error, "the record has no field 'nothing'");
}

TEST(RecordTest, CopiesAreIndependent) {
  Sample a = Filled();
  Sample b = a;
  // Both changes go to nested elements, which would show through in the first record if the copies
  // shared their lists.
  b.items[0].count = 99;
  b.grid[0].push_back(5);
  EXPECT_EQ(a.items[0].count, 5);
  EXPECT_EQ(a.grid[0].size(), 2u);
}

}  // namespace

// A type of the game's own joins through two functions found beside it.
namespace record_test_calendar {
// Has no VisitFields and is written as a single JSON string through the two functions below. They
// must share its namespace, since argument-dependent lookup finds them there.
struct Day {
  int year = 1, month = 1, day = 1;
};
void WriteJsonValue(engine::Json& out, const Day& d) {
  char text[16];
  // Zero padding keeps the width fixed, so the default day becomes "0001-01-01". That is 10
  // characters plus the terminator, within the 16-byte buffer, and snprintf would cut off anything
  // longer.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
  out = text;
}
// Parses into a local Day and assigns it only after all three numbers were found, so a refused
// value leaves the target as it was.
bool ReadJsonValue(const engine::Json& in, Day& d, engine::JsonReadError& error) {
  Day read;
  // The type check comes first and short-circuits, so get<std::string> runs only on a string.
  // sscanf returns how many numbers it converted: 3 for "2026-12-23", 0 for "soon".
  if (!in.is_string() || std::sscanf(in.get<std::string>().c_str(), "%d-%d-%d", &read.year, &read.month, &read.day) != 3) {
    // Gives the reason alone. The caller puts the path in front, which yields "history[1]:
    // expected a day..." in the test below.
    error.message = "expected a day as \"YYYY-MM-DD\"";
    return false;
  }
  d = read;
  return true;
}
}  // namespace record_test_calendar

namespace {

struct Streak {
  record_test_calendar::Day day;
  std::vector<record_test_calendar::Day> history;
  template <class V>
  void VisitFields(V& v) {
    v("day", day);
    v("history", history);
  }
};

TEST(RecordTest, OtherTypesJoinThroughTheirOwnConversions) {
  Streak s;
  s.day = {2026, 12, 23};
  s.history = {{2026, 12, 21}, {2026, 12, 22}};
  const std::string text = engine::ToJsonText(s);
  EXPECT_EQ(text, R"({"day":"2026-12-23","history":["2026-12-21","2026-12-22"]})");

  Streak read;
  ASSERT_TRUE(engine::FromJsonText(text, read));
  EXPECT_EQ(read.history[1].day, 22);

  std::string error;
  EXPECT_FALSE(engine::FromJsonText(R"({"history":["2026-12-21","soon"]})", read, &error));
  EXPECT_EQ(error, "history[1]: expected a day as \"YYYY-MM-DD\"");
}

TEST(JsonTest, ParseRefusesBadTextWithoutThrowingAndSaysWhere) {
  std::string error;
  ASSERT_TRUE(engine::ParseJson(R"({"b":1,"a":[true,null]})", &error).has_value());
  EXPECT_EQ(engine::DumpJson(*engine::ParseJson(R"({"b":1,"a":2})")), R"({"b":1,"a":2})");  // order kept

  EXPECT_FALSE(engine::ParseJson("{\"a\":1,", &error).has_value());
  EXPECT_NE(error.find("at byte"), std::string::npos) << error;
  EXPECT_FALSE(engine::ParseJson("[1] trailing").has_value());
  EXPECT_FALSE(engine::ParseJson("").has_value());
}

TEST(JsonTest, NestingDeeperThanTheLimitIsRefusedWithAClearError) {
  // Builds all the opening pieces and then all the closing ones: depth 2 with brackets gives
  // "[[]]".
  auto nested = [](int depth, const char* open, const char* close) {
    std::string t;
    for (int i = 0; i < depth; ++i) t += open;
    for (int i = 0; i < depth; ++i) t += close;
    return t;
  };
  struct Case {
    std::string text;
    bool accepted;
  };
  // The first two cases sit on either side of the limit. The third is far deeper, as a parser
  // recursing without a limit could exhaust the stack. In the last one the escaped quote does not
  // end the string, so the brace after it is still text and the real depth is 1.
  const Case cases[] = {
      {nested(engine::kMaxJsonDepth, "[", "]"), true},
      {nested(engine::kMaxJsonDepth + 1, "[", "]"), false},
      {"{\"a\":" + nested(100'000, "[", "]") + "}", false},
      {"[\"" + std::string(1000, '[') + "\\\"{\"]", true},  // brackets inside a text do not count
  };
  for (const Case& c : cases) {
    std::string error;
    auto parsed = engine::ParseJson(c.text, &error);
    EXPECT_EQ(parsed.has_value(), c.accepted) << c.text.substr(0, 80);
    // The message is checked only for long texts, which here means the 100,000-level case. The
    // number 64 is spelled out in the expected text, so it must change along with kMaxJsonDepth.
    if (!c.accepted && c.text.size() > 1000) {
      EXPECT_NE(error.find("nested deeper than 64 levels"), std::string::npos) << error;
    }
  }
}

TEST(JsonTest, DumpReplacesInvalidUtf8InsteadOfThrowing) {
  // The bytes FF and FE never occur in valid UTF-8. Each one is replaced separately by U+FFFD,
  // which is EF BF BD in UTF-8, so two replacements are expected.
  Item item{"ok\xff\xfe", 1};
  std::string text;
  EXPECT_NO_THROW(text = engine::ToJsonText(item));
  EXPECT_EQ(text, "{\"name\":\"ok\xEF\xBF\xBD\xEF\xBF\xBD\",\"count\":1}");
  // C3 opens a two-byte sequence whose second byte is absent, so the string ends in the middle of
  // a character and gets one replacement. The indent of 2 has no effect on a lone string.
  EXPECT_EQ(engine::DumpJson(Json("\xc3"), 2), "\"\xEF\xBF\xBD\"");
  EXPECT_EQ(engine::ToJsonText(Item{"a", 1}, 2), "{\n  \"name\": \"a\",\n  \"count\": 1\n}");
}

}  // namespace
