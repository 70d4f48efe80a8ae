#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "profile_file_fixture.h"
#include "runtime/profile/profile_streams.h"

namespace zrbond::test {
namespace {

using testing::IsEmpty;

using ProfileStoreTest = ProfileFileFixture;

TEST_F(ProfileStoreTest, AMissingFileIsCreatedOnceTheHeaderIsKnown) {
  EXPECT_EQ(profile_.Load(110), kProfileRefused);
  profile_.section_count = 2;
  EXPECT_EQ(profile_.Load(110), kProfileNoConfiguration);
  EXPECT_THAT(folder_.List(), IsEmpty());

  SetHeader(profile_);
  ASSERT_EQ(profile_.Load(110), kProfileOk);
  EXPECT_EQ(ReadStreams(), NewFileStreams());
  EXPECT_EQ(+profile_.file_version, 0x10000010U);
  EXPECT_EQ(+profile_.map_mode, 1U);
}

TEST_F(ProfileStoreTest, CreatingReplacesTheFile) {
  EXPECT_EQ(CZRXProfile().CreateZPFFile(), kProfileNoPath);
  EXPECT_EQ(CZRXProfile(folder_.Path("missing/zrbond.zpf")).CreateZPFFile(), kProfileStorageFailed);

  WriteStreams({{"Config_3/Header", HeaderBytes("Old", 3, 1)}});
  ASSERT_EQ(profile_.CreateZPFFile(), kProfileOk);
  EXPECT_EQ(ReadStreams(), (Streams{{"Version", AsBytes(0x10000010U)}}));
  SetHeader(profile_);
  ASSERT_EQ(profile_.CreateZPFFile(), kProfileOk);
  EXPECT_EQ(ReadStreams(), NewFileStreams());
}

TEST_F(ProfileStoreTest, SavesAPairAtItsOffsetsAndLoadsItAgain) {
  WriteStreams(NewFileStreams());
  ASSERT_EQ(profile_.Load(111), kProfileOk);
  profile_.partner_name.Assign("Phone");
  profile_.partner_file_name.Assign("theirs.txt");
  profile_.main_file_name.Assign("ours.txt");
  profile_.direction = 2;
  profile_.SetSummarySettings({10, 1, 2});
  ASSERT_TRUE(profile_.AddFileMapEntryAt(3, {"Inbox", "12", "1;12", 1, 0x100}));
  ASSERT_TRUE(profile_.AddKeyToFile(3, {"Mail", "5", "5", 1, 3}));
  ASSERT_EQ(profile_.Save(111), kProfileOk);

  Streams expected = NewFileStreams();
  Bytes& record = expected["Config_7/111"];
  PutText(record, 0, "Phone");
  PutText(record, 31, "theirs.txt");
  PutText(record, 291, "ours.txt");
  PutNumber<int16_t>(record, 567, 2);
  PutNumber<uint64_t>(record, 940, 0x100099);
  PutNumber<uint64_t>(record, 948, 0x100099);
  const Bytes map = Counted(
      {Counted({EntryBytes(3, "Inbox", "12", "1;12", 1, 0x100)}), Counted({EntryBytes(3, "Mail", "5", "5", 1, 3)})});
  expected["Config_7/sss111"] = Joined({AsBytes(10U), AsBytes(1U), AsBytes(2U)});
  expected["Config_7/MultiFile_Map/111/MapHeader"] = MapHeaderBytes(4);
  expected["Config_7/MultiFile_Map/111/MapData"] = map;
  EXPECT_EQ(ReadStreams(), expected);

  CZRXProfile loaded(path_);
  ASSERT_EQ(loaded.Load(111), kProfileOk);
  EXPECT_EQ(loaded.main_system_name.view(), "Desk");
  EXPECT_EQ(AsBytes(loaded.ObjectToRecord()), record);
  EXPECT_EQ(+loaded.GetSummarySettings().max_count, 10U);
  EXPECT_EQ(loaded.SerializeFileMap(), map);
  EXPECT_EQ(+loaded.next_file_index, 4U);

  ASSERT_EQ(loaded.Load(110), kProfileOk);
  EXPECT_EQ(loaded.GetCurrentProfileNumber(), 110);
  EXPECT_EQ(AsBytes(loaded.ObjectToRecord()), DefaultRecordBytes());
  EXPECT_EQ(+loaded.GetSummarySettings().max_count, 0U);
  EXPECT_THAT(loaded.GetFileIndexes(), IsEmpty());
}

TEST_F(ProfileStoreTest, OnlyARealChangeOfTheMapSetsItsBit) {
  WriteStreams(NewFileStreams());
  ASSERT_EQ(profile_.Load(110), kProfileOk);
  const auto changes_of_saving = [&] {
    profile_.changes_since_sync = 0;
    EXPECT_EQ(profile_.Save(110), kProfileOk);
    return +profile_.changes_since_sync;
  };
  ASSERT_TRUE(profile_.AddFileMapEntryAt(1, {"a", "1"}));
  EXPECT_EQ(changes_of_saving(), 0U) << "a first map without other entries";
  profile_.RemoveFile(1);
  ASSERT_TRUE(profile_.AddFileMapEntryAt(1, {"b", "1"}));
  EXPECT_EQ(changes_of_saving(), 0x100000U);
  EXPECT_EQ(changes_of_saving(), 0U);
  EXPECT_EQ(NumberAt<uint64_t>(ReadStreams()["Config_7/110"], 940), 0x100000U);
}

TEST_F(ProfileStoreTest, WhatAnInterruptedSaveLeftOfAMapIsIgnoredAndClearedAway) {
  Streams streams = NewFileStreams();
  streams["Config_7/MultiFile_Map/110/MapHeader"] = MapHeaderBytes(2);
  streams["Config_7/MultiFile_Map/110/MapData"] = Counted({Counted({EntryBytes(1, "a", "1")}), Counted({})});
  streams["Config_7/sss110"] = Bytes(12);
  Streams interrupted = streams;
  interrupted["Config_7/MultiFile_Map/New/MapHeader"] = Bytes(20, 0xFF);
  WriteStreams(interrupted);
  ASSERT_EQ(profile_.Load(110), kProfileOk);
  ASSERT_EQ(profile_.Save(110), kProfileOk);
  EXPECT_EQ(ReadStreams(), streams);
}

TEST_F(ProfileStoreTest, OneNumberPastTheLastPairIsAccepted) {
  WriteStreams(NewFileStreams());
  for (const int32_t number : {99, 109, 113}) {
    EXPECT_EQ(profile_.Load(number), kProfileRefused) << number;
    EXPECT_EQ(profile_.Save(number), kProfileRefused) << number;
  }
  EXPECT_EQ(ReadStreams(), NewFileStreams());
  EXPECT_EQ(profile_.Load(100), kProfileOk);

  EXPECT_EQ(profile_.Load(112), kProfileStreamNotFound);
  ASSERT_EQ(profile_.Save(112), kProfileOk);
  ASSERT_EQ(profile_.Load(112), kProfileOk);
  EXPECT_EQ(+profile_.changes_ever, 0xF9980U) << "the defaults that are not zero";
}

TEST_F(ProfileStoreTest, AShortRecordIsFilledUpWithDefaults) {
  Streams streams = NewFileStreams();
  PutNumber<int16_t>(streams["Config_7/110"], 573, 1);
  const Bytes whole = streams["Config_7/110"];
  streams["Config_7/110"].resize(575);
  WriteStreams(streams);
  ASSERT_EQ(profile_.Load(110), kProfileOk);
  EXPECT_EQ(AsBytes(profile_.ObjectToRecord()), whole);
}

TEST_F(ProfileStoreTest, TheHeaderIsFoundByNumberOrAsTheOnlyOne) {
  WriteStreams(NewFileStreams());
  ASSERT_TRUE(profile_.ReadWriteHeader(false));
  EXPECT_EQ(+profile_.main_system_id, 7);
  EXPECT_EQ(+profile_.section_type, -1);
  profile_.main_system_name.Assign("Desk 2");
  ASSERT_TRUE(profile_.ReadWriteHeader(true));
  EXPECT_EQ(ReadStreams()["Config_7/Header"], HeaderBytes("Desk 2", 7, 2));

  profile_.main_system_id = 8;
  EXPECT_FALSE(profile_.ReadWriteHeader(true));
  ASSERT_EQ(profile_.Load(110), kProfileOk) << "adds the configuration";
  EXPECT_EQ(ReadStreams()["Config_8/Header"], HeaderBytes("Desk 2", 8, 2));
  profile_.main_system_id = 0;
  EXPECT_FALSE(profile_.ReadWriteHeader(false));
  profile_.main_system_id = 7;
  EXPECT_TRUE(profile_.ReadWriteHeader(false));
}

TEST_F(ProfileStoreTest, AFileThatCannotBeOpenedIsLeftAlone) {
  WriteStreams(NewFileStreams());
  const std::string whole = ReadFileText(path_);
  SetHeader(profile_);
  for (const std::string& damaged : {std::string(), whole.substr(0, 600), std::string(whole.size(), 'x')}) {
    WriteFileText(path_, damaged);
    EXPECT_EQ(profile_.Load(110), kProfileRefused) << damaged.size();
    EXPECT_EQ(profile_.Save(110), kProfileRefused) << damaged.size();
    EXPECT_FALSE(profile_.ReadWriteHeader(true)) << damaged.size();
    EXPECT_TRUE(ReadFileText(path_) == damaged) << damaged.size();
  }
}

TEST_F(ProfileStoreTest, AFileWithoutAVersionIsRefusedUnchanged) {
  const Streams streams = {{"Config_3/Header", HeaderBytes("Other", 3, 1)}};
  WriteStreams(streams);
  SetHeader(profile_);
  EXPECT_EQ(profile_.Load(110), kProfileStorageFailed);
  EXPECT_EQ(ReadStreams(), streams);
}

TEST_F(ProfileStoreTest, AMissingOrMalformedMapStillLoads) {
  const Bytes blocks = Joined({Counted({EntryBytes(1, "a", "1")}), Counted({})});
  const struct {
    const char* what;
    std::optional<Bytes> map_data;
    size_t files;
  } cases[] = {
      {"no stream", std::nullopt, 0},
      {"empty stream", Bytes(), 0},
      {"total below 4", Joined({AsBytes(3U), blocks}), 0},
      {"total cuts the blocks", Joined({AsBytes(12U), blocks}), 0},
      {"total past the end", Joined({AsBytes(0xFFFFFFFFU), blocks}), 1},
  };
  for (const auto& test : cases) {
    Streams streams = NewFileStreams();
    streams["Config_7/MultiFile_Map/110/MapHeader"] = MapHeaderBytes(2);
    if (test.map_data) streams["Config_7/MultiFile_Map/110/MapData"] = *test.map_data;
    WriteStreams(streams);
    EXPECT_EQ(profile_.Load(110), kProfileOk) << test.what;
    EXPECT_EQ(profile_.GetFileIndexes().size(), test.files) << test.what;
  }
}

TEST_F(ProfileStoreTest, AMapThatDoesNotOpenIsNeitherEmptyNorReplaced) {
  Streams streams = NewFileStreams();
  streams["Config_7/MultiFile_Map/110/MapHeader"] = MapHeaderBytes(2);
  WriteStreams(streams);
  platform::CompoundFile file;
  platform::Storage configuration;
  platform::Storage held;
  ASSERT_EQ(file.Open(path_, platform::StorageAccess::kReadWrite), kOk);
  ASSERT_EQ(file.root().OpenStorage("Config_7", &configuration), kOk);
  ASSERT_EQ(configuration.OpenStorage("MultiFile_Map", &held), kOk);

  bool changed = false;
  EXPECT_EQ(ReadFileMap(configuration, 110, profile_), platform::kStorageAccessDenied);
  EXPECT_EQ(WriteFileMap(configuration, 110, profile_, &changed), platform::kStorageAccessDenied);
  ASSERT_EQ(file.Close(), kOk);
  EXPECT_EQ(ReadStreams(), streams);
}

}  // namespace
}  // namespace zrbond::test
