#include <gtest/gtest.h>

#include <string>

#include "folder_fixture.h"

namespace zrbond::test {
namespace {

using FolderMapTest = FolderFixture;

TEST(FolderKeyOrder, IgnoresOneClosingNulAndPutsTheEmptyKeyFirst) {
  const FolderKeyLess less;
  EXPECT_FALSE(less(FolderKey("ab"), FolderKey("ab\0", 3)));
  EXPECT_FALSE(less(FolderKey("ab\0", 3), FolderKey("ab")));
  EXPECT_TRUE(less(FolderKey("ab"), FolderKey("ab\0\0", 4)));
  EXPECT_TRUE(less(FolderKey(), FolderKey("a")));
  EXPECT_TRUE(less(FolderKey("z"), FolderKey("\x80")));
}

TEST_F(FolderMapTest, HoldsOneSessionForEachSideFromFirstNeedToRelease) {
  EXPECT_TRUE(host().calls.empty());
  host().Answer(kZRBeginSession, kConnectorNotReady);
  EXPECT_EQ(Map("Inbox", "Inbox"), SE_E_NO_CONNECTOR_SESSION);
  host().Forget(kZRBeginSession);

  host().calls.clear();
  EXPECT_EQ(Map("Inbox", "Inbox"), kOk);
  EXPECT_EQ(Map("Sent", "Sent"), kOk);
  EXPECT_EQ(host().CallCount(kZRBeginSession), 2);
  EXPECT_EQ(host().CallCount(kZRWhatFolders), 2);
  map_.reset();
  EXPECT_EQ(host().CallCount(kZREndSession), 2);
}

TEST_F(FolderMapTest, APartnerMovesAndTakesAnEmptiedMainFolderAway) {
  ASSERT_EQ(Map("Inbox", "Inbox"), kOk);
  ASSERT_EQ(Map("Inbox", "Notes"), kOk);
  ASSERT_EQ(Map("Inbox", "Inbox"), kOk);
  EXPECT_EQ(Partners("Inbox"), "Inbox* Notes");

  ASSERT_EQ(Map("Archive/Old", "Inbox"), kOk);
  EXPECT_EQ(Mains(), "Inbox* Old*");
  EXPECT_EQ(Partners("Inbox"), "Notes*");
  ASSERT_EQ(Map("Archive/Old", "Notes"), kOk);
  EXPECT_EQ(Mains(), "Old*");
  EXPECT_EQ(Partners("Archive/Old"), "Inbox* Notes");
}

TEST_F(FolderMapTest, UnmappingLeavesTheOtherPairsAsTheyWere) {
  ASSERT_EQ(Map("Inbox", "Box", true), kOk);
  ASSERT_EQ(Map("Sent", "Inbox"), kOk);
  ASSERT_EQ(Map("Sent", "Notes"), kOk);
  ASSERT_EQ(Map("Sent", "Sent"), kOk);
  ASSERT_EQ(SetPrimary("Sent", kFolderSideOther), kOk);
  ASSERT_EQ(SetPrimary("Box/Flat", kFolderSideOther), kOk);

  EXPECT_EQ(Unmap("Box/Deep", kFolderSideOther), kOk);
  EXPECT_EQ(Partners("Inbox"), "Box Deeper Flat*");
  EXPECT_EQ(Unmap("Box/Flat", kFolderSideOther), kOk);
  EXPECT_EQ(Partners("Inbox"), "Box* Deeper");
  EXPECT_EQ(Unmap("Inbox", kFolderSideMain), kOk);
  EXPECT_EQ(Mains(), "Sent*");
  EXPECT_EQ(Partners("Sent"), "Inbox Notes Sent*");

  Owned<IFolderList> list;
  EXPECT_EQ(GetPartners("Inbox", list), SE_E_FOLDER_NOT_MAPPED);
  EXPECT_EQ(Unmap("Inbox", kFolderSideMain), SE_E_FOLDER_NOT_MAPPED);
  EXPECT_EQ(Unmap("Box", kFolderSideOther), SE_E_FOLDER_NOT_MAPPED);
  EXPECT_EQ(SetPrimary("Box", kFolderSideOther), SE_E_FOLDER_NOT_MAPPED);
  EXPECT_EQ(SetPrimary("Archive", kFolderSideMain), kOk) << "means nothing while both sides have folders";
}

TEST_F(FolderMapTest, AMissingKeyNamesNoFolder) {
  ASSERT_EQ(Map("Inbox", "Inbox"), kOk);
  EXPECT_EQ(map_->UnmapFolderById(nullptr, 4, kFolderSideMain), SE_E_NULL_POINTER);
  EXPECT_EQ(map_->UnmapFolderById("1", 0, kFolderSideOther), SE_E_NULL_POINTER);
  EXPECT_EQ(map_->UnmapFolderById("", 1, kFolderSideMain), SE_E_FOLDER_NOT_MAPPED);
  EXPECT_EQ(map_->UnmapFolder(nullptr, kFolderSideMain), SE_E_NULL_POINTER);
  EXPECT_EQ(Map("Inbox", ""), SE_E_NULL_POINTER);
  EXPECT_EQ(Map("Inbox", "Unknown"), SE_E_CONNECTOR_REQUEST_FAILED);
  EXPECT_EQ(Partners("Inbox"), "Inbox*");
}

TEST_F(FolderMapTest, UnusableFoldersAreRefusedOrPassedOver) {
  EditListed("Notes", [](FolderInfo& folder) { ++folder.section_type; });
  EXPECT_EQ(Map("Inbox", "Notes"), SE_E_FOLDER_MAP_MISMATCH);
  EXPECT_EQ(Mains(), "none");

  EditListed("Deep", [](FolderInfo& folder) { folder.flags |= kFolderNotMappable; });
  ASSERT_EQ(Map("Inbox", "Box", true), kOk);
  EXPECT_EQ(Partners("Inbox"), "Box* Deeper Flat");
}

TEST_F(FolderMapTest, AFolderListedBelowItselfIsMappedOnce) {
  const std::string box = Key("Box");
  EditListed("Deeper", [&](FolderInfo& folder) {
    folder.flags |= kFolderHasSubFolders;
    folder.key = box.c_str();
    folder.key_length = static_cast<uint32_t>(box.size());
  });
  ASSERT_EQ(Map("Inbox", "Box", true), kOk);
  EXPECT_EQ(Partners("Inbox"), "Box* Deep Flat");
}

TEST_F(FolderMapTest, TakesFolderObjectsWithKeysOfAnyLength) {
  const std::string long_key(300, 'k');
  EditListed("Notes", [&](FolderInfo& folder) {
    folder.key = long_key.c_str();
    folder.key_length = static_cast<uint32_t>(long_key.size());
  });
  Owned<IFolderList> mains;
  Owned<IFolderList> others;
  ASSERT_EQ(map_->GetFolderListB(Out(mains)), kOk);
  ASSERT_EQ(map_->GetFolderListA(Out(others)), kOk);
  EXPECT_EQ(Names(*mains), "Archive Inbox* Sent");
  const Owned<IFolder> archive = ItemOf(*mains, 0);
  const Owned<IFolder> box = ItemOf(*others, 0);
  const Owned<IFolder> notes = ItemOf(*others, 2);

  ASSERT_EQ(map_->MapFolders(archive.get(), box.get(), false), kOk);
  ASSERT_EQ(map_->MapFolders(archive.get(), notes.get(), false), kOk);
  ASSERT_EQ(map_->SetPrimaryFolder(notes.get(), kFolderSideOther), kOk);
  Owned<IFolderList> partners;
  ASSERT_EQ(map_->GetMappedFolder(archive.get(), Out(partners)), kOk);
  EXPECT_EQ(Names(*partners), "Box Notes*");
  EXPECT_EQ(map_->UnmapFolder(notes.get(), kFolderSideOther), kOk);
  EXPECT_EQ(Partners("Archive"), "Box*");
}

TEST_F(FolderMapTest, ListingPartnersPassesOnOnlyFailuresThatTellSomething) {
  constexpr Result kConnectorsOwn = MakeResult(0x83840001);  // facility 900
  ASSERT_EQ(Map("Inbox", "Box/Flat"), kOk);
  ASSERT_EQ(Map("Sent", "Sent"), kOk);
  ASSERT_EQ(Map("Sent", "Box/Deep"), kOk);
  const struct {
    const char* main;
    Result reported;
    Result expected;
  } cases[] = {
      {"Inbox", E_FAIL, SE_E_CONNECTOR_REQUEST_FAILED}, {"Inbox", SE_E_CANCELLED, SE_E_CANCELLED},
      {"Inbox", kConnectorsOwn, kConnectorsOwn},        {"Sent", E_FAIL, E_FAIL},
      {"Sent", SE_E_CONNECTOR_REQUEST_FAILED, kOk},
  };
  for (const auto& test : cases) {
    host().On(kZRWhatFolder, [&](FolderRequestBlock* request) { return ReportError(&request->error, test.reported); });
    Owned<IFolderList> list;
    EXPECT_EQ(GetPartners(test.main, list), test.expected) << test.main << " " << test.reported;
    EXPECT_EQ(list != nullptr, test.expected == kOk);
  }
}

TEST_F(FolderMapTest, DefaultsPairSpecialFoldersOrElseTheFirstOnes) {
  ASSERT_EQ(Map("Archive", "Notes"), kOk);
  ASSERT_EQ(map_->SetDefaultMappings(), kOk);
  EXPECT_EQ(Mains(), "Inbox* Sent*");
  EXPECT_EQ(Partners("Inbox") + " " + Partners("Sent"), "Inbox* Sent*");

  RemoveMailFolder(standin::kPhone, "Inbox");
  RemoveMailFolder(standin::kPhone, "Sent");
  ASSERT_EQ(map_->SetDefaultMappings(), kOk);
  EXPECT_EQ(Mains(), "Inbox*");
  EXPECT_EQ(Partners("Inbox"), "Box*");

  host().Answer(kZRWhatFolders, kConnectorCancelled);
  EXPECT_EQ(map_->SetDefaultMappings(), SE_E_CANCELLED);
  int32_t complete = 1;
  EXPECT_EQ(map_->HasMappings(&complete), kOk);
  EXPECT_EQ(complete, 0);
}

TEST_F(FolderMapTest, WithoutOtherFoldersOneMainFolderIsPrimary) {
  OpenMap(FoldersOn::kMainSide);
  ASSERT_EQ(Map("Archive", ""), kOk);
  ASSERT_EQ(Map("Sent", ""), kOk);
  EXPECT_EQ(Mains(), "Archive* Sent");
  ASSERT_EQ(Map("Inbox", ""), kOk);
  EXPECT_EQ(Mains(), "Archive Sent Inbox*");
  ASSERT_EQ(Unmap("Archive", kFolderSideMain), kOk);
  EXPECT_EQ(Mains(), "Sent Inbox*");
  ASSERT_EQ(Unmap("Inbox", kFolderSideMain), kOk);
  EXPECT_EQ(Mains(), "Sent*");
  EXPECT_EQ(SetPrimary("Inbox", kFolderSideMain), SE_E_FOLDER_NOT_MAPPED);

  ASSERT_EQ(map_->SetDefaultMappings(), kOk);
  EXPECT_EQ(Mains(), "Inbox*");
  Owned<IFolderList> list;
  EXPECT_EQ(map_->GetFolderListA(Out(list)), SE_E_FOLDER_SIDE_A_EMPTY);
  EXPECT_EQ(GetPartners("Inbox", list), SE_E_FOLDER_SIDE_A_EMPTY);
  EXPECT_EQ(Unmap("Inbox", kFolderSideOther), SE_E_FOLDER_SIDE_A_EMPTY);
  EXPECT_EQ(map_->UnmapFolderById(nullptr, 0, kFolderSideOther), SE_E_NULL_POINTER);
  EXPECT_EQ(map_->UnmapFolderById("Inbox", 0, kFolderSideOther), SE_E_NULL_POINTER);
  EXPECT_EQ(Mains(), "Inbox*");
}

TEST_F(FolderMapTest, WithoutMainFoldersTheSectionHasThePartners) {
  RemoveMailFolder(standin::kPhone, "Inbox");
  OpenMap(FoldersOn::kOtherSide);
  ASSERT_EQ(map_->SetDefaultMappings(), kOk);
  ASSERT_EQ(Map("", "Notes"), kOk);
  EXPECT_EQ(Partners(""), "Box* Notes");

  Owned<IFolderList> list;
  EXPECT_EQ(map_->GetFolderListB(Out(list)), SE_E_FOLDER_SIDE_B_EMPTY);
  EXPECT_EQ(map_->GetMappedFolderInfos(Out(list)), SE_E_FOLDER_SIDE_B_EMPTY);
  EXPECT_EQ(SetPrimary("Inbox", kFolderSideMain), SE_E_FOLDER_SIDE_B_EMPTY);
}

TEST_F(FolderMapTest, WithoutAnyFoldersEveryOperationIsRefused) {
  OpenMap(FoldersOn::kNeitherSide);
  Owned<IFolderList> list;
  int32_t flag = 0;
  EXPECT_EQ(map_->SetDefaultMappings(), SE_E_FOLDER_MAPPING_INACTIVE);
  EXPECT_EQ(map_->HasMappings(&flag), SE_E_FOLDER_MAPPING_INACTIVE);
  EXPECT_EQ(map_->GetFolderListB(Out(list)), SE_E_FOLDER_MAPPING_INACTIVE);
  EXPECT_EQ(map_->GetMappedFolderInfos(Out(list)), SE_E_FOLDER_MAPPING_INACTIVE);
  EXPECT_EQ(map_->Save(&flag), SE_E_FOLDER_MAPPING_INACTIVE);
  EXPECT_EQ(map_->GetFolderListA(Out(list)), SE_E_INVALID_OBJECT_STATE);
  EXPECT_EQ(Map("Inbox", "Inbox"), SE_E_INVALID_OBJECT_STATE);
  EXPECT_EQ(Unmap("Inbox", kFolderSideMain), SE_E_INVALID_OBJECT_STATE);
}

}  // namespace
}  // namespace zrbond::test
