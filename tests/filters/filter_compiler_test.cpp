/*
 * Writes filter records to a file, compiles them and checks the result, a list of items in postfix
 * order, and the readable expression text. The helpers at the top build the condition text token
 * by token: a kind byte, any further kind bytes, the words, and a separator between tokens. The
 * tests at the end take the item list, the single items and the expansion of relative values on
 * their own, without a file.
 */
#include <gtest/gtest.h>

#include "filters/compiled_filter.h"
#include "filters/filter_file.h"
#include "filters/filter_tokens.h"
#include "filters/user_filter.h"
#include "runtime/dates/dates.h"
#include "support/temp_folder.h"

namespace zrbond {
namespace {

using test::RecordHead;
using test::TempFolder;
using test::WriteFiltersFile;

constexpr char kSep = '\x08';

// Puts the length in four digits before the text, as in "0001x". The binary kind bytes count too:
// kB has 4 of them and 12 characters of text, so it gets "0016".
std::string Part(const std::string& text) {
  char digits[8];
  std::snprintf(digits, sizeof(digits), "%04d", static_cast<int>(text.size()));
  return digits + text;
}

// A record whose tuple list is not read by the compiler; only its condition text counts.
std::string RecordWithCondition(const std::string& condition) {
  return RecordHead(0x404, "Compiled", "0102000300") + Part("x") + Part(condition);
}

std::string Comparison(char field_kind, char operator_kind, char value_kind, const std::string& text) {
  // The braces make a string of four single characters: the token's own kind, 5, and the kinds of
  // field, operator and value. These come back in decimal as the item kinds, 0x14 as 20 and 0x11
  // as 17.
  return std::string{'\x05', field_kind, operator_kind, value_kind} + text;
}

const std::string kA = Comparison(13, 0x14, 13, "[Company] CONTAINS 'Acme'");
const std::string kB = Comparison(16, 0x11, 16, "[Count] GT 5");
const std::string kC = Comparison(7, 0x11, 7, "[Start] EQ '20090131'");
// The literal is split because a hex escape takes in every hex digit that follows: in "\x04AND"
// the A would become part of the number. The O of OR is no hex digit, so the next line needs no
// split.
const std::string kAnd = std::string("\x04") + "AND";
const std::string kOr = "\x03OR";

std::string Join(std::initializer_list<std::string> tokens) {
  std::string joined;
  for (const std::string& token : tokens) joined += (joined.empty() ? "" : std::string(1, kSep)) + token;
  return joined;
}

// "kind:text" of each compiled item, with the keyword's code for operators.
std::vector<std::string> Postfix(const CompiledUserFilter& filter) {
  std::vector<std::string> items;
  for (const FilterItemNode* node = filter.postfix_items.head; node; node = node->next) {
    std::string item = std::to_string(node->item->kind) + ":" + node->item->text;
    // AND and OR are not CIFilterOperator items, so they appear without a code, as "4:AND", while
    // a comparison reads "17:GT#5".
    if (const auto* op = dynamic_cast<const CIFilterOperator*>(node->item))
      item += "#" + std::to_string(op->operator_code);
    items.push_back(item);
  }
  return items;
}

class FilterCompilerTest : public testing::Test {
 protected:
  // Writes one record for each condition and adds its position as a key. Keys add up in the shared
  // `compiled_`, so a test should call this once.
  CompiledUserFilter& Compiled(const std::vector<std::string>& conditions) {
    std::vector<std::string> records;
    for (const std::string& condition : conditions) records.push_back(RecordWithCondition(condition));
    WriteFiltersFile(folder_.Path("FILTERS.ZR"), records);
    compiled_.filters_file_path.Assign(folder_.Path("FILTERS.ZR"));
    for (size_t key = 0; key < conditions.size(); ++key) compiled_.AddFilterKey(static_cast<int32_t>(key));
    return compiled_;
  }

  TempFolder folder_;
  CompiledUserFilter compiled_;
};

TEST_F(FilterCompilerTest, JoinsFiltersWithOrAndPutsAndBeforeOr) {
  CompiledUserFilter& compiled = Compiled({Join({kA, kAnd, kB}), kC});
  ASSERT_TRUE(compiled.Compile());
  // Operands come before their operator: field, value, comparison. AND follows the two comparisons
  // it joins, and the OR between the two filters comes last, after the whole second filter.
  EXPECT_EQ(Postfix(compiled),
            (std::vector<std::string>{"13:[Company]", "13:'Acme'", "20:CONTAINS#7", "16:[Count]", "16:5", "17:GT#5",
                                      "4:AND", "7:[Start]", "7:'20090131'", "17:EQ#0", "3:OR"}));
  EXPECT_STREQ(compiled.expression_text.c_str(),
               "( [Company] CONTAINS 'Acme' AND [Count] GT 5 ) OR ( [Start] EQ '20090131' )");
}

TEST_F(FilterCompilerTest, OrsInsideParenthesesComeOutBeforeTheClosingOne) {
  CompiledUserFilter& compiled = Compiled({Join({kA, kOr, kB, kOr, kC}), kA});
  ASSERT_TRUE(compiled.Compile());
  const std::vector<std::string> items = Postfix(compiled);
  // Four comparisons of three items each and three ORs make 15. Equal operators group from the
  // left: the first OR follows A and B at index 6, the second follows C at 10, and the one joining
  // the filters ends the list at 14.
  ASSERT_EQ(items.size(), 15u);
  EXPECT_EQ(items[6], "3:OR");
  EXPECT_EQ(items[10], "3:OR");
  EXPECT_EQ(items[14], "3:OR");
}

TEST_F(FilterCompilerTest, RelativeValuesBecomeTheirOperandsAndOperatorBeforeTheComparison) {
  CompiledUserFilter& compiled = Compiled(
      {Join({Comparison(7, 0x12, 7, "[Start] GE TODAY - 7"), kAnd, Comparison(10, 0x13, 11, "[Begin] LT NOW + 30")})});
  ASSERT_TRUE(compiled.Compile());
  EXPECT_EQ(Postfix(compiled),
            (std::vector<std::string>{"7:[Start]", "9:TODAY", "8:7", "21:-#12", "18:GE#2", "10:[Begin]", "12:NOW",
                                      "11:30", "21:+#11", "19:LT#4", "4:AND"}));

  // Index 6 is the NOW item. The list has 11 items, so 10 is the last valid index and 11 already
  // gives null.
  const FilterItemNode* node = compiled.postfix_items.GetAt(6);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(compiled.postfix_items.GetAt(11), nullptr);
  EXPECT_EQ(compiled.postfix_items.GetAt(-1), nullptr);
  const std::string now = static_cast<CIFilterItem*>(node->item)->GetText();  // the local time as "hhmmss"
  EXPECT_EQ(now.size(), 6u);
  EXPECT_EQ(now.find_first_not_of("0123456789"), std::string::npos) << now;
}

TEST_F(FilterCompilerTest, FailsOnWhatItCannotRead) {
  // The fourth case has a value of 302 characters with its quotes, above the limit of 256.
  const std::string cases[] = {
      Join({"\x01(", kA}),                                  // a parenthesis left open
      Join({kA, "\x09?"}),                                  // a token of unknown kind, not the end of the text
      Comparison(13, 0x14, 13, "Company CONTAINS 'Acme'"),  // no field in brackets
      Comparison(13, 0x14, 13, "[Company] CONTAINS '" + std::string(300, 'x') + "'"),
      Comparison(13, 0x14, 13, "[Company]"),  // no keyword
  };
  for (const std::string& condition : cases) {
    // A fresh filter for each case, so that neither keys nor items from the previous one can
    // affect the result.
    CompiledUserFilter compiled;
    WriteFiltersFile(folder_.Path("one.zr"), {RecordWithCondition(condition)});
    compiled.filters_file_path.Assign(folder_.Path("one.zr"));
    compiled.AddFilterKey(0);
    EXPECT_FALSE(compiled.Compile()) << condition;
  }
  CompiledUserFilter missing_key = {};
  missing_key.filters_file_path.Assign(folder_.Path("one.zr"));
  // The file holds a single record, with key 0, so this key finds nothing. A filter without any
  // key fails as well, rather than compiling to an empty expression.
  missing_key.AddFilterKey(5);
  EXPECT_FALSE(missing_key.Compile());
  CompiledUserFilter no_key;
  no_key.filters_file_path.Assign(folder_.Path("one.zr"));
  EXPECT_FALSE(no_key.Compile());
}

TEST_F(FilterCompilerTest, AcceptsValuesOfUpTo256Characters) {
  // The quotes count: 254 characters and two quotes make exactly 256.
  const std::string value = "'" + std::string(254, 'x') + "'";
  CompiledUserFilter& compiled = Compiled({Comparison(13, 0x14, 13, "[Company] CONTAINS " + value)});
  ASSERT_TRUE(compiled.Compile());
  EXPECT_EQ(Postfix(compiled)[1], "13:" + value);
}

TEST(FilterItemListTest, WalksIndexesAndCountsTheItemsInTheirOrder) {
  FilterItemList list;
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetAt(0), nullptr);
  std::vector<const CFilterBase*> appended;
  for (int i = 0; i < 1000; ++i) {
    FilterItemPtr item = CreateCompiledFilterItem(8, std::to_string(i).c_str());
    // The raw pointer is noted before the item is moved into the list, which owns it from then on.
    // These pointers serve for comparison and are not valid after DeleteAll.
    appended.push_back(item.get());
    ASSERT_EQ(list.AppendItem(std::move(item)), i);
  }
  // A null item is refused and does not change the count.
  EXPECT_EQ(list.AppendItem(nullptr), -1);
  EXPECT_EQ(list.GetCount(), 1000);
  std::vector<const CFilterBase*> walked;
  for (const FilterItemNode* node = list.head; node; node = node->next) walked.push_back(node->item);
  EXPECT_EQ(walked, appended);
  for (const int index : {0, 1, 517, 999}) ASSERT_EQ(list.GetAt(index)->item, appended[index]) << index;
  EXPECT_EQ(list.GetAt(1000), nullptr);
  EXPECT_EQ(list.GetAt(-1), nullptr);

  list.DeleteAll();
  EXPECT_EQ(list.head, nullptr);
  // Indexes start from 0 again after DeleteAll, so the list can be used once more.
  EXPECT_EQ(list.AppendItem(CreateCompiledFilterItem(8, "again")), 0);
  EXPECT_EQ(list.GetCount(), 1);
}

TEST(CompiledItemTest, GiveTextsAndNumbersByTheirKind) {
  FilterItemPtr field = CreateCompiledFilterItem(13, "[Company]");
  EXPECT_STREQ(field->text, "[Company]");
  EXPECT_STREQ(static_cast<CIFilterItem*>(field.get())->GetText(), "");

  auto text_of = [](uint32_t kind, const char* text) {
    FilterItemPtr item = CreateCompiledFilterItem(kind, text);
    // Copies the text into a string because the item, which may hold it, is destroyed as the
    // lambda returns.
    return std::string(static_cast<CIFilterItem*>(item.get())->GetText());
  };
  auto number_of = [](uint32_t kind, const char* text) {
    FilterItemPtr item = CreateCompiledFilterItem(kind, text);
    return static_cast<CIFilterItem*>(item.get())->GetNumber();
  };
  EXPECT_EQ(text_of(9, "today"), FormatDayNumberText(GetTodayDayNumber()));
  // A word that kind 9 does not know gives an empty text, while for kind 14 anything but TRUE
  // turns into FALSE.
  EXPECT_EQ(text_of(9, "tomorrow"), "");
  EXPECT_EQ(text_of(7, "'20090131'"), "'20090131'");
  EXPECT_EQ(text_of(14, "yes"), "FALSE");
  EXPECT_EQ(text_of(14, "TRUE"), "TRUE");
  EXPECT_EQ(number_of(13, ""), -1.0F);
  // Reads the number at the start, skips leading blanks and ignores what follows it. The expected
  // values are exact in binary, so comparing floats for equality works.
  EXPECT_EQ(number_of(16, "12.5abc"), 12.5F);
  EXPECT_EQ(number_of(16, "  -3"), -3.0F);
  EXPECT_EQ(number_of(14, "TRUE"), 1.0F);

  FilterItemPtr boolean_field = CreateCompiledFilterItem(14, "[Private]");
  auto* item = static_cast<CIFilterItem*>(boolean_field.get());
  // GetText changes the item: the first call on a boolean field gives an empty text and the next
  // one "FALSE". Callers must not treat it as a plain getter or repeat the call freely.
  EXPECT_STREQ(item->GetText(), "");
  EXPECT_STREQ(item->GetText(), "FALSE");  // the translator relies on this

  auto code_of = [](uint32_t kind, const char* keyword) {
    FilterItemPtr op = CreateCompiledFilterItem(kind, keyword);
    return static_cast<CIFilterOperator*>(op.get())->operator_code;
  };
  // The kind decides which keywords count: CONTAINS has code 7 under kind 20 but is unknown, -1,
  // under 17. Kind 24 gives 15 for the word tried here, and kinds 5 and 23 create no item at all.
  EXPECT_EQ(code_of(20, "CONTAINS"), 7);
  EXPECT_EQ(code_of(17, "CONTAINS"), -1);
  EXPECT_EQ(code_of(17, "EXT_NOT_IN_LIST"), 17);
  EXPECT_EQ(code_of(17, "SIZE_BYTES_NE"), 19);
  EXPECT_EQ(code_of(21, "-"), 12);
  EXPECT_EQ(code_of(22, "IS"), -1);
  EXPECT_EQ(code_of(24, "anything"), 15);
  EXPECT_EQ(CreateCompiledFilterItem(5, "x"), nullptr);
  EXPECT_EQ(CreateCompiledFilterItem(23, "x"), nullptr);
}

TEST(CompiledItemTest, RelativeValuesExpandIntoThreeOperands) {
  RelativeOperands operands;
  ASSERT_TRUE(ExpandRelativeDays("TODAY - 7", &operands));
  EXPECT_EQ(operands.first->kind, 9u);
  EXPECT_EQ(operands.op->kind, 21u);
  EXPECT_EQ(static_cast<CIFilterOperator*>(operands.op.get())->operator_code, 12);
  EXPECT_EQ(operands.second->kind, 8u);
  // A sign without a number after it is refused, since the second operand would be missing.
  EXPECT_FALSE(ExpandRelativeMinutes("NOW -", &operands));
}

}  // namespace
}  // namespace zrbond
