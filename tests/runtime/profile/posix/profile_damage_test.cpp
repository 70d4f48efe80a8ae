// Damage that keeps one storage from opening while the file itself opens: on Linux, two elements of one name.
#include <gtest/gtest.h>

#include <string>

#include "runtime/profile/profile_file_fixture.h"

namespace zrbond::test {
namespace {

using ProfileDamageTest = ProfileFileFixture;

TEST_F(ProfileDamageTest, AStorageThatDoesNotOpenFailsTheLoadAndIsNotMadeAnew) {
  for (const std::string storage : {"Config_7/", "Config_7/MultiFile_Map/", "Config_7/MultiFile_Map/110/"}) {
    Streams streams = NewFileStreams();
    streams[storage + "Twin1"] = streams[storage + "Twin2"] = AsBytes(1U);
    WriteStreams(streams);
    std::string damaged = ReadFileText(path_);
    const std::string second_name(
        "T\0w\0i\0n\0"
        "2",
        9);
    damaged.at(damaged.find(second_name) + second_name.size() - 1) = '1';
    WriteFileText(path_, damaged);

    SetHeader(profile_);
    EXPECT_EQ(profile_.Load(110), kProfileStorageFailed) << storage;
    EXPECT_EQ(profile_.Save(110), kProfileStorageFailed) << storage;
    EXPECT_TRUE(ReadFileText(path_) == damaged) << storage;
  }
}

}  // namespace
}  // namespace zrbond::test
