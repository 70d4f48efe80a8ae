#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "runtime/profile/profile_file_fixture.h"
#include "support/posix/file_size_limit.h"

namespace zrbond::test {
namespace {

using testing::ElementsAre;

using ProfileFullDiskTest = ProfileFileFixture;

constexpr size_t kRoomForAnEmptyFile = 3000;

TEST_F(ProfileFullDiskTest, AFailedWriteIsReportedAndKeepsWhatWasStored) {
  WriteStreams(NewFileStreams());
  ASSERT_EQ(profile_.Load(110), kProfileOk);
  profile_.enabled = 1;
  profile_.main_system_name.Assign("Renamed");
  {
    const ScopedFileSizeLimit limit(kRoomForAnEmptyFile);
    EXPECT_EQ(profile_.Save(110), kProfileStorageFailed);
    EXPECT_FALSE(profile_.ReadWriteHeader(true));
  }
  EXPECT_EQ(ReadStreams(), NewFileStreams());
}

TEST_F(ProfileFullDiskTest, AFailedImportCanBeTriedAgain) {
  Bytes flat = HeaderBytes("Desk", 7, 2);
  flat.resize(35 + 3 * 597);
  folder_.Write("zrbond.cfg", AsText(flat));
  SetHeader(profile_);
  const ScopedFileSizeLimit limit(kRoomForAnEmptyFile);
  EXPECT_EQ(profile_.Load(110), kProfileStorageFailed);
  EXPECT_THAT(folder_.List(), ElementsAre("zrbond.cfg"));
}

}  // namespace
}  // namespace zrbond::test
