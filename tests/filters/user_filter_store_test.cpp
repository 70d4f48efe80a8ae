/*
 * Pins the byte layout of stored filters and the way CZRUserFilterObj saves, loads, lists and
 * deletes them. A save writes a fixed head, a length-prefixed list of tuples and a length-prefixed
 * expression into a record file, and the record's key is how the filter is found again. The tests
 * compare raw records with texts put together by hand, so a change of format shows up byte for
 * byte. Others write raw records first, to check that old versions are converted on load and that
 * damaged ones fail. Each test works on a file in its own temporary folder.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "filters/filter_file.h"
#include "filters/user_filter.h"
#include "platform/file.h"
#include "support/temp_folder.h"

namespace zrbond {
namespace {

using test::RecordHead;
using test::StoredOffset;
using test::StoredRecord;
using test::TempFolder;
using test::WriteFiltersFile;

// It is added as a separate piece in the texts below. Several literals are also split after an
// escape such as \x14, because a following hex digit like the c of "contains" would be read as
// part of it.
constexpr char kSep = '\x08';

UserFilterTuple CompanyContainsAcme() {
  UserFilterTuple tuple;
  // Appears in the stored text as the hex digits "1234", after eight zeros.
  tuple.map_code = 0x1234;
  // A bias is stored as two digits with 30 added, so -1, 0 and -1 become "29", "30" and "29".
  tuple.time_zone_bias = -1;  // UTC+1 in winter
  tuple.standard_bias = 0;
  tuple.daylight_bias = -1;
  tuple.field = {13, "[Company]"};
  tuple.op = {0x14, "contains"};
  tuple.value = {13, "'Acme'"};
  return tuple;
}

// A boolean test has no value: its stored text ends after the operator, and the value piece is
// left out altogether.
UserFilterTuple PrivateIsTrue() {
  UserFilterTuple tuple;
  tuple.field = {14, "[Private]"};
  tuple.op = {0x16, "is true"};
  tuple.value = {14, ""};
  return tuple;
}

// The stored text of the tuple CompanyContainsAcme, byte by byte.
const std::string kCompanyTupleText = std::string("000000001234293029000000\x0d[Company]") + kSep +
                                      "\x14"
                                      "contains" +
                                      kSep + "\x0d'Acme'";

// Puts the length in front as four decimal digits, counting bytes: "abc" becomes "0003abc" and an
// empty text "0000".
std::string Part(const std::string& text) {
  char digits[8];
  std::snprintf(digits, sizeof(digits), "%04d", static_cast<int>(text.size()));
  return digits + text;
}

class UserFilterStoreTest : public testing::Test {
 protected:
  std::string Path() const { return folder_.Path("FILTERS.ZR"); }

  // Load comes first, to give the filter its path, so that nothing it does to the tuples or the
  // logic can undo the values set after it.
  CZRUserFilterObj NewFilter(std::vector<UserFilterTuple> tuples, uint32_t logic = kLogicAnd) const {
    CZRUserFilterObj filter;
    filter.Load(kNoRecordKey, Path());
    filter.tuples = std::move(tuples);
    filter.logic = logic;
    return filter;
  }

  TempFolder folder_;
};

TEST_F(UserFilterStoreTest, SavesTheCurrentRecordLayoutIntoANewFile) {
  CZRUserFilterObj filter = NewFilter({CompanyContainsAcme(), PrivateIsTrue()}, kLogicOr);
  // Selects version 0x405 for the record; without it a save writes 0x404, as the other tests
  // expect.
  filter.new_format = true;
  ASSERT_EQ(filter.Save(3, 12, 0x1f, "Acme", 0), 1);
  EXPECT_EQ(filter.key, 0);

  const std::string part1 = kCompanyTupleText + kSep + "000000000000303030000000\x0e[Private]" + kSep + "\x16is true";
  // The expression is a second form of the same filter. Each item opens with a byte for its kind:
  // 1 and 2 for the parentheses, 3 for OR, 4 for AND, 5 for a comparison. A comparison then
  // repeats the codes of field, operator and value, here 13, 0x14 and 13, before its text.
  const std::string part2 = std::string("\x05\x0d\x14\x0d[Company] CONTAINS 'Acme'") + kSep + "\x03OR" + kSep +
                            "\x05\x0e\x16\x0e[Private] IS TRUE";
  // The digits are system 3 as "03", section 12 as "0c", field list 0x1f as "001f", the flag 0 and
  // the logic 1 for OR.
  const std::string expected = RecordHead(0x405, "Acme", "030c001f01") + Part(part1) + Part(part2) + '\0';
  EXPECT_EQ(StoredRecord(Path(), 0), expected);

  RecordFile file;
  ASSERT_EQ(RecordFileOpen(file, Path(), kRecordFileRead), kTableOk);
  // Save had to create the file, so its key capacity is the one chosen for new filter files.
  EXPECT_EQ(file.header().key_capacity, 32767);
  EXPECT_EQ(RecordFileClose(file), kTableOk);
}

TEST_F(UserFilterStoreTest, LoadsWhatItSaved) {
  CZRUserFilterObj saved = NewFilter({CompanyContainsAcme(), PrivateIsTrue()});
  ASSERT_EQ(saved.Save(3, 12, 7, "Acme   ", 0), 1);

  CZRUserFilterObj loaded;
  ASSERT_EQ(loaded.Load(saved.key, Path()), 1);
  EXPECT_EQ(loaded.name, "Acme");  // trailing spaces are the padding's
  EXPECT_EQ(loaded.paired_system_id, 3);
  EXPECT_EQ(loaded.section_id, 12);
  EXPECT_EQ(loaded.field_list_index, 7);
  EXPECT_EQ(loaded.logic, kLogicAnd);
  EXPECT_FALSE(loaded.new_format);
  EXPECT_EQ(loaded.tuples, saved.tuples);
}

// With no tuples the record ends after the first length; no second length follows for an
// expression.
TEST_F(UserFilterStoreTest, AFilterWithoutTuplesStoresOnlyAnEmptyTupleList) {
  CZRUserFilterObj filter = NewFilter({});
  ASSERT_EQ(filter.Save(1, 2, 3, "Empty", 0), 1);
  EXPECT_EQ(StoredRecord(Path(), filter.key), RecordHead(0x404, "Empty", "0102000300") + "0000" + '\0');
}

// The upper end of a text range gets three 0xFF bytes inside its quotes, so that names which
// merely begin with SANDY still sort below it. Dates need no such padding; they lose their slashes
// instead, and 2009/01/31 becomes 20090131.
TEST_F(UserFilterStoreTest, ARangeBecomesTwoComparisonsInParentheses) {
  UserFilterTuple range;
  range.field = {13, "[Name]"};
  range.op = {0x17, "is between"};
  range.value = {13, "'ANDY' AND 'SANDY'"};
  UserFilterTuple dates;
  dates.field = {7, "[Start]"};
  dates.op = {0x17, "is between"};
  dates.value = {7, "'2009/01/01' AND '2009/01/31'"};
  CZRUserFilterObj filter = NewFilter({range, dates});
  ASSERT_EQ(filter.Save(1, 2, 3, "Ranges", 0), 1);

  std::string expression;
  ASSERT_TRUE(filter.BuildExpressionText(&expression));
  // Skips the first length, the tuple list it measures and the second length. For "0003abc0002xy"
  // that is 4 + 3 + 4 = 11, which leaves "xy".
  const std::string part2 = expression.substr(4 + std::stoi(expression.substr(0, 4)) + 4);
  const std::string expected = std::string("\x01(") + kSep + "\x05\x0d\x11\x0d[Name] GE 'ANDY'" + kSep +
                               "\x04"
                               "AND" +
                               kSep + "\x05\x0d\x11\x0d[Name] LE 'SANDY\xFF\xFF\xFF'" + kSep + "\x02)" + kSep +
                               "\x04"
                               "AND" +
                               kSep + "\x01(" + kSep + "\x05\x07\x11\x07[Start] GE '20090101'" + kSep +
                               "\x04"
                               "AND" +
                               kSep + "\x05\x07\x11\x07[Start] LE '20090131'" + kSep + "\x02)";
  EXPECT_EQ(part2, expected);
}

TEST_F(UserFilterStoreTest, RefusesWhatItCannotStoreWithoutWritingAnything) {
  UserFilterTuple unknown_operator = CompanyContainsAcme();
  unknown_operator.op.text = "resembles";
  UserFilterTuple long_field = CompanyContainsAcme();
  // With its brackets the field text is 65 bytes long.
  long_field.field.text = "[" + std::string(63, 'x') + "]";
  UserFilterTuple long_value = CompanyContainsAcme();
  long_value.value.text = "'" + std::string(255, 'v') + "'";
  // Each tuple takes 248 bytes, so 45 of them with their separators make 11204, more than a
  // four-digit length can state.
  std::vector<UserFilterTuple> too_much(45, CompanyContainsAcme());
  for (UserFilterTuple& tuple : too_much) tuple.value.text = "'" + std::string(200, 'v') + "'";

  for (const auto& tuples :
       {std::vector{unknown_operator}, std::vector{long_field}, std::vector{long_value}, too_much}) {
    CZRUserFilterObj filter = NewFilter(tuples);
    EXPECT_EQ(filter.Save(1, 2, 3, "Bad", 0), 0);
    EXPECT_EQ(filter.key, kNoRecordKey);
    // A refusal must come before the file is created, or a failed first save would leave an empty
    // file behind.
    EXPECT_FALSE(platform::PathExists(Path()));
  }
}

// A missing file is created on save, but one that exists and cannot be read as a record file must
// keep its bytes.
TEST_F(UserFilterStoreTest, ADamagedFileIsNeitherReplacedNorWritten) {
  const std::string damaged = "not a record file at all";
  folder_.Write("FILTERS.ZR", damaged);
  CZRUserFilterObj filter = NewFilter({CompanyContainsAcme()});
  EXPECT_EQ(filter.Save(1, 2, 3, "Acme", 0), 0);
  EXPECT_EQ(folder_.Read("FILTERS.ZR"), damaged);
}

// Other code refers to a filter by its key, so a changed filter has to replace the record under
// the same key and not take a new one.
TEST_F(UserFilterStoreTest, ResavingKeepsTheKey) {
  CZRUserFilterObj filter = NewFilter({CompanyContainsAcme()});
  ASSERT_EQ(filter.Save(1, 2, 3, "Acme", 0), 1);
  const int32_t key = filter.key;
  filter.tuples.push_back(PrivateIsTrue());
  ASSERT_EQ(filter.Save(1, 2, 3, "Acme", 0), 1);
  EXPECT_EQ(filter.key, key);
  CZRUserFilterObj loaded;
  ASSERT_EQ(loaded.Load(key, Path()), 1);
  EXPECT_EQ(loaded.tuples.size(), 2u);
}

TEST_F(UserFilterStoreTest, ListsAndFindsBySectionAndNamePassingOverDamagedRecords) {
  // The saves take the keys 0, 1 and 2 in this order, which the checks below build on.
  for (const auto& [system, section, name] : {std::tuple{1, 2, "First"}, {1, 3, "Other section"}, {1, 2, "Second"}}) {
    CZRUserFilterObj filter = NewFilter({CompanyContainsAcme()});
    ASSERT_EQ(filter.Save(static_cast<uint16_t>(system), static_cast<uint16_t>(section), 0, name, 0), 1);
  }
  // A record of an unknown version at key 3, below a filter saved after it.
  {
    // The record is written with raw calls, as Save would not produce this version. Lying between
    // good records, it shows whether the listing passes over it or stops there.
    RecordFile file;
    ASSERT_EQ(RecordFileOpen(file, Path(), kRecordFileReadWrite), kTableOk);
    const std::string junk = RecordHead(0x300, "Junk", "0102000000") + "0000" + '\0';
    int32_t offset = 0;
    ASSERT_EQ(RecordFileAppend(file, TextBytes(junk), &offset), kTableOk);
    ASSERT_EQ(RecordFileLinkKey(file, 3, offset), kTableOk);
    ASSERT_EQ(RecordFileClose(file), kTableOk);
  }
  CZRUserFilterObj last = NewFilter({CompanyContainsAcme()});
  ASSERT_EQ(last.Save(1, 2, 0, "Last", 0), 1);
  // The unreadable record still occupies key 3, so the new filter must not take it.
  EXPECT_EQ(last.key, 4);

  CZRUserFilterObj store;
  // Setting the path is enough for listing and finding; no record has to be loaded first.
  store.file_path = Path();
  const std::vector<StoredFilterEntry> found = store.ListFilters(1, 2, 0);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].name, "First");
  EXPECT_EQ(found[1].name, "Second");
  EXPECT_EQ(found[2].key, 4);
  EXPECT_EQ(store.FindFilterByName(1, 2, "Last", 0), 4);
  // The name exists, but in section 3, so a search in section 2 must miss it.
  EXPECT_EQ(store.FindFilterByName(1, 2, "Other section", 0), -1);
  EXPECT_TRUE(store.ListFilters(1, 2, 1).empty());
}

TEST_F(UserFilterStoreTest, DeleteFreesTheKey) {
  CZRUserFilterObj filter = NewFilter({CompanyContainsAcme()});
  ASSERT_EQ(filter.Save(1, 2, 3, "Acme", 0), 1);
  ASSERT_EQ(filter.Delete(), 1);
  EXPECT_EQ(filter.key, kNoRecordKey);
  // An offset of 0 marks a key without a record.
  EXPECT_EQ(StoredOffset(Path(), 0), 0);
  CZRUserFilterObj again = NewFilter({CompanyContainsAcme()});
  ASSERT_EQ(again.Save(1, 2, 3, "Again", 0), 1);
  EXPECT_EQ(again.key, 0);  // the lowest free key
}

// Subtracting 30 from "00" would give -30, so zero digits are an exception and mean no bias. "30"
// gives 0 and "29" gives -1.
TEST_F(UserFilterStoreTest, BiasesReadBackAsHoursAndZeroDigitsAsZero) {
  std::string text =
      "0000000000000030"
      "29"
      "000000"
      "\x0d[A]" +
      std::string(1, kSep) +
      "\x14"
      "contains" +
      kSep + "\x0d'a'";
  size_t at = 0;
  UserFilterTuple tuple;
  ASSERT_TRUE(ReadUserFilterTuple(text, &at, &tuple));
  // The position must end up right behind the tuple, since a list is read by going on from there.
  EXPECT_EQ(at, text.size());
  EXPECT_EQ(tuple.time_zone_bias, 0);  // "00"
  EXPECT_EQ(tuple.standard_bias, 0);   // "30"
  EXPECT_EQ(tuple.daylight_bias, -1);  // "29"
}

// Older records, as each version laid them out, and what they become.
struct OldRecordCase {
  const char* name;
  std::string record;
  std::string head_fields;  // what the converted head holds behind its version: name, ids, flag, logic
};

// Two tuples of version 0x401: a text comparison and a boolean test, which has no value piece.
const std::string kTuples401 = std::string("\x0d[Company];\x11") + "equals;\x0d'Acme';\x0e[Private];\x16is true";
// Version 0x402 puts four digits before each tuple; the pieces are still parted by semicolons.
const std::string kTuples402 =
    std::string("0000\x0d[Company];\x11") + "equals;\x0d'Acme';0000\x0e[Private];\x16is true";
// Version 0x403 has the full 24 digits. They are all zero here, and conversion keeps them so: the
// biases stay "00" and are not rewritten as "30".
const std::string kTuples403 = std::string("000000000000000000000000\x0d[Company];\x11") +
                               "equals;\x0d'Acme';000000000000000000000000\x0e[Private];\x16is true";
const std::string kCondition401 =
    std::string("\x05\x0d\x11\x0d[Company] EQ 'Acme';\x04") + "AND;\x05\x0e\x16\x0e[Private] IS TRUE";

// The name is padded to 64 bytes. The digits are system 1, section 2, field list 3, flag 1 and
// logic 1.
const std::string kOldHeadFields = std::string("Old") + std::string(61, ' ') + "0102000311";

// The expression joins with AND although the logic digit says OR. This way the tests can tell
// whether conversion carries the old expression over or builds a new one.
std::string Versioned(uint16_t version, const std::string& tuples) {
  return RecordHead(version, "Old", "0102000311") + Part(tuples) + Part(kCondition401);
}

class OldRecordTest : public UserFilterStoreTest, public testing::WithParamInterface<OldRecordCase> {};

// Loading an old record also rewrites it in the file, so the test looks at both the object and the
// stored bytes.
TEST_P(OldRecordTest, IsConvertedOnFirstReadAndWrittenBack) {
  WriteFiltersFile(Path(), {GetParam().record});
  CZRUserFilterObj filter;
  ASSERT_EQ(filter.Load(0, Path()), 1);
  ASSERT_EQ(filter.tuples.size(), 2u);
  EXPECT_EQ(filter.tuples[0].field, (UserFilterItem{13, "[Company]"}));
  EXPECT_EQ(filter.tuples[0].op, (UserFilterItem{0x11, "equals"}));
  EXPECT_EQ(filter.tuples[0].value, (UserFilterItem{13, "'Acme'"}));
  EXPECT_EQ(filter.tuples[1].value, (UserFilterItem{14, ""}));

  // The expected tuples start from the 0x403 form for each case, as the older ones gain their
  // missing digits as zeros. Only the separators then change, from semicolon to kSep.
  std::string tuples = kTuples403;
  std::string condition = kCondition401;
  std::ranges::replace(tuples, ';', kSep);
  std::ranges::replace(condition, ';', kSep);
  const std::string stored = StoredRecord(Path(), 0);
  // The version is stored low byte first; both bytes of 0x404 are 4.
  EXPECT_EQ(stored.substr(0, 6), std::string("\x99\xAA\x0B\xF0\x04\x04", 6));
  EXPECT_EQ(stored.substr(6, 74), GetParam().head_fields);
  // Position 80 is where the head ends: 4 signature bytes, 2 version bytes, a 64 byte name and 10
  // digits.
  EXPECT_EQ(stored.substr(80), Part(tuples) + Part(condition) + '\0');

  const int32_t offset = StoredOffset(Path(), 0);
  CZRUserFilterObj again;
  ASSERT_EQ(again.Load(0, Path()), 1);
  EXPECT_EQ(again.tuples, filter.tuples);
  EXPECT_EQ(StoredOffset(Path(), 0), offset);  // nothing left to convert
}

// The record without signature starts directly with the name, followed by two ids of three digits
// and the logic. It knows no field list and no flag, so conversion fills in "ffff" and "0".
INSTANTIATE_TEST_SUITE_P(Versions, OldRecordTest,
                         testing::Values(OldRecordCase{"V401", Versioned(0x401, kTuples401), kOldHeadFields},
                                         OldRecordCase{"V402", Versioned(0x402, kTuples402), kOldHeadFields},
                                         OldRecordCase{"V403", Versioned(0x403, kTuples403), kOldHeadFields},
                                         OldRecordCase{"NoSignature",
                                                       std::string("Old") + std::string(61, ' ') + "001002" + "0" +
                                                           Part(kTuples401) + Part(kCondition401),
                                                       std::string("Old") + std::string(61, ' ') + "0102ffff00"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The ids must be read as decimals in spite of their leading zero: "010" is 10, not 8, and is
// written back in hex as "0a".
TEST_F(UserFilterStoreTest, ARecordWithoutSignatureKeepsItsNameAndReadsItsIdsAsDecimals) {
  WriteFiltersFile(Path(), {std::string("Oldest filter") + std::string(51, ' ') + "010012" + "1" + Part(kTuples401) +
                            Part(kCondition401)});
  CZRUserFilterObj filter;
  ASSERT_EQ(filter.Load(0, Path()), 1);
  EXPECT_EQ(filter.name, "Oldest filter");
  EXPECT_EQ(filter.paired_system_id, 10);
  EXPECT_EQ(filter.section_id, 12);
  EXPECT_EQ(filter.field_list_index, 0xFFFF);
  EXPECT_EQ(filter.logic, kLogicOr);
  EXPECT_EQ(StoredRecord(Path(), 0).substr(70, 10), "0a0cffff01");
}

// Each group is stored as a two-digit count followed by that many tuples. In the expression each
// group stands in parentheses, even one with a single tuple, with AND inside a group and OR
// between groups.
TEST_F(UserFilterStoreTest, RecordBasedGroupsAreStoredWithTheirCountsAndReadBack) {
  CZRUserFilterObj filter = NewFilter({}, kLogicRecordBased);
  filter.groups = {{CompanyContainsAcme(), PrivateIsTrue()}, {PrivateIsTrue()}};
  ASSERT_EQ(filter.Save(3, 12, 0x1f, "Groups", 0), 1);

  const std::string private_text = "000000000000303030000000\x0e[Private]" + std::string(1, kSep) + "\x16is true";
  const std::string part1 = "02" + kCompanyTupleText + kSep + private_text + kSep + "01" + private_text;
  const std::string company = "\x05\x0d\x14\x0d[Company] CONTAINS 'Acme'";
  const std::string is_private = "\x05\x0e\x16\x0e[Private] IS TRUE";
  const std::string part2 = std::string("\x01(") + kSep + company + kSep +
                            "\x04"
                            "AND" +
                            kSep + is_private + kSep + "\x02)" + kSep + "\x03OR" + kSep + "\x01(" + kSep + is_private +
                            kSep + "\x02)";
  EXPECT_EQ(StoredRecord(Path(), filter.key),
            RecordHead(0x404, "Groups", "030c001f02") + Part(part1) + Part(part2) + '\0');

  CZRUserFilterObj loaded;
  ASSERT_EQ(loaded.Load(filter.key, Path()), 1);
  EXPECT_EQ(loaded.logic, kLogicRecordBased);
  // Record-based filters keep their tuples in groups alone; the flat list stays empty.
  EXPECT_TRUE(loaded.tuples.empty());
  EXPECT_EQ(loaded.groups, filter.groups);

  // A group count that is not two digits, or a group shorter than its count, fails the read.
  const std::string head = RecordHead(0x404, "Bad", "0102000302");
  for (const std::string& groups : {std::string("1"), "0x" + private_text, "02" + private_text}) {
    WriteFiltersFile(Path(), {head + Part(groups) + Part("")});
    CZRUserFilterObj bad;
    EXPECT_EQ(bad.Load(0, Path()), 0) << groups;
  }
}

TEST_F(UserFilterStoreTest, DamagedLengthsFailTheRead) {
  const std::string head = RecordHead(0x404, "Bad", "0102000300");
  // In turn: a length beyond the data, a length cut short, a good first part followed by a second
  // that is too long, and a length that is not all digits.
  for (const std::string& area :
       {std::string("9999abc"), std::string("00"), std::string("0003abc0009xy"), std::string("00x1a")}) {
    WriteFiltersFile(Path(), {head + area});
    CZRUserFilterObj filter;
    EXPECT_EQ(filter.Load(0, Path()), 0) << area;
    EXPECT_EQ(platform::RemoveFile(Path()), platform::Error::kOk);
  }
}

}  // namespace
}  // namespace zrbond
