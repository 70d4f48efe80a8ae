/*
 * Drives filter conditions through their public calls and checks what they accept, refuse, show
 * and store. The tests take a filter over the sample fields, let it create a condition, set an
 * operator and then values, and read the outcome back as values or as display text. The round-trip
 * test goes further: condition to filter, filter to record, record to disk, then back into a
 * second filter and on into the compiler. Two tables hold the accepted and the refused values. The
 * later tests turn to the filter itself: duplicates, names, and the reading of stored tuples.
 */
#include <gtest/gtest.h>

#include "filters/compiled_filter.h"
#include "filters/filter_model.h"
#include "support/temp_folder.h"
#include "zrbond/owned.h"

namespace zrbond {
namespace {

using namespace test;

// Widens byte by byte without decoding UTF-8, so the result is right for ASCII only. The euro sign
// test below therefore uses a UTF-16 literal.
std::u16string Wide(std::string_view text) { return {text.begin(), text.end()}; }

// A new condition on the field with that map code, with that operator and those values.
Owned<IFilterCondition> MakeCondition(CFilterImpl& filter, int32_t map_code, uint32_t code,
                                      const std::vector<std::u16string>& values, Result* result = nullptr) {
  Owned<IFilterCondition> condition;
  EXPECT_EQ(filter.CreateConditionByMapCode(static_cast<uint32_t>(map_code), Out(condition)), kOk);
  // The operator has to be set before the values, because SetValues checks them against it: one
  // value suits code 3 but is too few for code 7.
  EXPECT_EQ(condition->SetOperator(code), kOk);
  // The pointers borrow the buffers of the strings in values, so they hold only as long as that
  // vector is alive and unchanged.
  std::vector<const Char*> pointers;
  for (const std::u16string& value : values) pointers.push_back(value.c_str());
  const Result set = condition->SetValues(static_cast<int32_t>(pointers.size()), pointers.data());
  // With a result pointer the caller judges the outcome of SetValues; without one, a refusal fails
  // the test here.
  if (result) {
    *result = set;
  } else {
    EXPECT_EQ(set, kOk);
  }
  return condition;
}

// Reads the values one by one through the count and index calls, so a condition without values
// gives an empty vector.
std::vector<std::u16string> ValuesOf(IFilterCondition& condition) {
  uint32_t count = 0;
  EXPECT_EQ(condition.GetValueCount(&count), kOk);
  std::vector<std::u16string> values;
  for (uint32_t i = 0; i < count; ++i) {
    Char buffer[300];
    // The size goes in by pointer, so it is set afresh for each value; otherwise a call could be
    // told whatever the one before it left there.
    int32_t size = 300;
    EXPECT_EQ(condition.GetValue(static_cast<int32_t>(i), buffer, &size), kOk);
    values.emplace_back(buffer);
  }
  return values;
}

// The null second argument asks for the text alone. The round-trip test passes a record there to
// have it filled as well.
std::string DisplayTextOf(const CFilterImpl& filter) {
  std::string text;
  EXPECT_EQ(filter.ToUserFilter(&text, nullptr), kOk);
  return text;
}

// One accepted case: an operator, a field of a type that offers it, and the values to set.
struct RoundTrip {
  uint32_t code;
  int32_t field;
  std::vector<std::u16string> values;
  std::vector<std::u16string> read_back;  // the values as they come back from the file
};

// Holds one row for each operator code from 0 to 45. Where the two value lists differ, the value
// is normalised on the way: "TODAY" and "NOW" come back in lower case, and the time "0930" gains
// its seconds as "093000". Other spellings survive as given, such as the leading blank of " 10"
// and the sign of "+10". Code 33 takes an empty string as its one value, which is not the same as
// the empty lists of codes 30 and 31.
const RoundTrip kRoundTrips[] = {
    {0, kCompanyCode, {u"Ac"}, {u"Ac"}},
    {1, kCompanyCode, {u"cme"}, {u"cme"}},
    {2, kCompanyCode, {u"x y"}, {u"x y"}},
    {3, kCompanyCode, {u"Acme"}, {u"Acme"}},
    {4, kCompanyCode, {u"O'Neil"}, {u"O'Neil"}},
    {5, kCompanyCode, {}, {}},
    {6, kCompanyCode, {}, {}},
    {7, kCompanyCode, {u"ANDY", u"SANDY"}, {u"ANDY", u"SANDY"}},
    {8, kStartCode, {u"20090131"}, {u"20090131"}},
    {9, kStartCode, {u"TODAY"}, {u"today"}},
    {10, kStartCode, {u"20090131"}, {u"20090131"}},
    {11, kStartCode, {u"19000101"}, {u"19000101"}},
    {12, kStartCode, {u"30991231"}, {u"30991231"}},
    {13, kStartCode, {u"today"}, {u"today"}},
    {14, kStartCode, {u"20090101", u"20090131"}, {u"20090101", u"20090131"}},
    {15, kBeginCode, {u"0930"}, {u"093000"}},
    {16, kBeginCode, {u"NOW"}, {u"now"}},
    {17, kBeginCode, {u"093015"}, {u"093015"}},
    {18, kBeginCode, {u"0000"}, {u"000000"}},
    {19, kBeginCode, {u"2359"}, {u"235900"}},
    {20, kBeginCode, {u"now"}, {u"now"}},
    {21, kBeginCode, {u"0930", u"1700"}, {u"093000", u"170000"}},
    {22, kCountCode, {u"5"}, {u"5"}},
    {23, kCountCode, {u"-3"}, {u"-3"}},
    {24, kCountCode, {u" 10"}, {u" 10"}},
    {25, kCountCode, {u"+10"}, {u"+10"}},
    {26, kCountCode, {u"0"}, {u"0"}},
    {27, kCountCode, {u"99"}, {u"99"}},
    {28, kPrivateCode, {}, {}},
    {29, kPrivateCode, {}, {}},
    {30, kAttachmentsCode, {}, {}},
    {31, kAttachmentsCode, {}, {}},
    {32, kAttachmentsCode, {u"doc;pdf"}, {u"doc;pdf"}},
    {33, kAttachmentsCode, {u""}, {u""}},
    {34, kAttachmentsCode, {u"100"}, {u"100"}},
    {35, kAttachmentsCode, {u"100"}, {u"100"}},
    {36, kAttachmentsCode, {u"100"}, {u"100"}},
    {37, kAttachmentsCode, {u"100"}, {u"100"}},
    {38, kAttachmentsCode, {u"100"}, {u"100"}},
    {39, kAttachmentsCode, {u"100"}, {u"100"}},
    {40, kCompanyCode, {u"12"}, {u"12"}},
    {41, kCompanyCode, {u"12"}, {u"12"}},
    {42, kCompanyCode, {u"12"}, {u"12"}},
    {43, kCompanyCode, {u"12"}, {u"12"}},
    {44, kCompanyCode, {u"12"}, {u"12"}},
    {45, kCompanyCode, {u"12"}, {u"12"}},
};

TEST(FilterConditionTest, EveryOperatorIsStoredReadBackAndCompiled) {
  TempFolder folder;
  const std::string path = folder.Path("FILTERS.ZR");
  // One field list serves both the writing and the reading filter, because a stored tuple finds
  // its field again by what the list holds.
  const SharedFieldRecords fields = SampleFields();
  for (const RoundTrip& trip : kRoundTrips) {
    SCOPED_TRACE(testing::Message() << "operator " << trip.code);
    auto filter = NewFilter(fields);
    Owned<IFilterCondition> condition = MakeCondition(*filter, trip.field, trip.code, trip.values);
    ASSERT_EQ(filter->AddCondition(condition.get()), kOk);

    CZRUserFilterObj record;
    // Save takes no path, so the record has to learn it here. No stored record is read under
    // kNoRecordKey.
    record.Load(kNoRecordKey, path);
    std::string text;
    ASSERT_EQ(filter->ToUserFilter(&text, &record), kOk);
    // The trips share one file, so each save adds a record and the key differs from round to
    // round. That is why the code below uses record.key and no fixed number.
    ASSERT_EQ(record.Save(1, 2, 0, "Round trip", 0), 1);

    CZRUserFilterObj loaded;
    ASSERT_EQ(loaded.Load(record.key, path), 1);
    auto read = NewFilter(fields);
    ASSERT_EQ(read->FromUserFilter(loaded), kOk);
    Owned<IFilterCondition> back;
    // The filter was stored with a single condition, so it must be found at index 0.
    ASSERT_EQ(read->GetCondition(0, Out(back)), kOk);
    uint32_t code = 0;
    ASSERT_EQ(back->GetOperator(&code), kOk);
    EXPECT_EQ(code, trip.code);
    EXPECT_EQ(ValuesOf(*back), trip.read_back);

    // The compiler gets only the file path and the key, so it works from the stored record and not
    // from the objects above.
    CompiledUserFilter compiled;
    compiled.filters_file_path.Assign(path);
    compiled.AddFilterKey(record.key);
    EXPECT_TRUE(compiled.Compile());
    // A single comparison in postfix form needs two operands and their operator, hence at least
    // three items. It is a lower bound because a range such as code 14 is stored as two
    // comparisons.
    EXPECT_GE(compiled.postfix_items.GetCount(), 3);
  }
}

// Pins the exact wording, including that conditions are joined without blanks around AND or OR.
// Texts, dates and times stand in quotes, dates as 2009/01/31 and times as 09:30:15, while numbers
// and the word today stand bare.
TEST(FilterConditionTest, DisplayTextsReadAsSentences) {
  auto filter = NewFilter();
  // The handle from MakeCondition is a temporary that is gone after this statement, so the filter
  // must keep for itself what it needs for the text on the next line.
  EXPECT_EQ(filter->AddCondition(MakeCondition(*filter, kCompanyCode, 1, {u"report"}).get()), kOk);
  EXPECT_EQ(DisplayTextOf(*filter), "[Company] contains 'report'");

  filter = NewFilter();
  EXPECT_EQ(filter->AddCondition(MakeCondition(*filter, kStartCode, 14, {u"20090101", u"20090131"}).get()), kOk);
  EXPECT_EQ(filter->AddCondition(MakeCondition(*filter, kPrivateCode, 28, {}).get()), kOk);
  // With 7 set, the two conditions are joined by OR. The last filter of this test leaves the logic
  // alone and gets AND.
  EXPECT_EQ(filter->SetLogic(7), kOk);
  EXPECT_EQ(DisplayTextOf(*filter), "[Start] is between '2009/01/01' AND '2009/01/31'OR[Private] is true");

  filter = NewFilter();
  EXPECT_EQ(filter->AddCondition(MakeCondition(*filter, kStartCode, 8, {u"today"}).get()), kOk);
  EXPECT_EQ(filter->AddCondition(MakeCondition(*filter, kBeginCode, 17, {u"093015"}).get()), kOk);
  EXPECT_EQ(filter->AddCondition(MakeCondition(*filter, kCountCode, 22, {u"5"}).get()), kOk);
  EXPECT_EQ(DisplayTextOf(*filter), "[Start] equals todayAND[Begin] after '09:30:15'AND[Count] equals 5");
}

// One refused case: the operator is valid for the field, so the expected error comes from the
// values alone.
struct BadValues {
  uint32_t code;
  int32_t field;
  std::vector<std::u16string> values;
  Result expected;
};

// The first rows break the number of values, the others their content. A number may not end in a
// blank, though a leading one is accepted above. A date needs eight digits and a day that exists,
// so 20090230 fails; 35000101 is refused although 30991231 is accepted. A time has four or six
// digits, so "093" fails, and 2400 is no hour. The two ends of a range must be in ascending order.
// In "a\x08z" the letter after the escape must not be a hex digit, or it would become part of the
// escape.
const BadValues kBadValues[] = {
    {3, kCompanyCode, {}, SE_E_FILTER_TOO_FEW_VALUES},
    {3, kCompanyCode, {u"a", u"b"}, SE_E_FILTER_TOO_MANY_VALUES},
    {5, kCompanyCode, {u"a"}, SE_E_FILTER_TOO_MANY_VALUES},
    {7, kCompanyCode, {u"a"}, SE_E_FILTER_TOO_FEW_VALUES},
    {7, kCompanyCode, {u"a", u"b", u"c"}, SE_E_FILTER_TOO_MANY_VALUES},
    {3, kCompanyCode, {u""}, SE_E_FILTER_BAD_VALUE},
    {3, kCompanyCode, {u"a\x08z"}, SE_E_FILTER_BAD_VALUE},  // the stored separator
    {7, kCompanyCode, {u"b", u"a"}, SE_E_FILTER_BAD_VALUE},
    {7, kCompanyCode, {u"x' AND 'y", u"z"}, SE_E_FILTER_BAD_VALUE},  // would divide in the wrong place
    {22, kCountCode, {u"10 "}, SE_E_FILTER_BAD_VALUE},
    {22, kCountCode, {u"1e3"}, SE_E_FILTER_BAD_VALUE},
    {22, kCountCode, {u"-"}, SE_E_FILTER_BAD_VALUE},
    {8, kStartCode, {u"2009013"}, SE_E_FILTER_BAD_VALUE},
    {8, kStartCode, {u"20090230"}, SE_E_FILTER_BAD_VALUE},
    {8, kStartCode, {u"35000101"}, SE_E_FILTER_BAD_VALUE},
    {8, kStartCode, {u"2009+131"}, SE_E_FILTER_BAD_VALUE},
    {14, kStartCode, {u"20090131", u"20090101"}, SE_E_FILTER_BAD_VALUE},
    {15, kBeginCode, {u"abcd"}, SE_E_FILTER_BAD_VALUE},
    {15, kBeginCode, {u"2400"}, SE_E_FILTER_BAD_VALUE},
    {15, kBeginCode, {u"093"}, SE_E_FILTER_BAD_VALUE},
    {21, kBeginCode, {u"1700", u"0930"}, SE_E_FILTER_BAD_VALUE},
    {32, kAttachmentsCode, {u".doc"}, SE_E_FILTER_BAD_VALUE},
    {32, kAttachmentsCode, {u"doc,pdf"}, SE_E_FILTER_BAD_VALUE},
    {3, kCompanyCode, {std::u16string(250, u'x')}, SE_E_FILTER_TOO_LONG},
};

// Each row gets a filter and a condition of its own, so no refusal can influence the next row.
TEST(FilterConditionTest, RefusesValuesThatDoNotSuitTheOperatorAndKeepsThePreviousOnes) {
  for (const BadValues& bad : kBadValues) {
    SCOPED_TRACE(testing::Message() << "operator " << bad.code);
    auto filter = NewFilter();
    Owned<IFilterCondition> condition;
    ASSERT_EQ(filter->CreateConditionByMapCode(static_cast<uint32_t>(bad.field), Out(condition)), kOk);
    ASSERT_EQ(condition->SetOperator(bad.code), kOk);
    // Nothing has been set yet, so the state to keep is the empty list. A refused call must not
    // leave even the first, valid value of a pair behind.
    const std::vector<std::u16string> before;
    std::vector<const Char*> pointers;
    for (const std::u16string& value : bad.values) pointers.push_back(value.c_str());
    // For the row without values the count is 0 and data() may be null; the expected answer is
    // still "too few values", not a null pointer error.
    EXPECT_EQ(condition->SetValues(static_cast<int32_t>(pointers.size()), pointers.data()), bad.expected);
    EXPECT_EQ(ValuesOf(*condition), before);
  }
}

// Complements the table above, where there was no earlier value that could be lost.
TEST(FilterConditionTest, ATooLongValueLeavesTheEarlierValue) {
  auto filter = NewFilter();
  Owned<IFilterCondition> condition = MakeCondition(*filter, kCompanyCode, 3, {u"short"});
  // 240 units are refused although they would fit the 300 unit buffer of ValuesOf, so the limit
  // tested is that of the condition.
  const std::u16string long_value(240, u'x');
  const Char* values[] = {long_value.c_str()};
  EXPECT_EQ(condition->SetValues(1, values), SE_E_FILTER_TOO_LONG);
  EXPECT_EQ(ValuesOf(*condition), std::vector<std::u16string>{u"short"});
  // The array itself is valid and only its entry is null; that must be reported as an error, not
  // taken for an empty value.
  const Char* null_entry[] = {nullptr};
  EXPECT_EQ(condition->SetValues(1, null_entry), SE_E_NULL_POINTER);
}

TEST(FilterConditionTest, OffersTheOperatorsOfItsFieldType) {
  auto filter = NewFilter();
  Owned<IFilterCondition> text;
  ASSERT_EQ(filter->CreateConditionByMapCode(kCompanyCode, Out(text)), kOk);
  uint32_t code = 0;
  EXPECT_EQ(text->GetOperator(&code), kOk);
  EXPECT_EQ(code, 5u);  // "is empty" by default

  uint32_t codes[20] = {};
  // The count carries the room in the array going in and the number of operators coming out. With
  // room for 2 the call still returns kOk and sets 14, so a caller has to compare the counts and
  // cannot rely on the result. The second call passes that 14 back, which the 20 entries can hold.
  int32_t count = 2;
  EXPECT_EQ(text->GetAvailableOperators(&count, codes), kOk);
  EXPECT_EQ(count, 14);
  EXPECT_EQ(codes[0], 0u);  // nothing written into too small an array
  EXPECT_EQ(text->GetAvailableOperators(&count, codes), kOk);
  EXPECT_EQ(std::vector<uint32_t>(codes, codes + count),
            (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 40, 41, 42, 43, 44, 45}));
  // Code 8 belongs to dates, so a text condition must refuse it.
  EXPECT_EQ(text->SetOperator(8), SE_E_FILTER_CODE_15333);

  // The default is the first operator of each group, except for text, which starts with 5.
  // Attachments is built like Company but for its code and name, and still gets operators of its
  // own.
  const std::pair<int32_t, uint32_t> defaults[] = {
      {kStartCode, 8}, {kBeginCode, 15}, {kCountCode, 22}, {kPrivateCode, 28}, {kAttachmentsCode, 30}};
  for (const auto& [field, expected] : defaults) {
    Owned<IFilterCondition> condition;
    ASSERT_EQ(filter->CreateConditionByMapCode(static_cast<uint32_t>(field), Out(condition)), kOk);
    EXPECT_EQ(condition->GetOperator(&code), kOk);
    EXPECT_EQ(code, expected);
  }
  Owned<IFilterCondition> binary;
  // A field of type 'Y' has no operators to offer, so creation itself fails and no condition comes
  // back.
  EXPECT_EQ(filter->CreateConditionByMapCode(kPictureCode, Out(binary)), SE_E_FILTER_BAD_TYPE);
}

// Callers may keep a condition longer than its filter, so adding it elsewhere and showing its text
// must not reach into the destroyed objects.
TEST(FilterConditionTest, AConditionOutlivesTheFilterAndFieldsItCameFrom) {
  Owned<IFilterCondition> condition;
  {
    auto filter = NewFilter();
    condition = MakeCondition(*filter, kCompanyCode, 3, {u"Acme"});
  }  // the filter and its field records are gone
  auto other = NewFilter();
  EXPECT_EQ(other->AddCondition(condition.get()), kOk);
  EXPECT_EQ(DisplayTextOf(*other), "[Company] equals 'Acme'");
  // Its text could still be read, but a change of operator is refused at this point.
  EXPECT_EQ(condition->SetOperator(4), SE_E_INVALID_OBJECT_STATE);
}

// Equality goes by meaning and not by spelling: "pdf;doc;pdf" counts as "doc;pdf", since neither
// order nor repetition matters in an extension list.
TEST(FilterTest, EqualConditionsAreAddedOnce) {
  auto filter = NewFilter();
  EXPECT_EQ(filter->AddCondition(MakeCondition(*filter, kCompanyCode, 3, {u"Acme"}).get()), kOk);
  EXPECT_EQ(filter->AddCondition(MakeCondition(*filter, kCompanyCode, 3, {u"Acme"}).get()), SE_E_CODE_15383);
  EXPECT_EQ(filter->AddCondition(MakeCondition(*filter, kAttachmentsCode, 32, {u"doc;pdf"}).get()), kOk);
  EXPECT_EQ(filter->AddCondition(MakeCondition(*filter, kAttachmentsCode, 32, {u"pdf;doc;pdf"}).get()),
            SE_E_CODE_15383);
  uint32_t count = 0;
  EXPECT_EQ(filter->GetConditionCount(&count), kOk);
  EXPECT_EQ(count, 2u);
  // Without a match the answer is SE_E_NULL_POINTER, and nothing is removed.
  EXPECT_EQ(filter->RemoveMatchingCondition(MakeCondition(*filter, kCompanyCode, 3, {u"Other"}).get()),
            SE_E_NULL_POINTER);
  EXPECT_EQ(filter->RemoveMatchingCondition(MakeCondition(*filter, kCompanyCode, 3, {u"Acme"}).get()), kOk);

  // After a removal the condition can be added again, and the others still count.
  EXPECT_EQ(filter->AddCondition(MakeCondition(*filter, kCompanyCode, 3, {u"Acme"}).get()), kOk);
  EXPECT_EQ(filter->AddCondition(MakeCondition(*filter, kAttachmentsCode, 32, {u"pdf;doc"}).get()), SE_E_CODE_15383);
  EXPECT_EQ(filter->AddCondition(MakeCondition(*filter, kAttachmentsCode, 32, {u"pdf"}).get()), kOk);
  // The list is now "doc;pdf", Company, "pdf", because the re-added Company went to the end. Index
  // 0 is therefore "doc;pdf", which is why that one can be added again next while Company is still
  // a duplicate.
  EXPECT_EQ(filter->RemoveCondition(0), kOk);
  EXPECT_EQ(filter->AddCondition(MakeCondition(*filter, kAttachmentsCode, 32, {u"doc;pdf"}).get()), kOk);
  EXPECT_EQ(filter->AddCondition(MakeCondition(*filter, kCompanyCode, 3, {u"Acme"}).get()), SE_E_CODE_15383);
  EXPECT_EQ(filter->RemoveAllConditions(), kOk);
  EXPECT_EQ(filter->AddCondition(MakeCondition(*filter, kCompanyCode, 3, {u"Acme"}).get()), kOk);
}

// The limit counts encoded bytes and not characters: 22 euro signs take 3 bytes each, which makes
// 66. An empty name is refused too, with the null pointer error.
TEST(FilterTest, NamesAreLimitedTo64BytesOfUtf8) {
  auto filter = NewFilter();
  EXPECT_EQ(filter->SetName(Wide(std::string(64, 'n')).c_str()), kOk);
  EXPECT_EQ(filter->SetName(Wide(std::string(65, 'n')).c_str()), SE_E_FILTER_CODE_15328);
  const std::u16string three_byte_letters(22, u'\u20AC');  // 66 bytes
  EXPECT_EQ(filter->SetName(three_byte_letters.c_str()), SE_E_FILTER_CODE_15328);
  EXPECT_EQ(filter->SetName(u""), SE_E_NULL_POINTER);
  Char buffer[4];
  // A size of 0 allows nothing to be written and asks for the room needed. The answer of 65 is the
  // 64 letters plus the closing NUL, which also shows that the refused names left the first one in
  // place.
  int32_t size = 0;
  EXPECT_EQ(filter->GetName(buffer, &size), SE_E_BUFFER_TOO_SMALL);
  EXPECT_EQ(size, 65);
}

// Adding does not check that a condition is complete. That comes out only when the filter is
// turned into its stored form, with the same error as for an empty filter.
TEST(FilterTest, AFilterWithoutConditionsCannotBeStored) {
  auto filter = NewFilter();
  std::string text;
  EXPECT_EQ(filter->ToUserFilter(&text, nullptr), SE_E_FILTER_CODE_15331);
  Owned<IFilterCondition> condition = MakeCondition(*filter, kCompanyCode, 3, {u"Acme"});
  EXPECT_EQ(condition->SetOperator(7), kOk);  // changed, and its values not set again
  EXPECT_EQ(filter->AddCondition(condition.get()), kOk);
  EXPECT_EQ(filter->ToUserFilter(&text, nullptr), SE_E_FILTER_CODE_15331);
}

// A missing field costs only its own tuple, while an unknown operator fails the whole read, even
// with good tuples before it.
TEST(FilterTest, ReadingDropsTuplesOfFieldsThatAreGoneAndFailsOnUnknownOperators) {
  CZRUserFilterObj record;
  record.logic = kLogicOr;
  record.name = "Stored";
  record.tuples.push_back(CreateUserFilterTuple(13, "[Company]", 0x11, "equals", 13, "'Acme'"));
  record.tuples.push_back(CreateUserFilterTuple(13, "[Gone]", 0x11, "equals", 13, "'x'"));
  auto filter = NewFilter();
  ASSERT_EQ(filter->FromUserFilter(record), kOk);
  uint32_t count = 0;
  EXPECT_EQ(filter->GetConditionCount(&count), kOk);
  EXPECT_EQ(count, 1u);
  // The record and the filter use separate constants for the logic, so reading has to translate
  // between them.
  EXPECT_EQ(filter->logic(), kFilterLogicOr);
  EXPECT_EQ(filter->name(), "Stored");

  // The field is known and the code 0x11 is the same as in the good tuple, so it is the operator's
  // text that decides.
  record.tuples.push_back(CreateUserFilterTuple(13, "[Company]", 0x11, "resembles", 13, "'x'"));
  EXPECT_EQ(NewFilter()->FromUserFilter(record), SE_E_INVALID_OBJECT_STATE);
}

}  // namespace
}  // namespace zrbond
