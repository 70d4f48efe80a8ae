/*
 * Builds small history files with HistoryWriter, reads them back through CHistoryFile and checks
 * which text lands in which field of a record. The fixture's tests store a file in a temporary
 * folder, open it with the shared reader_ and read a row into a record laid out by fields_. The
 * side given to ReadRecord decides which descriptors apply, and the reader keeps a choice made at
 * its first read until it is closed, so the order of Open, ReadRecord and Close is part of what is
 * checked. SplitValues, which picks one line out of a text, is checked by a table of cases.
 */
#include "results/history/history_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "history_writer/history_writer.h"
#include "support/record_helpers.h"
#include "support/temp_folder.h"
#include "zrbond/connector_fields.h"

namespace zrbond::test {
namespace {

using standin::HistoryField;
using standin::HistoryWriter;

constexpr int32_t kRecord = kFirstHistoryRecord;
const std::string kMark(1, kOwnSideMark);

// A value map that knows one key.
class OneKeyMap final : public IFieldValueMatch {
 public:
  [[nodiscard]] Result MatchValue(const char*, const char*, const char**) override { return E_FAIL; }
  [[nodiscard]] Result IsValueMapped(const char*, const char*, const char**) override { return E_FAIL; }
  // Any pair but "Status" and "7" gives SE_E_NOT_FOUND, on which the reader keeps the raw key: the
  // row with "8" ends up as the text "8".
  [[nodiscard]] Result GetMappedValue(const char* field, const char* key, const char** text) override {
    if (std::string(field) != "Status" || std::string(key) != "7") return SE_E_NOT_FOUND;
    *text = "Done";
    return kOk;
  }
  int32_t HasField(const char*) override { return 0; }
  [[nodiscard]] Result GetValueNumber(const char*, const char*, uint32_t*) override { return E_FAIL; }
  [[nodiscard]] Result GetNextMappedValue(const char*, const char*, uint32_t, const char**) override { return E_FAIL; }
};

class HistoryFileTest : public testing::Test {
 protected:
  // Returns the path even when writing failed, since an ASSERT cannot be used in a function with a
  // result; the ASSERT on Open in the caller then stops the test.
  std::string Write(const HistoryWriter& writer, std::string_view name = "h.zhf") const {
    const std::string path = folder_.Path(name);
    EXPECT_EQ(writer.Write(path), platform::Error::kOk);
    return path;
  }

  // A fresh record for a read keeps texts of an earlier read from satisfying a later check.
  RefPtr<CRecordImpl> NewRecord() const {
    auto record = MakeRef<CRecordImpl>();
    const auto definitions = DefinitionsOf(fields_);
    EXPECT_EQ(record->AddFields(definitions.data(), static_cast<int32_t>(definitions.size())), kOk);
    return record;
  }

  // std::nullopt stands both for a field that is missing and for one without a text. A value that
  // was stored empty comes back as u"" instead, so the two outcomes must not be swapped in a
  // check.
  std::optional<std::u16string> TextOf(CRecordImpl& record, std::string_view label, int32_t item = 1) const {
    CRecordFieldImpl* field = record.FieldByLabel(FieldKey(label), item);
    return field ? field->text() : std::nullopt;
  }

  // The first text is the label that TextOf looks up, and the number after the second is the item.
  // "Lines" has two further items and gets split over them; "Pair" has one and does not, so adding
  // an item to "Pair" would change what the first test expects.
  std::vector<SampleField> fields_ = {
      {"Name", "Name"},
      {"Notes", "Notes"},
      {"Lines", "Lines", 1, 'A', 0, kFieldFlagGroupHead},
      {"Lines", "Lines 2", 2},
      {"Lines", "Lines 3", 3},
      {"Pair", "Pair", 1, 'A', 0, kFieldFlagGroupHead},
      {"Pair", "Pair 2", 2},
      {"Status", "Status"},
      {"_UniqueID", "_UniqueID"},
      {"_FolderGroup", "_FolderGroup"},
      {"Repeat", "_repBasic", 1, 'R'},
  };
  TempFolder folder_;
  // Declared after folder_ and therefore destroyed before it, so the reader is gone by the time
  // the folder goes.
  CHistoryFile reader_;
};

TEST_F(HistoryFileTest, WritesTheValuesOfEachKindIntoTheirFields) {
  HistoryWriter writer({{"Name"},
                        {"Notes", 'A', kHistoryAttribMultiLine},
                        {"Lines", 'A', kFieldFlagGroupHead},
                        {"Pair", 'A', kFieldFlagGroupHead},
                        {"Status", 'A', kFieldFlagFixedList},
                        {"_UniqueID"},
                        {"_FolderGroup"}});
  // An octal escape ends after three digits, so "\037b" is the byte 0x1F and then "b"; a hex
  // escape would swallow the "b". That byte separates lines within a value: it is read as a space
  // in "Name" and as CR LF in the multi-line and group head fields.
  writer.Add(kRecord, {"a\037b", "c\037d", "x\037y", "p\037q", "7", "u1", "g"});
  writer.Add(kRecord + 1, {"plain", "", "one line", "", "8", "", ""});
  OneKeyMap map;
  reader_.SetValueMapManager(&map);
  ASSERT_EQ(reader_.Open(Write(writer)), kOk);

  const auto record = NewRecord();
  ASSERT_EQ(reader_.ReadRecord(kRecord, *record, kHistoryLayoutSide), kOk);
  EXPECT_EQ(TextOf(*record, "Name"), u"a b");
  EXPECT_EQ(TextOf(*record, "Notes"), u"c\r\nd");
  // The head keeps the whole text while items 2 and 3 take its first and second line, the same
  // numbering as in SplitValues.
  EXPECT_EQ(TextOf(*record, "Lines"), u"x\r\ny");
  EXPECT_EQ(TextOf(*record, "Lines", 2), u"x");
  EXPECT_EQ(TextOf(*record, "Lines", 3), u"y");
  EXPECT_EQ(TextOf(*record, "Pair", 2), std::nullopt);  // only one further item: not split
  EXPECT_EQ(TextOf(*record, "Status"), u"Done");
  EXPECT_EQ(TextOf(*record, "_UniqueID"), std::nullopt);  // the layout's own identifiers are not handed out
  EXPECT_EQ(TextOf(*record, "_FolderGroup"), u"g");
  // Filling a field from the history does not count as a change to it.
  EXPECT_EQ(record->FieldByLabel(FieldKey("Name"), 1)->state(), kFieldStateUnchanged);

  const auto second = NewRecord();
  ASSERT_EQ(reader_.ReadRecord(kRecord + 1, *second, kHistoryPartnerSide), kOk);
  // With a single line, item 2 takes it and item 3 gets an empty text, not a missing one.
  EXPECT_EQ(TextOf(*second, "Lines", 2), u"one line");
  EXPECT_EQ(TextOf(*second, "Lines", 3), u"");
  EXPECT_EQ(TextOf(*second, "Status"), u"8");  // a key that the map does not know
  EXPECT_EQ(TextOf(*second, "_UniqueID"), u"");
}

TEST_F(HistoryFileTest, TakesTheTimeAndTheValuesOfItsSide) {
  // The mark works in opposite ways here. The layout side takes the plain "_recTLM" but the marked
  // "Name"; the partner side takes the marked "_recTLM" and gets no "Name". The unmarked "Notes"
  // goes to both.
  HistoryWriter writer({{"_recTLM"}, {kMark + "_recTLM"}, {kMark + "Name"}, {"Notes"}});
  writer.Add(kRecord, {"20261229\0370700", "20251231", "mine", "shared"});
  ASSERT_EQ(reader_.Open(Write(writer)), kOk);

  const auto layout = NewRecord();
  ASSERT_EQ(reader_.ReadRecord(kRecord, *layout, kHistoryLayoutSide), kOk);
  EXPECT_EQ(TextOf(*layout, "_recTLM"), u"20261229 0700");
  // fields_ does not list "_recTLM", yet the record has the field after the read, with a map code
  // of its own.
  EXPECT_EQ(layout->FieldByLabel(FieldKey("_recTLM"), 1)->description().record().MapCode, 17007);
  EXPECT_EQ(TextOf(*layout, "Name"), u"mine");
  EXPECT_EQ(TextOf(*layout, "Notes"), u"shared");

  const auto partner = NewRecord();
  ASSERT_EQ(reader_.ReadRecord(kRecord, *partner, kHistoryPartnerSide), kOk);
  EXPECT_EQ(TextOf(*partner, "_recTLM"), u"20251231");
  EXPECT_EQ(TextOf(*partner, "Name"), std::nullopt);
  EXPECT_EQ(TextOf(*partner, "Notes"), u"shared");
}

TEST_F(HistoryFileTest, JoinsTheTwoPartsOfARecurrence) {
  HistoryWriter writer({{"Name"}, {"_repBasic", 'R'}, {"_repExcl", 'R'}});
  const std::string pattern(144, '\x05');
  const std::string exceptions(16, '\x09');
  writer.Add(kRecord, {"n", pattern, exceptions});
  ASSERT_EQ(reader_.Open(Write(writer)), kOk);
  const auto record = NewRecord();
  ASSERT_EQ(reader_.ReadRecord(kRecord, *record, kHistoryLayoutSide), kOk);
  ASSERT_NE(record->repeat_field(), nullptr);
  const ByteSpan binary = record->repeat_field()->binary();
  // Both parts follow a length of four bytes, low byte first: 4 + 144 + 4 + 16 = 168. The pattern
  // starts at 4, the second length at 148 and the exceptions fill 152 to 167.
  ASSERT_EQ(binary.size(), 168);
  EXPECT_EQ(binary[0], 144);
  EXPECT_EQ(binary[4], 5);
  EXPECT_EQ(binary[148], 16);
  EXPECT_EQ(binary[167], 9);
}

TEST_F(HistoryFileTest, TheFirstReadDecidesWhetherTheSecondTableCounts) {
  // The last number is the index of the descriptor to replace. The main table has indexes 0 and 1,
  // so 1 replaces "Notes", while -2 and 2 fall outside it.
  const std::vector<HistoryField> replacements = {
      {"Status", 'A', 0, 0, 1}, {"Lines", 'A', 0, 0, -2}, {"Pair", 'A', 0, 0, 2}};
  HistoryWriter writer({{"Name"}, {"Notes"}}, replacements);
  writer.Add(kRecord, {"first", "second"});
  const std::string path = Write(writer);

  ASSERT_EQ(reader_.Open(path), kOk);
  auto record = NewRecord();
  ASSERT_EQ(reader_.ReadRecord(kRecord, *record, kHistoryLayoutSide), kOk);
  EXPECT_EQ(TextOf(*record, "Name"), u"first");
  EXPECT_EQ(TextOf(*record, "Status"), u"second");  // value 1 now goes to the replacing descriptor
  EXPECT_EQ(TextOf(*record, "Notes"), std::nullopt);
  EXPECT_EQ(TextOf(*record, "Lines"), std::nullopt);
  record = NewRecord();
  ASSERT_EQ(reader_.ReadRecord(kRecord, *record, kHistoryPartnerSide), kOk);
  EXPECT_EQ(TextOf(*record, "Status"), u"second");  // the same open file keeps its table

  // Closing drops the choice of table, so the partner side's read after the reopening sees "Notes"
  // again. A second Close fails because nothing is open.
  ASSERT_EQ(reader_.Close(), kOk);
  EXPECT_EQ(reader_.Close(), E_FAIL);
  ASSERT_EQ(reader_.Open(path), kOk);
  record = NewRecord();
  ASSERT_EQ(reader_.ReadRecord(kRecord, *record, kHistoryPartnerSide), kOk);
  EXPECT_EQ(TextOf(*record, "Name"), u"first");
  EXPECT_EQ(TextOf(*record, "Notes"), u"second");
}

TEST_F(HistoryFileTest, SkipsWhatLiesOutsideARecord) {
  HistoryWriter writer({{"Name"}, {"Notes"}, {"_repBasic", 'R'}});
  writer.Add(kRecord, {"n", "v", "last"});
  // Value 1 claims more bytes than the record has.
  standin::DataFileWriter& file = writer.file();
  ByteWriter damaged;
  damaged.WriteZeros(kHistoryRecordPrefixSize);
  damaged.Write(HistoryValueEntry{32, 1});
  // An entry is an offset and a length. "v" is the one byte at 33, but the entry claims 1000. Only
  // this value is dropped: "Name", from the entry before it, still reads "n".
  damaged.Write(HistoryValueEntry{33, 1000});
  damaged.Write(HistoryValueEntry{33, 1});
  damaged.WriteText("nvx");
  // Has to precede Write, which stores the row together with the writer's own descriptors.
  file.Add(kRecord + 1, damaged.bytes());
  ASSERT_EQ(reader_.Open(Write(writer)), kOk);

  for (const int32_t number : {kRecord, kRecord + 1}) {
    const auto record = NewRecord();
    ASSERT_EQ(reader_.ReadRecord(number, *record, kHistoryLayoutSide), kOk);
    EXPECT_EQ(TextOf(*record, "Name"), u"n");
    EXPECT_EQ(record->repeat_field(), nullptr);  // "_repBasic" has no descriptor after it
  }
  const auto record = NewRecord();
  EXPECT_EQ(TextOf(*record, "Notes"), std::nullopt);
}

TEST_F(HistoryFileTest, ReportsMissingFilesRecordsAndDamagedTables) {
  EXPECT_EQ(reader_.Open(""), E_FAIL);
  EXPECT_EQ(reader_.Open(folder_.Path("none.zhf")), SE_E_FILE_ACCESS);
  HistoryWriter writer({{"Name"}});
  writer.Add(kRecord, {"n"});
  ASSERT_EQ(writer.Write(folder_.Path("none.zhf")), platform::Error::kOk);
  ASSERT_EQ(reader_.Open(folder_.Path("none.zhf")), kOk);  // a second try opens it

  auto record = NewRecord();
  EXPECT_EQ(reader_.ReadRecord(kRecord + 5, *record, kHistoryLayoutSide), SE_E_NOT_FOUND);
  // A number above 65535 is reported like one that is absent, and the record stays without text
  // after both failures.
  EXPECT_EQ(reader_.ReadRecord(70000, *record, kHistoryLayoutSide), SE_E_NOT_FOUND);
  EXPECT_EQ(TextOf(*record, "Name"), std::nullopt);

  // A table that claims more descriptors than it holds.
  standin::DataFileWriter file;
  ByteWriter table;
  // Open does not check the table: it succeeds, and the first ReadRecord fails with E_FAIL
  // although the row exists. This Open also follows another one without a Close in between.
  table.Write(HistoryTableHeader{.count = 3});
  table.Write(HistoryFieldDescriptor{});
  file.Add(kDescriptorTableRecord, table.bytes());
  file.Add(kRecord, Bytes(16));
  ASSERT_EQ(file.Write(folder_.Path("bad.zhf")), platform::Error::kOk);
  ASSERT_EQ(reader_.Open(folder_.Path("bad.zhf")), kOk);
  EXPECT_EQ(reader_.ReadRecord(kRecord, *record, kHistoryLayoutSide), E_FAIL);
}

TEST(SplitValuesTest, GivesTheLineOfAnItem) {
  struct Case {
    std::string_view text;
    int32_t item;
    std::string_view line;
  };
  constexpr Case kCases[] = {
      {"", 2, ""},           {"one", 1, "one"},  {"one", 2, "one"},  {"one", 3, ""},
      {"a\r\nb", 1, "a"},    {"a\r\nb", 2, "a"}, {"a\r\nb", 3, "b"}, {"a\r\nb", 5, "b"},  // past the end: the last line
      {"a\nb\rc", 4, "c"},  // lone line breaks are one byte each
      {"a\r\n b", 3, "b"},  // one leading space is dropped
      {"a\r\n  b", 3, " b"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(SplitValues(c.text, c.item), c.line) << c.text << " " << c.item;
  }
}

}  // namespace
}  // namespace zrbond::test
