#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "records/imported_library.h"
#include "records/record.h"
#include "support/record_helpers.h"

namespace zrbond::test {
namespace {

using testing::ElementsAre;

// Label, first and second value, type letter, Attribs, AttribsEx.
using Comparison = std::tuple<std::string, std::string, std::string, char, uint32_t, uint32_t>;
std::vector<Comparison> comparisons;

int32_t ZRBOND_STDCALL NoteAndFindNoDifference(const char* label, const void* first, const void* second,
                                               uint32_t first_length, uint32_t second_length, char type_letter,
                                               uint32_t attribs, uint32_t attribs_ex) {
  comparisons.emplace_back(label, std::string(static_cast<const char*>(first), first_length),
                           std::string(static_cast<const char*>(second), second_length), type_letter, attribs,
                           attribs_ex);
  return 0;
}

// Two records of one layout.
class FieldComparisonTest : public testing::Test {
 protected:
  FieldComparisonTest() { comparisons.clear(); }

  bool TextsMatch(int32_t index, const Char* first, const Char* second) {
    EXPECT_EQ(first_.fields()[index]->SetText(first), kOk);
    EXPECT_EQ(second_.fields()[index]->SetText(second), kOk);
    return first_.fields()[index]->FieldValuesMatch(*second_.fields()[index]);
  }

  bool RecurrencesMatch(const std::string& first, const std::string& second, FieldValuesDifferFunction* differ) {
    EXPECT_EQ(first_.MakeRepeatField().SetBinary(first.data(), first.size()), kOk);
    EXPECT_EQ(second_.MakeRepeatField().SetBinary(second.data(), second.size()), kOk);
    return first_.repeat_field()->FieldValuesMatch(*second_.repeat_field(), differ);
  }

  const FieldLayout layout_ = MakeFieldLayout(DefinitionsOf(
      {{.label = "Note", .name = "Notes", .attribs = 0x2000}, {.label = "Start", .name = "Start Time", .type = 'T'}}));
  CRecordImpl first_{layout_};
  CRecordImpl second_{layout_};
};

TEST_F(FieldComparisonTest, PassesUtf8AndTheFieldsOwnAttributes) {
  ASSERT_EQ(first_.SetFieldValueByLabelAndItemNo("Note", 1, u"", 0, 0x40), kOk);
  ASSERT_EQ(first_.SetFieldValueByLabelAndItemNo("Note", 1, u"\u00E9", 0, kKeepAttribsEx), kOk);
  ASSERT_EQ(second_.SetNamedFieldValue("Notes", u"other", 0), kOk);

  EXPECT_TRUE(first_.fields()[0]->FieldValuesMatch(*second_.fields()[0], NoteAndFindNoDifference));
  EXPECT_TRUE(second_.fields()[0]->FieldValuesMatch(*first_.fields()[0], NoteAndFindNoDifference));
  EXPECT_THAT(comparisons, ElementsAre(Comparison("Note", "\xC3\xA9", "other", 'A', 0x2000, 0x40),
                                       Comparison("Note", "other", "\xC3\xA9", 'A', 0x2000, 0)));
}

TEST_F(FieldComparisonTest, MissingValuesAndOtherBinariesNeverMatch) {
  CRecordFieldImpl& first = *first_.fields()[0];
  CRecordFieldImpl& second = *second_.fields()[0];
  EXPECT_FALSE(first.FieldValuesMatch(second, NoteAndFindNoDifference));
  ASSERT_EQ(first.SetText(u""), kOk);
  EXPECT_FALSE(first.FieldValuesMatch(second, NoteAndFindNoDifference));
  EXPECT_FALSE(second.FieldValuesMatch(first, NoteAndFindNoDifference));
  ASSERT_EQ(first.SetBinary("x", 1), kOk);
  EXPECT_FALSE(first.FieldValuesMatch(first, NoteAndFindNoDifference));
}

TEST_F(FieldComparisonTest, ComparesARecurrencesPatternThenItsExceptions) {
  const std::string pattern(144, 'p');
  const std::string other_pattern(144, 'q');
  EXPECT_TRUE(
      RecurrencesMatch("size" + pattern + "sizeday1", "size" + other_pattern + "size", NoteAndFindNoDifference));
  EXPECT_THAT(comparisons, ElementsAre(Comparison("_repBasic", pattern, other_pattern, '\0', 0x20, 0),
                                       Comparison("_RepExcl", "day1", "", 'Y', 0, 0)));
}

TEST_F(FieldComparisonTest, ShortRecurrencesAreSettledWithoutTheLibrary) {
  const struct {
    size_t first;
    size_t second;
    bool match;
  } cases[] = {{8, 8, true}, {0, 8, true}, {8, 152, false}, {9, 9, false}, {151, 152, false}, {152, 151, false}};
  for (const auto& [first, second, match] : cases) {
    EXPECT_EQ(RecurrencesMatch(std::string(first, 'x'), std::string(second, 'x'), NoteAndFindNoDifference), match)
        << first << " and " << second;
  }
  EXPECT_TRUE(comparisons.empty());
}

TEST_F(FieldComparisonTest, AsksTheLibraryBesideTheModule) {
  EXPECT_TRUE(TextsMatch(0, u"one\r\ntwo", u"one\ntwo"));
  EXPECT_FALSE(TextsMatch(0, u"one", u"one more"));
  EXPECT_TRUE(TextsMatch(1, u"0930", u"093000"));
  EXPECT_FALSE(TextsMatch(1, u"0930", u"093001"));

  const std::string recurrence(156, 'r');
  EXPECT_TRUE(RecurrencesMatch(recurrence, recurrence, ValuesDifferByLibrary));
  EXPECT_FALSE(RecurrencesMatch(recurrence, recurrence + "day2", ValuesDifferByLibrary));
  EXPECT_FALSE(RecurrencesMatch(recurrence, "sizeX" + recurrence.substr(5), ValuesDifferByLibrary));
}

TEST(ImportedLibraryTest, TriesEachNameAndSurvivesWhatIsMissing) {
  const ImportedLibrary library(kFieldComparisonLibrary);
  EXPECT_NE(library.Find<void()>({"Missing", "_TIFFieldValuesDifferEx"}), nullptr);
  EXPECT_EQ(library.Find<void()>({"Missing"}), nullptr);
  EXPECT_EQ(ImportedLibrary("missing.dll").Find<void()>({"malloc"}), nullptr);
}

}  // namespace
}  // namespace zrbond::test
