#include "valuemaps/value_map.h"

#include <gtest/gtest.h>

namespace zrbond {
namespace {

TEST(ValueMap, AligningGivesEveryKeyACounterpartAndSplitsAmbiguousOnes) {
  const struct {
    const char* what;
    ValueMap a, b, aligned_a, aligned_b;
  } cases[] = {
      {"a key that the partner lacks joins the one before it in byte order, or else the one after",
       {{"0", {"none"}}, {"1", {"one"}}, {"10", {"ten"}}, {"2", {"two"}}},
       {{"1", {"eins"}}, {"2", {"zwei"}}, {"3", {"drei"}}},
       {{"1", {"none", "one", "ten"}}, {"2", {"two"}}},
       {{"1", {"eins"}}, {"2", {"drei", "zwei"}}}},
      {"a key without neighbours stays", {{"1", {"a"}}}, {{"2", {"b"}}}, {{"1", {"a"}}}, {{"2", {"b"}}}},
      {"equal texts are split off first, then the second texts",
       {{"7", {"a", "b", "same"}}},
       {{"7", {"A", "B", "C", "same"}}},
       {{"7", {"a"}}, {"1", {"same"}}, {"2", {"b"}}},
       {{"7", {"A", "C"}}, {"1", {"same"}}, {"2", {"B"}}}},
      {"a new key is never one in use",
       {{"2", {"a", "b"}}, {"3", {"c"}}},
       {{"2", {"A", "B"}}, {"3", {"C"}}},
       {{"2", {"a"}}, {"3", {"c"}}, {"4", {"b"}}},
       {{"2", {"A"}}, {"3", {"C"}}, {"4", {"B"}}}},
  };
  for (auto test : cases) {
    AlignValueMaps(test.a, test.b);
    EXPECT_EQ(test.a, test.aligned_a) << test.what;
    EXPECT_EQ(test.b, test.aligned_b) << test.what;
  }
}

TEST(ValueMap, FieldsThatShareOneMapMoveEachTextOnce) {
  ValueMap shared = {{"1", {"a", "b", "c"}}};
  AlignValueMaps(shared, shared);
  EXPECT_EQ(shared, (ValueMap{{"1", {"a"}}, {"2", {"b"}}, {"3", {"c"}}}));
}

TEST(ValueMap, MatchingTwoTextsLeavesTheOthersAlone) {
  ValueMap a = {{"1", {"low"}}, {"2", {"high", "urgent"}}};
  ValueMap b = {{"1", {"Low"}}, {"2", {"High", "Top"}}};

  MatchValueTexts(a, "urgent", b, "Top");  // "Top" has no key to itself yet
  EXPECT_EQ(a, (ValueMap{{"1", {"low"}}, {"2", {"high"}}, {"3", {"urgent"}}}));
  EXPECT_EQ(b, (ValueMap{{"1", {"Low"}}, {"2", {"High"}}, {"3", {"Top"}}}));

  MatchValueTexts(a, "high", b, "Low");
  EXPECT_EQ(a, (ValueMap{{"1", {"high", "low"}}, {"3", {"urgent"}}}));
  EXPECT_EQ(b, (ValueMap{{"1", {"Low"}}, {"2", {"High"}}, {"3", {"Top"}}}));
}

constexpr char kStream[] =
    "\1\0\0\0"
    "\1\0\0\0A"
    "\1\0\0\0B"
    "\1\0\0\0"
    "\2\0\0\0"
    "12\2\0\0\0\1\0\0\0x\2\0\0\0yz"
    "\0\0\0\0";

TEST(ValueMapStream, HasTheStoredLayout) {
  const std::string_view stream(kStream, sizeof(kStream) - 1);
  const ValueMap map = {{"12", {"x", "yz"}}};
  EXPECT_EQ(AsText(SerializeValueMaps({.by_field = {{"A", map}}, .field_pairs = {{"A", "B"}}})), stream);

  const auto parsed = ParseValueMaps(TextBytes(stream));
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->field_pairs.at("A"), "B");
  EXPECT_EQ(parsed->by_field.at("A"), map);
  EXPECT_TRUE(parsed->by_field.at("B").empty());
}

TEST(ValueMapStream, IsRefusedWhenCutOrWhenACountLies) {
  const std::string stream(kStream, sizeof(kStream) - 1);
  for (size_t size = 0; size < stream.size(); ++size) {
    EXPECT_FALSE(ParseValueMaps(TextBytes(stream).first(size))) << size;
  }
  for (const size_t count_at : {0, 4, 14, 18, 24}) {
    EXPECT_FALSE(ParseValueMaps(TextBytes(std::string(stream).replace(count_at, 4, 4, '\xFF')))) << count_at;
  }
}

}  // namespace
}  // namespace zrbond
