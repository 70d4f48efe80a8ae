#include "runtime/profile/profile_conversion.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "profile_file_fixture.h"

namespace zrbond::test {
namespace {

using testing::ElementsAre;

Bytes RecordOfSection(int16_t type, int16_t sub_type) {
  Bytes record = DefaultRecordBytes();
  PutNumber(record, 553, type);
  PutNumber(record, 555, sub_type);
  return record;
}

class ProfileConversionTest : public ProfileFileFixture {
 protected:
  // The second pair's record is as short as those of the flat profile.
  static Streams OldFileStreams() {
    Streams streams = NewFileStreams();
    streams["Version"] = AsBytes(0x10000000U);
    streams["Config_7/100"] = RecordOfSection(8, 8);
    streams["Config_7/110"] = RecordOfSection(8, 0x2000);
    streams["Config_7/111"] = RecordOfSection(3, 1);
    streams["Config_7/111"].resize(597);
    streams["Config_7/MultiFile_Map/111/MapHeader"] = MapHeaderBytes(2);
    streams["Config_7/MultiFile_Map/111/MapData"] =
        Counted({Counted({OldEntryBytes(1, "Inbox", "1", "", 1)}), Counted({OldEntryBytes(1, "Mail", "2", "", 1)})});
    return streams;
  }

  static Bytes ConvertedMap() {
    return Counted({Counted({EntryBytes(1, "Inbox", "1", "", 1)}), Counted({EntryBytes(1, "Mail", "2", "", 1)})});
  }
};

TEST(SectionFlags, OnlyListedSingleBitsConvert) {
  const struct {
    int16_t old_value;
    int16_t section;
    int16_t sub_section;
  } cases[] = {{1, 0, 0},        {0x40, 6, 6},     {0x80, 7, 9},      {0x200, 9, 11}, {0x400, -1, 12}, {0x1000, -1, 14},
               {0x2000, -1, 16}, {0x4000, -1, 17}, {-0x8000, -1, -1}, {0, -1, -1},    {3, -1, -1},     {-1, -1, -1}};
  for (const auto& test : cases) {
    EXPECT_EQ(ConvertSectionFlag(test.old_value), test.section) << test.old_value;
    EXPECT_EQ(ConvertSubSectionFlag(test.old_value), test.sub_section) << test.old_value;
  }
}

TEST_F(ProfileConversionTest, AnOldFileIsConvertedOnFirstUse) {
  WriteStreams(OldFileStreams());
  ASSERT_EQ(profile_.Load(110), kProfileOk);
  EXPECT_EQ(+profile_.section_type, 3);
  EXPECT_EQ(+profile_.file_version, 0x10000010U);

  Streams expected = OldFileStreams();
  expected["Version"] = AsBytes(0x10000010U);
  expected["Config_7/110"] = RecordOfSection(3, 16);
  expected["Config_7/111"] = RecordOfSection(-1, 0);
  expected["Config_7/MultiFile_Map/110/MapHeader"] = MapHeaderBytes(1);
  expected["Config_7/MultiFile_Map/110/MapData"] = Counted({Counted({}), Counted({})});
  expected["Config_7/MultiFile_Map/111/MapData"] = ConvertedMap();
  EXPECT_EQ(ReadStreams(), expected);
  EXPECT_THAT(folder_.List(), ElementsAre("zrbond.zpf"));
}

// A damaged header may claim thousands of pairs: only those that the file holds are converted.
TEST_F(ProfileConversionTest, ACountBeyondTheStoredPairsAddsNoMaps) {
  Streams streams = OldFileStreams();
  streams["Config_7/Header"] = HeaderBytes("Desk", 7, 40);
  WriteStreams(streams);
  ASSERT_EQ(profile_.Load(110), kProfileOk);

  Streams expected = streams;
  expected["Version"] = AsBytes(0x10000010U);
  expected["Config_7/110"] = RecordOfSection(3, 16);
  expected["Config_7/111"] = RecordOfSection(-1, 0);
  expected["Config_7/MultiFile_Map/110/MapHeader"] = MapHeaderBytes(1);
  expected["Config_7/MultiFile_Map/110/MapData"] = Counted({Counted({}), Counted({})});
  expected["Config_7/MultiFile_Map/111/MapData"] = ConvertedMap();
  EXPECT_EQ(ReadStreams(), expected);
}

TEST_F(ProfileConversionTest, ASaveThatConvertsStoresItsOwnMap) {
  WriteStreams(OldFileStreams());
  SetHeader(profile_);
  profile_.section_count = 1;  // the conversion goes by the stored count
  profile_.ResetFileMap(true);
  ASSERT_TRUE(profile_.AddFileMapEntryAt(5, {"Mine", "9"}));
  ASSERT_EQ(profile_.Save(110), kProfileOk);

  Streams streams = ReadStreams();
  EXPECT_EQ(streams["Config_7/MultiFile_Map/110/MapData"],
            Counted({Counted({EntryBytes(5, "Mine", "9")}), Counted({})}));
  EXPECT_EQ(streams["Config_7/MultiFile_Map/111/MapData"], ConvertedMap());
}

TEST_F(ProfileConversionTest, AFailedConversionLeavesTheFileAsItWas) {
  Streams without_header = OldFileStreams();
  without_header["Converted_last/110"] = DefaultRecordBytes();
  Streams without_map_data = OldFileStreams();
  without_map_data.erase("Config_7/MultiFile_Map/111/MapData");

  for (const Streams& streams : {without_header, without_map_data}) {
    WriteStreams(streams);
    const std::string before = ReadFileText(path_);
    SetHeader(profile_);
    EXPECT_EQ(profile_.Load(110), kProfileStorageFailed);
    EXPECT_TRUE(ReadFileText(path_) == before);
    EXPECT_THAT(folder_.List(), ElementsAre("zrbond.zpf"));
  }
}

class LegacyImportTest : public ProfileFileFixture {
 protected:
  static Bytes PairedRecord(std::string_view partner_name) {
    Bytes record = RecordOfSection(8, 2);
    PutText(record, 0, partner_name);
    return record;
  }

  // Loads a pair beside the first `size` bytes of a flat profile with two pairs.
  void LoadBesideFlatProfile(int16_t main_system_id, size_t size) {
    Bytes flat(35 + 3 * 597, 0x55);
    PutNumber(flat, 31, main_system_id);
    PutBytes(flat, 35 + 597, ByteSpan(PairedRecord("Phone")).first(597));
    PutBytes(flat, 35 + 2 * 597, ByteSpan(PairedRecord("Tablet")).first(597));
    flat.resize(size);
    folder_.Write("zrbond.cfg", AsText(flat));
    SetHeader(profile_);
    ASSERT_EQ(profile_.Load(110), kProfileOk);
  }

  static constexpr size_t kWhole = 35 + 3 * 597;
};

TEST_F(LegacyImportTest, TheFlatProfileIsImportedAsItIsAndDeleted) {
  LoadBesideFlatProfile(7, kWhole);
  Streams expected = NewFileStreams();
  expected["Config_7/110"] = PairedRecord("Phone");
  expected["Config_7/111"] = PairedRecord("Tablet");
  EXPECT_EQ(ReadStreams(), expected);
  EXPECT_THAT(folder_.List(), ElementsAre("zrbond.zpf"));
}

TEST_F(LegacyImportTest, ACutRecordGetsTheDefaultsAndTheFileStays) {
  LoadBesideFlatProfile(7, kWhole - 1);
  Streams expected = NewFileStreams();
  expected["Config_7/110"] = PairedRecord("Phone");
  EXPECT_EQ(ReadStreams(), expected);
  EXPECT_THAT(folder_.List(), ElementsAre("zrbond.cfg", "zrbond.zpf"));
}

TEST_F(LegacyImportTest, AnotherConfigurationOrACutHeaderIsLeftAlone) {
  for (const auto& [main_system_id, size] : {std::pair<int16_t, size_t>{8, kWhole}, {7, 1017}}) {
    IgnoreFailure(platform::RemoveFile(path_), "there is none in the first round");
    LoadBesideFlatProfile(main_system_id, size);
    EXPECT_EQ(ReadStreams(), NewFileStreams());
    EXPECT_THAT(folder_.List(), ElementsAre("zrbond.cfg", "zrbond.zpf"));
  }
}

}  // namespace
}  // namespace zrbond::test
