#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "profile_bytes.h"
#include "runtime/profile/profile.h"

namespace zrbond::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// A list as a peer sees it: "index:name" for each node, from the head on.
std::string Walk(const FileMapNode* node) {
  std::string text;
  for (; node; node = node->next) {
    if (!text.empty()) text += ' ';
    text += std::to_string(node->file_index) + ":" + node->name.c_str();
  }
  return text;
}

FileMapEntry Named(const std::string& name, uint32_t flags = 0) { return {"key " + name, name, "", flags}; }

class FileMapTest : public testing::Test {
 protected:
  FileMapTest() {
    profile_.ResetFileMap(true);
    profile_.file_version = kProfileFileVersion;
  }

  // Files 1 and 2, with the other entries x and y, and z.
  void AddTwoFiles() {
    ASSERT_TRUE(profile_.AddFileMapEntryAt(1, Named("a")));
    ASSERT_TRUE(profile_.AddFileMapEntryAt(2, Named("b", kFileMapPrimary)));
    ASSERT_TRUE(profile_.AddKeyToFile(2, Named("z")));
    ASSERT_TRUE(profile_.AddKeyToFile(1, Named("x")));
    ASSERT_TRUE(profile_.AddKeyToFile(1, Named("y", 4)));
  }

  CZRXProfile profile_;
};

TEST_F(FileMapTest, EntriesStaySortedByIndexThenByArrival) {
  int32_t index = 0;
  ASSERT_TRUE(profile_.AddFileMapEntry(&index, Named("a")));
  EXPECT_EQ(index, 1);
  ASSERT_TRUE(profile_.AddFileMapEntryAt(7, Named("b")));
  ASSERT_TRUE(profile_.AddFileMapEntryAt(1, Named("c")));
  ASSERT_TRUE(profile_.AddFileMapEntryAt(0, Named("d")));
  ASSERT_TRUE(profile_.AddFileMapEntry(&index, Named("e")));
  EXPECT_EQ(index, 8);

  EXPECT_EQ(Walk(profile_.first_list), "0:d 1:a 1:c 7:b 8:e");
  EXPECT_THAT(profile_.GetFileIndexes(), ElementsAre(0, 1, 7, 8));
  EXPECT_THAT(profile_.GetFileEntries(1), ElementsAre(Named("a"), Named("c")));
  EXPECT_EQ(profile_.GetFileEntry(1), Named("a"));
  EXPECT_EQ(profile_.GetFileEntry(2), std::nullopt);
}

TEST_F(FileMapTest, RefusedAdditionsChangeNothing) {
  AddTwoFiles();
  const Bytes before = profile_.SerializeFileMap();
  int32_t index = -5;
  EXPECT_FALSE(profile_.AddFileMapEntry(&index, Named("a")));
  EXPECT_FALSE(profile_.AddFileMapEntryAt(9, Named("b")));
  EXPECT_FALSE(profile_.AddFileMapEntryAt(-1, Named("new")));
  EXPECT_FALSE(profile_.AddKeyToFile(9, Named("new")));
  EXPECT_FALSE(profile_.AddKeyToFile(2, Named("x")));
  EXPECT_FALSE(profile_.AddKeyToFile(2, Named(std::string("x\0y", 3))));
  EXPECT_EQ(index, -5);
  EXPECT_EQ(+profile_.next_file_index, 3U);
  EXPECT_EQ(profile_.SerializeFileMap(), before);
}

TEST_F(FileMapTest, LookUpsKeepToTheirList) {
  EXPECT_EQ(profile_.GetPrimaryFileIndex(), 0);
  AddTwoFiles();
  EXPECT_EQ(profile_.GetPrimaryFileIndex(), 2);
  EXPECT_EQ(profile_.FindFileIndexByName("b"), 2);
  EXPECT_EQ(profile_.FindFileIndexByName("B"), std::nullopt);
  EXPECT_EQ(profile_.FindFileIndexByName("z"), std::nullopt);
  EXPECT_EQ(profile_.FindOtherFileIndexByName("z"), 2);
  EXPECT_EQ(profile_.FindFileIndexByKey("key a"), 1);
  EXPECT_THAT(profile_.GetOtherFileEntries(1), ElementsAre(Named("x"), Named("y", 4)));
  EXPECT_EQ(profile_.GetOtherFileEntry(1), Named("y", 4));
  EXPECT_EQ(profile_.GetOtherFileEntry(2), std::nullopt);
}

TEST_F(FileMapTest, TheSectionEntryIsFoundByKeyOnlyWhileItIsLast) {
  profile_.profile_name.Assign("Notes");
  profile_.SelectFileMap(kFileMapTwoLists);
  EXPECT_EQ(profile_.SerializeFileMap(),
            Counted({Counted({EntryBytes(0, "Notes", "__SECTION__", "0", 1)}), Counted({})}));
  EXPECT_EQ(profile_.FindFileIndexByKey("Notes"), 0);

  ASSERT_TRUE(profile_.AddFileMapEntryAt(1, {"Mail", "__section__"}));
  ASSERT_TRUE(profile_.AddFileMapEntryAt(2, Named("a")));
  EXPECT_EQ(profile_.FindFileIndexByKey("Notes"), std::nullopt);
  EXPECT_EQ(profile_.FindFileIndexByKey("Mail"), std::nullopt);

  profile_.SelectFileMap(kFileMapTwoLists);
  EXPECT_EQ(Walk(profile_.first_list), "0:__SECTION__ 1:__section__ 2:a");
  EXPECT_EQ(+profile_.first_list->is_section_file, 1U);
  EXPECT_EQ(+profile_.first_list->next->is_section_file, 0U);
}

TEST_F(FileMapTest, OtherEntriesWithoutAFileGoOnlyWithTheWholeMap) {
  AddTwoFiles();
  EXPECT_EQ(profile_.RemoveFileKey(2, "x"), 0);
  EXPECT_EQ(profile_.RemoveKeyFromAllFiles("x"), 1);
  EXPECT_EQ(profile_.RemoveFile(2), 1);
  EXPECT_EQ(profile_.RemoveFileKey(2, "z"), 0);
  EXPECT_EQ(profile_.RemoveKeyFromAllFiles("z"), 0);
  EXPECT_EQ(profile_.RemoveAllOtherFiles(), 1);
  EXPECT_EQ(Walk(profile_.second_list), "2:z");

  EXPECT_EQ(profile_.FreeFileMap(), 2);
  EXPECT_EQ(Walk(profile_.first_list) + Walk(profile_.second_list), "");
}

TEST_F(FileMapTest, ASingleListAnswersUnderBothHeads) {
  AddTwoFiles();
  profile_.SelectFileMap(kFileMapSingleList);
  ASSERT_TRUE(profile_.AddKeyToFile(2, Named("c")));
  EXPECT_FALSE(profile_.AddKeyToFile(2, Named("a")));
  EXPECT_EQ(profile_.RemoveOtherFile(1), 1);
  EXPECT_EQ(Walk(profile_.first_list), "2:b 2:c");
  EXPECT_EQ(Walk(profile_.second_list), "2:b 2:c");
  const Bytes block = Counted({EntryBytes(2, "key b", "b", "", 1), EntryBytes(2, "key c", "c")});
  EXPECT_EQ(profile_.SerializeFileMap(), Counted({block, block}));

  CZRXProfile copy;
  copy.CopyFrom(profile_);
  EXPECT_EQ(Walk(copy.second_list), "2:b 2:c");

  profile_.SelectFileMap(5);
  EXPECT_EQ(Walk(profile_.first_list), "2:b 2:c");
  EXPECT_EQ(Walk(profile_.second_list), "");
}

// Names and indexes are looked up without a walk of the list, so these follow every kind of change.
TEST_F(FileMapTest, LookUpsFollowRemovalsAndRepeatedNames) {
  profile_.ParseFileMap(
      Joined({Counted({EntryBytes(3, "", "d"), EntryBytes(1, "", "a"), EntryBytes(2, "", "d"), EntryBytes(2, "", "b")}),
              Counted({})}));
  profile_.SelectFileMap(kFileMapTwoLists);
  EXPECT_EQ(profile_.FindFileIndexByName("d"), 2);
  EXPECT_EQ(profile_.RemoveFile(2), 2);
  EXPECT_EQ(profile_.FindFileIndexByName("d"), 3);
  EXPECT_EQ(profile_.FindFileIndexByName("b"), std::nullopt);
  ASSERT_TRUE(profile_.AddFileMapEntryAt(2, Named("b")));
  ASSERT_TRUE(profile_.AddFileMapEntryAt(0, Named("z")));
  EXPECT_EQ(Walk(profile_.first_list), "0:z 1:a 2:b 3:d");

  ASSERT_TRUE(profile_.AddKeyToFile(3, Named("x")));
  ASSERT_TRUE(profile_.AddKeyToFile(1, Named("y")));
  ASSERT_TRUE(profile_.AddKeyToFile(3, Named("w", 2)));
  EXPECT_EQ(profile_.RemoveFileKey(3, "x"), 1);
  EXPECT_EQ(profile_.GetOtherFileEntry(3), Named("w", 2));
  EXPECT_EQ(profile_.RemoveKeyFromAllFiles("y"), 1);
  ASSERT_TRUE(profile_.AddKeyToFile(3, Named("y")));
  EXPECT_EQ(Walk(profile_.second_list), "3:w 3:y");
  EXPECT_EQ(profile_.FindOtherFileIndexByName("x"), std::nullopt);
  EXPECT_THAT(profile_.GetOtherFileEntries(3), ElementsAre(Named("w", 2), Named("y")));

  EXPECT_EQ(profile_.RemoveFile(0), 1);
  EXPECT_EQ(profile_.RemoveFile(3), 1);
  ASSERT_TRUE(profile_.AddFileMapEntryAt(5, Named("e")));
  EXPECT_EQ(Walk(profile_.first_list), "1:a 2:b 5:e");
}

TEST_F(FileMapTest, ASingleListIsReadFromTheFirstBlock) {
  CZRXProfile single;
  single.file_version = kProfileFileVersion;
  single.ParseFileMap(Joined({Counted({EntryBytes(1, "", "a")}), Counted({EntryBytes(1, "", "b")})}));
  EXPECT_EQ(Walk(single.first_list), "1:a");
  EXPECT_EQ(Walk(single.second_list), "1:a");
}

TEST_F(FileMapTest, ValuesAreStoredFromTheSeventhVersionOn) {
  profile_.file_version = 0x10000006;
  EXPECT_EQ(profile_.ParseFileMap(
                Joined({Counted({OldEntryBytes(1, "k", "a", "e", 3)}), Counted({OldEntryBytes(1, "l", "x", "f", 1)})})),
            1);
  profile_.file_version = 0x10000007;
  profile_.ParseFileMap(Joined({Counted({EntryBytes(2, "", "b", "", 0, 0x1122334455667788)}), Counted({})}));

  EXPECT_EQ(profile_.SerializeFileMap(),
            Counted({Counted({EntryBytes(1, "k", "a", "e", 3), EntryBytes(2, "", "b", "", 0, 0x1122334455667788)}),
                     Counted({EntryBytes(1, "l", "x", "f", 1)})}));
}

TEST_F(FileMapTest, MalformedBytesGiveWhatIsWellFormed) {
  const Bytes a = EntryBytes(1, "", "a");
  const Bytes b = EntryBytes(2, "", "b");
  const Bytes others = Counted({EntryBytes(1, "", "x")});
  const struct {
    const char* what;
    Bytes bytes;
    const char* first;
    const char* second;
  } cases[] = {
      {"no first length", {1, 0}, "", ""},
      {"first block too long", Joined({AsBytes(1000U), a, others}), "", ""},
      {"first length overflows", Joined({AsBytes(0xFFFFFFFFU), a, others}), "", ""},
      {"no second length", Counted({a}), "", ""},
      {"second block too long", Joined({Counted({a}), AsBytes(1000U), b}), "", ""},
      {"sum overflows", Joined({Counted({a}), AsBytes(0xFFFFFFF0U), b}), "", ""},
      {"first length below 4", Joined({AsBytes(1U), others}), "", "1:x"},
      {"second length below 4", Joined({Counted({a}), AsBytes(0U), b}), "1:a", ""},
      {"cut value", Joined({Counted({a, Bytes(b.begin(), b.end() - 1)}), others}), "1:a", "1:x"},
      {"text without its NUL", Joined({Counted({a, AsBytes(2U), Bytes(30, 'k')}), others}), "1:a", "1:x"},
      {"negative index", Joined({Counted({a, EntryBytes(0x80000000, "", "n"), b}), others}), "1:a", "1:x"},
      {"unsorted", Joined({Counted({b, a, EntryBytes(2, "", "c")}), others}), "1:a 2:b 2:c", "1:x"},
  };
  for (const auto& test : cases) {
    profile_.ResetFileMap(true);
    profile_.ParseFileMap(test.bytes);
    EXPECT_EQ(Walk(profile_.first_list), test.first) << test.what;
    EXPECT_EQ(Walk(profile_.second_list), test.second) << test.what;
  }
}

// With a walk of the list for each entry this would take minutes, and a recursive release would overflow the stack.
TEST_F(FileMapTest, AHugeMapIsParsedCopiedWrittenAndReset) {
  constexpr uint32_t kFolders = 100'000;
  ByteWriter entries;
  for (uint32_t index = 1; index <= kFolders; ++index) entries.WriteBytes(EntryBytes(index, "", std::to_string(index)));
  const Bytes block = Counted({entries.Take()});

  EXPECT_EQ(profile_.ParseFileMap(Joined({block, block})), static_cast<int32_t>(kFolders));
  CZRXProfile copy;
  copy.CopyFrom(profile_);
  EXPECT_TRUE(copy.SerializeFileMap() == Counted({block, block}));
  copy.Reset(false);
  EXPECT_THAT(copy.GetOtherFileEntries(kFolders), IsEmpty());
}

}  // namespace
}  // namespace zrbond::test
