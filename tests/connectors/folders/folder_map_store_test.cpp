/*
 * Checks what a folder map writes into the profile and what a later map makes of it. Tests edit
 * map_ through the fixture, Save writes it and loads the file into stored_ for inspection, and
 * OpenMap builds a map that knows just the saved pairs. With folders on both sides a main folder
 * heads an index and its partners are listed under the same index. When the other side has no
 * folders the main folders share an index, and when the main side has none the section itself
 * heads index 0.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "folder_fixture.h"

namespace zrbond::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class FolderMapStoreTest : public FolderFixture {
 protected:
  // Saves the map, checks that `saved` agrees with the result, and loads `stored_`.
  [[nodiscard]] Result Save() {
    // The -1 shows that Save sets the value on failure as well as on success.
    int32_t saved = -1;
    const Result result = map_->Save(&saved);
    EXPECT_EQ(saved, result == kOk ? 1 : 0);
    // After a failed save stored_ keeps its earlier contents.
    if (result == kOk) {
      EXPECT_EQ(stored_.Load(ProfileNumber(kMail)), kProfileOk);
    }
    return result;
  }

  void EditStored(const std::function<void()>& edit) {
    // Loading first matters because Save writes back what stored_ holds, which may be older than
    // the file. A map that is already open does not take part in the edit.
    ASSERT_EQ(stored_.Load(ProfileNumber(kMail)), kProfileOk);
    edit();
    ASSERT_EQ(stored_.Save(ProfileNumber(kMail)), kProfileOk);
  }

  // The shown name comes first, then the folder's key, then the key again behind a mark: "1;" for
  // a mapped head and "0;" for one that has lost its partners.
  static FileMapEntry Head(const std::string& name, std::string_view path, const char* mark, uint64_t value) {
    return {name, Key(path), mark + Key(path), 1, value};
  }

  // Unlike a head, a partner repeats its key without a mark. The flags are 1 for the primary
  // partner and 0 for the others.
  static FileMapEntry Partner(const std::string& shown, std::string_view path, uint32_t flags, uint64_t value) {
    return {shown, Key(path), Key(path), flags, value};
  }

  // Must stay above stored_, which is built from it; members are initialised in the order of their
  // declaration.
  const std::string profile_path_ = configuration().GetProfilePath();
  CZRXProfile stored_{profile_path_};
};

TEST_F(FolderMapStoreTest, PairsComeBackAfterTheConfigurationIsReopened) {
  // With this answer the folders have to be found by walking, and a nested partner is then shown
  // by its whole path, Box\Deep\Deeper.
  host().Answer(kZRWhatFolder, kConnectorNoData);
  ASSERT_EQ(Map("Sent", "Sent"), kOk);
  ASSERT_EQ(Map("Archive/Old", "Inbox"), kOk);
  ASSERT_EQ(Map("Archive/Old", "Box/Deep/Deeper"), kOk);
  // Inbox became primary by being mapped first. The flags below show that the mark has moved to
  // Deeper while the order of the partners stayed.
  ASSERT_EQ(SetPrimary("Box/Deep/Deeper", kFolderSideOther), kOk);
  ASSERT_EQ(Save(), kOk);

  EXPECT_THAT(stored_.GetFileIndexes(), ElementsAre(1, 2));
  EXPECT_THAT(stored_.GetFileEntries(1), ElementsAre(Head("Sent", "Sent", "1;", 0x401)));
  EXPECT_THAT(stored_.GetFileEntries(2), ElementsAre(Head("Old", "Archive/Old", "1;", 0x1)));
  EXPECT_THAT(stored_.GetOtherFileEntries(2), ElementsAre(Partner("Inbox", "Inbox", 0, 0x100),
                                                          Partner("Box\\Deep\\Deeper", "Box/Deep/Deeper", 1, 0x1)));
  EXPECT_EQ(stored_.partner_file_name.view(), "2 Folder(s) Mapped");
  // The bit has to be set in both words, since the three values are combined by AND.
  EXPECT_EQ(stored_.changes_since_sync & stored_.changes_ever & 0x100000, 0x100000U);

  map_.reset();
  Reopen();
  OpenMap();
  EXPECT_EQ(Mains(), "Sent* Old*");
  EXPECT_EQ(Partners("Archive/Old"), "Inbox Deeper*");
}

// A connector that cannot name folders by number has its folders walked once, not once for each folder looked up.
TEST_F(FolderMapStoreTest, FoldersThatTheConnectorCannotNameAreFoundInOneWalk) {
  host().Answer(kZRWhatFolder, kConnectorNoData);
  ASSERT_EQ(Map("Archive/Old", "Box/Deep/Deeper"), kOk);
  // Taken after the first pair, so the walk that this pair needed is not counted. Box/Flat was not
  // asked for before, and neither mapping it nor saving may start another walk.
  const int listed = host().CallCount(kZRWhatFolders);
  ASSERT_EQ(Map("Archive/Old", "Box/Flat"), kOk);
  ASSERT_EQ(Save(), kOk);
  EXPECT_EQ(host().CallCount(kZRWhatFolders), listed);
  std::vector<std::string> shown;
  for (const FileMapEntry& partner : stored_.GetOtherFileEntries(1)) shown.push_back(partner.key);
  EXPECT_THAT(shown, ElementsAre("Box\\Deep\\Deeper", "Box\\Flat"));
}

TEST_F(FolderMapStoreTest, AnUnmappedHeadStaysAndGetsItsIndexBack) {
  host().Answer(kZRWhatFolder, kConnectorNoData);
  ASSERT_EQ(Map("Archive/Old", "Sent"), kOk);
  ASSERT_EQ(Map("Inbox", "Inbox"), kOk);
  ASSERT_EQ(Save(), kOk);
  // Inbox on the other side can have one main folder, so this takes it from the main Inbox. That
  // head keeps index 2 with the mark "0;" and an empty partner list.
  ASSERT_EQ(Map("Archive/Old", "Inbox"), kOk);
  ASSERT_EQ(Save(), kOk);
  EXPECT_THAT(stored_.GetFileEntries(2), ElementsAre(Head("Inbox", "Inbox", "0;", 0x101)));
  EXPECT_THAT(stored_.GetOtherFileEntries(2), IsEmpty());
  // A single mapped main folder is shown by its path, even though it has two partners.
  EXPECT_EQ(stored_.partner_file_name.view(), "Archive\\Old");

  OpenMap();
  EXPECT_EQ(Mains(), "Old*");
  EXPECT_EQ(Partners("Archive/Old"), "Sent* Inbox");
  ASSERT_EQ(Map("Inbox", "Notes"), kOk);
  ASSERT_EQ(Save(), kOk);
  // The head is found again at index 2 instead of being added at 3, and its mark returns to "1;".
  EXPECT_THAT(stored_.GetFileEntries(2), ElementsAre(Head("Inbox", "Inbox", "1;", 0x101)));
}

TEST_F(FolderMapStoreTest, AFolderIsKnownByItsKeyAndNotItsName) {
  // Desk now has two folders called Old with different keys. A lookup by name would mix up their
  // partners.
  MakeMailFolders(standin::kDesk, {"Sent/Old"});
  ASSERT_EQ(Map("Archive/Old", "Inbox"), kOk);
  ASSERT_EQ(Map("Sent/Old", "Sent"), kOk);
  ASSERT_EQ(Map("Archive", "Notes"), kOk);
  ASSERT_EQ(Save(), kOk);

  // The listed name changes but the key does not, so the next pair must join the stored head of
  // Archive and not start a second one.
  EditListed("Archive", [](FolderInfo& folder) { folder.name = "Renamed"; });
  OpenMap();
  ASSERT_EQ(Map("Archive", "Box"), kOk);
  ASSERT_EQ(Save(), kOk);
  OpenMap();
  EXPECT_EQ(Partners("Archive/Old"), "Inbox*");
  EXPECT_EQ(Partners("Sent/Old"), "Sent*");
  EXPECT_EQ(Partners("Archive"), "Notes* Box");
}

TEST_F(FolderMapStoreTest, WritesOnlyACompleteMapThatHasChanged) {
  EXPECT_EQ(Save(), SE_E_FOLDER_MAPPING_INACTIVE);
  ASSERT_EQ(Map("Inbox", "Inbox"), kOk);
  ASSERT_EQ(Save(), kOk);
  // Clearing the stored bits makes a write visible: a save that really writes would set them
  // again.
  EditStored([&] { stored_.changes_since_sync = 0; });
  EXPECT_EQ(Save(), kOk);
  OpenMap();
  // Inbox is already the primary partner, so this changes nothing and the following Save must not
  // write.
  ASSERT_EQ(SetPrimary("Inbox", kFolderSideOther), kOk);
  EXPECT_EQ(Save(), kOk);
  EXPECT_EQ(+stored_.changes_since_sync, 0U);
  EXPECT_EQ(Mains(), "Inbox*");

  host().Answer(kZRWhatFolders, kConnectorCancelled);
  EXPECT_EQ(Map("Sent", "Box", true), SE_E_CANCELLED) << "leaves the main folder without a partner";
  EXPECT_EQ(Save(), SE_E_FOLDER_MAPPING_INACTIVE);
}

// The folders vanish between mapping and saving. Archive/Old had been mapped first, and with it
// gone Inbox takes index 1. Box/Flat was the primary partner of Inbox, so Deeper inherits the
// mark.
TEST_F(FolderMapStoreTest, FoldersThatAreGoneAreLeftOut) {
  ASSERT_EQ(Map("Archive/Old", "Sent"), kOk);
  ASSERT_EQ(Map("Inbox", "Box/Flat"), kOk);
  ASSERT_EQ(Map("Inbox", "Box/Deep/Deeper"), kOk);
  RemoveMailFolder(standin::kDesk, "Archive/Old");
  RemoveMailFolder(standin::kPhone, "Box/Flat");
  ASSERT_EQ(Save(), kOk);
  EXPECT_THAT(stored_.GetFileIndexes(), ElementsAre(1));
  EXPECT_THAT(stored_.GetOtherFileEntries(1), ElementsAre(Partner("Deeper", "Box/Deep/Deeper", 1, 0x1)));
  // Read from the same map without reopening it: Save has removed the lost folders from memory
  // too.
  EXPECT_EQ(Partners("Inbox"), "Deeper*");

  RemoveMailFolder(standin::kPhone, "Box/Deep/Deeper");
  ASSERT_EQ(Map("Sent", "Sent"), kOk);
  EXPECT_EQ(Save(), SE_E_FOLDER_MAPPING_INACTIVE) << "a main folder has no partner left";
}

TEST_F(FolderMapStoreTest, AFailedSaveKeepsBothTheStoredPairsAndTheEdits) {
  ASSERT_EQ(Map("Inbox", "Inbox"), kOk);
  ASSERT_EQ(Save(), kOk);
  const std::string before = ReadFileText(profile_path_);
  ASSERT_EQ(Map("Archive/Old", "Sent"), kOk);

  host().On(kZRWhatFolder, [](FolderRequestBlock* request) { return ReportError(&request->error, E_ACCESSDENIED); });
  EXPECT_EQ(Save(), E_ACCESSDENIED);
  // The connector has to answer again before the next attempt, so that the read-only file is the
  // one remaining reason to fail.
  host().Forget(kZRWhatFolder);
  ASSERT_EQ(platform::SetReadOnly(profile_path_, true), platform::Error::kOk);
  EXPECT_EQ(Save(), MakeResult(0x8004FFFF));
  ASSERT_EQ(platform::SetReadOnly(profile_path_, false), platform::Error::kOk);
  EXPECT_TRUE(ReadFileText(profile_path_) == before);

  // Succeeds without mapping Archive/Old again, which shows that the edits outlived both failures.
  ASSERT_EQ(Save(), kOk);
  EXPECT_THAT(stored_.GetFileIndexes(), ElementsAre(1, 2));
}

TEST_F(FolderMapStoreTest, AMapThatCouldNotLoadDoesNotSaveOverTheStoredPairs) {
  ASSERT_EQ(Map("Archive", "Notes"), kOk);
  ASSERT_EQ(Save(), kOk);
  platform::File in_the_way;
  // Opened without sharing, so the new map cannot read the profile. The file is closed before any
  // call is checked, and the errors below therefore come from the failed load that the map
  // remembers.
  ASSERT_EQ(in_the_way.Open(profile_path_, platform::OpenMode::kReadWrite, platform::Sharing::kNone),
            platform::Error::kOk);
  OpenMap();
  EXPECT_EQ(in_the_way.Close(), platform::Error::kOk);

  // What was stored is not shown as nothing.
  constexpr Result kNotLoaded = MakeResult(0x8004FFFF);
  int32_t complete = 0;
  EXPECT_EQ(map_->HasMappings(&complete), kNotLoaded);
  Owned<IFolderList> list;
  EXPECT_EQ(GetPartners("Archive", list), kNotLoaded);
  EXPECT_EQ(map_->GetMappedFolderInfos(Out(list)), kNotLoaded);
  // Mapping is still accepted, but saving would replace stored pairs that this map has not seen.
  ASSERT_EQ(Map("Sent", "Sent"), kOk);
  EXPECT_EQ(Save(), kNotLoaded);
  // Choosing the defaults discards whatever was stored, so there is nothing left to protect and
  // the map becomes usable.
  ASSERT_EQ(map_->SetDefaultMappings(), kOk);
  EXPECT_EQ(map_->HasMappings(&complete), kOk);
  EXPECT_EQ(Save(), kOk) << "now the host means to replace them";
}

TEST_F(FolderMapStoreTest, WithoutOtherFoldersAllMainFoldersShareOneIndex) {
  OpenMap(FoldersOn::kMainSide);
  ASSERT_EQ(Map("Archive", ""), kOk);
  ASSERT_EQ(Map("Sent", ""), kOk);
  // Archive was mapped first and held the mark until now, so the entries must show 0 for Archive
  // and 1 for Sent.
  ASSERT_EQ(SetPrimary("Sent", kFolderSideMain), kOk);
  ASSERT_EQ(Save(), kOk);
  EXPECT_THAT(stored_.GetFileEntries(0), ElementsAre(FileMapEntry{"Archive", Key("Archive"), "1;Archive", 0, 0x2},
                                                     FileMapEntry{"Sent", Key("Sent"), "1;Sent", 1, 0x401}));
  EXPECT_EQ(stored_.main_file_name.view(), "2 Folder(s) Mapped");
  EXPECT_TRUE(stored_.partner_file_name.empty());
  OpenMap(FoldersOn::kMainSide);
  EXPECT_EQ(Mains(), "Archive Sent*");
}

// The same profile is used with folders on both sides, then on the main side alone, then on both
// again. Pairs of one arrangement must not show up in the next: Sent was mapped in the first and
// may not reappear in the second.
TEST_F(FolderMapStoreTest, NothingOfAnEarlierPairingShowsAsMapped) {
  ASSERT_EQ(Map("Inbox", "Inbox"), kOk);
  ASSERT_EQ(Map("Sent", "Sent"), kOk);
  ASSERT_EQ(Map("Archive", "Notes"), kOk);
  ASSERT_EQ(Save(), kOk);

  OpenMap(FoldersOn::kMainSide);
  ASSERT_EQ(map_->SetDefaultMappings(), kOk);
  ASSERT_EQ(Map("Archive", ""), kOk);
  ASSERT_EQ(Save(), kOk);
  EXPECT_THAT(stored_.GetFileIndexes(), ElementsAre(1, 2));
  OpenMap(FoldersOn::kMainSide);
  EXPECT_EQ(Mains(), "Inbox* Archive");

  // Back again, starting with the folder that stands second in the shared index.
  OpenMap();
  ASSERT_EQ(Unmap("Inbox", kFolderSideMain), kOk);
  ASSERT_EQ(Map("Archive", "Box"), kOk);
  ASSERT_EQ(Map("Inbox", "Notes"), kOk);
  ASSERT_EQ(Save(), kOk);
  OpenMap();
  // Both carry a star because each heads an index of its own again; in the shared index just one
  // of them could.
  EXPECT_EQ(Mains(), "Archive* Inbox*");
  EXPECT_EQ(Partners("Archive") + " " + Partners("Inbox"), "Box* Notes*");
}

TEST_F(FolderMapStoreTest, WithoutMainFoldersTheSectionHeadsIndexZero) {
  EditStored([&] { stored_.profile_name.Assign("My own name"); });
  OpenMap(FoldersOn::kOtherSide);
  ASSERT_EQ(Map("", "Notes"), kOk);
  ASSERT_EQ(Save(), kOk);
  EXPECT_THAT(stored_.GetFileEntries(0), ElementsAre(FileMapEntry{"My own name", "__SECTION__", "1", 1, 0x1}));
  EXPECT_EQ(stored_.partner_file_name.view(), "Notes");

  OpenMap(FoldersOn::kOtherSide);
  // The new map adds to what was saved. Box/Deep brings its sub-folder Deeper along, which makes
  // three partners with Notes, and Notes stays primary.
  ASSERT_EQ(Map("", "Box/Deep", true), kOk);
  ASSERT_EQ(Save(), kOk);
  EXPECT_THAT(stored_.GetFileIndexes(), ElementsAre(0));
  EXPECT_EQ(stored_.partner_file_name.view(), "3 Folder(s) Mapped");
  OpenMap(FoldersOn::kOtherSide);
  EXPECT_EQ(Partners(""), "Notes* Deep Deeper");
}

TEST_F(FolderMapStoreTest, AnOddStoredMapDoesNotSwallowThePartners) {
  const std::function<void()> oddities[] = {
      [&] { stored_.SelectFileMap(kFileMapSingleList); },
      [&] {  // a partner whose head is gone
        stored_.AddFileMapEntryAt(9, {"", "gone"});
        stored_.AddKeyToFile(9, Partner("Notes", "Notes", 1, 0));
        stored_.RemoveFile(9);
      },
  };
  for (const auto& oddity : oddities) {
    EditStored([&] {
      // Clears the file map so that the second oddity does not meet what the first one left.
      stored_.ResetFileMap(true);
      oddity();
    });
    OpenMap();
    // An ordinary pair made on top of the odd contents must survive saving and reopening.
    ASSERT_EQ(Map("Inbox", "Notes"), kOk);
    ASSERT_EQ(Save(), kOk);
    OpenMap();
    EXPECT_EQ(Partners("Inbox"), "Notes*");
  }
}

}  // namespace
}  // namespace zrbond::test
