/*
 * Checks how a CZRXProfile converts to and from its two stored forms, a 1070-byte record and a
 * 1018-byte header, and what a reset or a copy keeps. Several tests fill the object from patterned
 * bytes, act on it, write it out again and compare all the bytes, so a field at a wrong offset
 * shows up. The offsets in the tests are positions in those stored forms. The fixture fixes the
 * clock and the time zone, because loading a record can compute its date range from today.
 */
#include "runtime/profile/profile.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "profile_bytes.h"
#include "support/environment.h"

namespace zrbond::test {
namespace {

// value() takes it for granted that the bytes fill a whole Record, so a caller must pass the full
// stored size.
template <PlainData Record>
Record RecordOf(const Bytes& bytes) {
  return ByteReader(bytes).Read<Record>().value();
}

// No two neighbouring bytes are alike, and each of the texts, given as offset and size, fills its field.
Bytes Patterned(size_t size, std::initializer_list<std::pair<size_t, size_t>> texts) {
  Bytes bytes(size);
  // The values run from 1 to 113, so a byte that comes back as 0 or 0xFF was reset or never
  // carried over.
  for (size_t offset = 0; offset < size; ++offset) bytes[offset] = static_cast<uint8_t>(1 + offset % 113);
  // Ends each text in the last byte of its field: offset 31 with size 260 puts the zero at 290.
  for (const auto& [offset, text_size] : texts) bytes[offset + text_size - 1] = 0;
  return bytes;
}

Bytes PatternedRecord() {
  Bytes bytes = Patterned(1070, {{0, 31}, {31, 260}, {291, 260}, {901, 31}});
  // Another range type could make the load replace the stored start and end by days counted from
  // today, and the bytes would not come back unchanged.
  PutNumber<uint16_t>(bytes, 595, kDateRangeCustom);
  bytes[1069] = 0;
  return bytes;
}

Bytes PatternedHeader() {
  return Patterned(1018, {{0, 31}, {35, 64}, {99, 32}, {135, 32}, {167, 64}, {231, 260}, {491, 260}, {753, 260}});
}

class ProfileTest : public testing::Test {
 protected:
  // The two loads come first and the single members after them. ASSERT_TRUE needs a function that
  // returns void, and a failure leaves only this helper, not the test that called it.
  void FillEverything() {
    profile_.path.Assign("somewhere");
    profile_.HeaderToObject(RecordOf<ProfileHeaderRecord>(PatternedHeader()));
    profile_.RecordToObject(RecordOf<ProfileRecord>(PatternedRecord()));
    profile_.SetSummarySettings({10, 1, 2});
    profile_.file_version = 9;
    profile_.current_number = 111;
    profile_.SelectFileMap(kFileMapTwoLists);
    ASSERT_TRUE(profile_.AddFileMapEntryAt(4, {"Inbox", "1"}));
    ASSERT_TRUE(profile_.AddKeyToFile(4, {"Mail", "2", "e", 1, 77}));
  }

  ScopedClock clock_{kProfileTestTime};
  ScopedTimeZone time_zone_{0};
  CZRXProfile profile_;
};

TEST_F(ProfileTest, ANewObjectGivesTheDefaultRecords) {
  EXPECT_EQ(AsBytes(CZRXProfile::MakeDefaultRecord()), DefaultRecordBytes());
  EXPECT_EQ(AsBytes(profile_.ObjectToRecord()), DefaultRecordBytes());
  EXPECT_EQ(AsBytes(profile_.MakeHeaderRecord()), HeaderBytes("", -1, 0));
  EXPECT_EQ(profile_.GetCurrentProfileNumber(), -1);
  // The unary plus hands EXPECT_EQ a promoted copy of the number instead of a reference to the
  // member.
  EXPECT_EQ(+profile_.map_mode, 0U);
}

TEST_F(ProfileTest, EveryStoredByteSurvivesTheObject) {
  FillEverything();
  EXPECT_EQ(AsBytes(profile_.ObjectToRecord()), PatternedRecord());
  EXPECT_EQ(AsBytes(profile_.MakeHeaderRecord()), PatternedHeader());
}

TEST_F(ProfileTest, TextsEndWithTheirFields) {
  // The text has 31 bytes, and a field of 31 holds 30 and the closing zero. Cutting at 30 would
  // leave half of the two-byte last character, so 29 remain.
  profile_.partner_name.Assign(std::string(29, 'a') + "\xC3\xA9");
  EXPECT_EQ(FixedText(profile_.ObjectToRecord().partner_name), std::string(29, 'a'));

  // No field has a closing zero here, so reading must stop at the field's size: 31 or 260
  // characters, with nothing from the field behind it.
  profile_.RecordToObject(RecordOf<ProfileRecord>(Bytes(1070, 'r')));
  profile_.HeaderToObject(RecordOf<ProfileHeaderRecord>(Bytes(1018, 'h')));
  EXPECT_EQ(profile_.partner_name.view(), std::string(31, 'r'));
  EXPECT_EQ(profile_.main_file_name.view(), std::string(260, 'r'));
  EXPECT_EQ(profile_.main_system_name.view(), std::string(31, 'h'));
}

TEST_F(ProfileTest, APartialResetKeepsWhatDescribesTheMainSection) {
  FillEverything();
  profile_.Reset(false);

  Bytes expected = DefaultRecordBytes();
  const Bytes before = PatternedRecord();
  // Only these four ranges of the record outlive the partial reset; all its other bytes must equal
  // the defaults.
  for (const auto& [offset, size] : {std::pair{291, 260}, {551, 6}, {565, 2}, {901, 31}}) {
    PutBytes(expected, offset, ByteSpan(before).subspan(offset, size));
  }
  EXPECT_EQ(AsBytes(profile_.ObjectToRecord()), expected);
  EXPECT_EQ(AsBytes(profile_.MakeHeaderRecord()), PatternedHeader());
  EXPECT_EQ(profile_.path.view(), "somewhere");
  EXPECT_EQ(AsBytes(profile_.GetSummarySettings()), Bytes(12));
  EXPECT_EQ(profile_.FindFileIndexByName("1"), 4);
  EXPECT_EQ(profile_.FindOtherFileIndexByName("2"), std::nullopt);
}

TEST_F(ProfileTest, AFullResetKeepsOnlyTheFileVersion) {
  FillEverything();
  profile_.Reset(true);
  EXPECT_EQ(AsBytes(profile_.ObjectToRecord()), DefaultRecordBytes());
  EXPECT_EQ(AsBytes(profile_.MakeHeaderRecord()), HeaderBytes("", -1, 0));
  EXPECT_TRUE(profile_.path.empty());
  EXPECT_TRUE(profile_.GetFileIndexes().empty());
  EXPECT_EQ(+profile_.next_file_index, 1U);
  EXPECT_EQ(+profile_.file_version, 9U);
}

TEST_F(ProfileTest, ACopyOutlivesItsSourceAndDropsTheSummarySettings) {
  FillEverything();
  const Bytes map = profile_.SerializeFileMap();
  CZRXProfile copy;
  // The copy gets settings and a map entry of its own first, to show that CopyFrom replaces them
  // rather than adding to them.
  copy.SetSummarySettings({3, 3, 3});
  ASSERT_TRUE(copy.AddFileMapEntryAt(2, {"replaced"}));
  copy.CopyFrom(profile_);
  // Emptying the source before the checks would expose anything that the two objects still share.
  profile_.Reset(true);

  Bytes header = PatternedHeader();
  PutNumber<uint32_t>(header, 131, 0);
  EXPECT_EQ(AsBytes(copy.MakeHeaderRecord()), header);
  EXPECT_EQ(AsBytes(copy.ObjectToRecord()), PatternedRecord());
  EXPECT_EQ(AsBytes(copy.GetSummarySettings()), Bytes(12));
  EXPECT_EQ(copy.SerializeFileMap(), map);
  // The highest entry stands at 4, so the next free index is 5.
  EXPECT_EQ(+copy.next_file_index, 5U);
  EXPECT_EQ(copy.path.view(), "somewhere");
  EXPECT_EQ(copy.GetCurrentProfileNumber(), 111);
  EXPECT_EQ(+copy.file_version, 0U);
}

TEST_F(ProfileTest, ALoadedRangeMovesWithToday) {
  constexpr uint32_t kToday = kProfileTestToday;
  const struct {
    uint16_t type;
    uint32_t start;
    uint32_t end;
  } cases[] = {
      {0, kDayOf1980, kLastDayOf3099}, {1, 100, 200},
      {2, kToday, kToday + 6},         {3, kToday, kToday + 13},
      {4, kToday, kToday + 29},        {5, kToday - 10, kToday + 20},
      {6, kToday, kLastDayOf3099},     {7, kDayOf1980, kLastDayOf3099},
  };
  // All cases carry the same stored days, 100 to 200, and day counts, 10 and 20. Type 1 alone
  // keeps the stored days, and type 5 alone uses the counts. Type 2 ends at today + 6 because
  // today is the first of its seven days.
  Bytes bytes = DefaultRecordBytes();
  PutNumber<uint32_t>(bytes, 583, 100);
  PutNumber<uint32_t>(bytes, 587, 200);
  PutNumber<int16_t>(bytes, 591, 10);
  PutNumber<int16_t>(bytes, 593, 20);
  for (const auto& test : cases) {
    PutNumber(bytes, 595, test.type);
    profile_.RecordToObject(RecordOf<ProfileRecord>(bytes));
    EXPECT_EQ(+profile_.range_start, test.start) << test.type;
    EXPECT_EQ(+profile_.range_end, test.end) << test.type;
  }
}

// Several offsets may share a bit, as 591, 593 and 595 do, and 0 marks a difference that is not
// reported. Offset 5 lies in the same text field as offset 0 but gives no bit.
TEST_F(ProfileTest, EachSettingHasItsChangeBit) {
  const std::pair<size_t, uint64_t> bit_at_offset[] = {
      {291, 0x1},     {565, 0x2},     {561, 0x4},     {0, 0x8},       {31, 0x10},     {563, 0x20},    {573, 0x40},
      {567, 0x80},    {557, 0x100},   {569, 0x200},   {571, 0x400},   {575, 0x800},   {577, 0x1000},  {579, 0x2000},
      {581, 0x4000},  {938, 0x8000},  {932, 0x10000}, {937, 0x20000}, {591, 0x40000}, {593, 0x40000}, {595, 0x40000},
      {613, 0x80000}, {900, 0x80000}, {5, 0},         {551, 0},       {553, 0},       {559, 0},       {583, 0},
      {587, 0},       {597, 0},       {901, 0},       {940, 0},       {1066, 0},
  };
  for (const auto& [offset, bit] : bit_at_offset) {
    Bytes changed = DefaultRecordBytes();
    // Flipping a bit makes the byte differ whatever its default is.
    changed[offset] ^= 0x40;
    EXPECT_EQ(CZRXProfile::ComputeChangeMask(RecordOf<ProfileRecord>(changed), CZRXProfile::MakeDefaultRecord()), bit)
        << offset;
  }
}

TEST_F(ProfileTest, SyncTypesAndDirectionsAreStoredAsCodes) {
  for (const auto& [type, code] : {std::pair{0, 2}, {1, 3}, {2, 1}, {3, 6}, {4, 7}, {5, 11}}) {
    profile_.SetSyncType(type);
    EXPECT_EQ(+profile_.sync_type_code, code);
    EXPECT_EQ(profile_.GetSyncType(), type);
  }
  // The code left by the loop is 11, so the 2 shows that an unknown type is stored like type 0.
  profile_.SetSyncType(6);
  EXPECT_EQ(+profile_.sync_type_code, 2);
  profile_.sync_type_code = 4;
  EXPECT_EQ(profile_.GetSyncType(), 0);

  // Directions 6 and 7 are stored as 0 and 1 with the extended mark set. Taking 7 before 1 proves
  // that a plain direction clears the mark again.
  for (const auto& [direction, stored] : {std::pair{7, 1}, {1, 1}, {6, 0}, {0, 0}, {-1, -1}}) {
    profile_.SetDirection(direction);
    EXPECT_EQ(+profile_.direction, stored);
    EXPECT_EQ(+profile_.extended_direction, direction >= 6 ? 1 : 0);
    EXPECT_EQ(profile_.GetDirection(), direction);
  }
}

TEST_F(ProfileTest, ARowThatDoesNotExistGivesTheTimeOfRowZero) {
  profile_.filter_rows[0].saved_at.year = 2000;
  profile_.filter_rows[15].saved_at.year = 2015;
  EXPECT_EQ(+profile_.GetSlotData(15).year, 2015);
  EXPECT_EQ(+profile_.GetSlotData(16).year, 2000);
  EXPECT_EQ(+profile_.GetSlotData(-1).year, 2000);
}

TEST_F(ProfileTest, SlotsAndByteTablesResetOnTheirOwn) {
  FillEverything();  // no slot or table byte has its reset value
  ASSERT_NE(profile_.filter_rows[3].key, 0xFFFF);
  profile_.ResetSlots();
  for (const FilterSelectionRow& row : profile_.filter_rows) {
    EXPECT_EQ(row.key, 0xFFFF);
    EXPECT_EQ(AsBytes(row.saved_at), Bytes(sizeof(row.saved_at)));
  }
  // The second table follows the first, so its first byte would show a reset that runs too far.
  const uint8_t kept = profile_.peer_bytes_494[0];
  profile_.ResetByteTableA();
  EXPECT_EQ(Bytes(profile_.peer_bytes_462.begin(), profile_.peer_bytes_462.end()), Bytes(32, 0xFF));
  EXPECT_EQ(profile_.peer_bytes_494[0], kept);
  profile_.ResetByteTableB();
  EXPECT_EQ(Bytes(profile_.peer_bytes_494.begin(), profile_.peer_bytes_494.end()), Bytes(32, 0xFF));
}

}  // namespace
}  // namespace zrbond::test
