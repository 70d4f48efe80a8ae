#include "connectors/folders/folder.h"

#include <gtest/gtest.h>

#include <string>

#include "folder_fixture.h"

namespace zrbond::test {
namespace {

TEST(DetachedFolder, TellsAboutItselfButNotOfItsRelatives) {
  const FolderRecord record = {.name = "Caf\xC3\xA9", .section_type = 7, .flags = 0x102, .key = FolderKey("k\0y", 3)};
  CFolderListImpl list({}, std::nullopt, {record, {}});
  const Owned<IFolder> folder = ItemOf(list, 0);

  std::u16string name(6, u'?');
  int32_t size = 4;
  EXPECT_EQ(folder->GetName(name.data(), &size), SE_E_BUFFER_TOO_SMALL);
  EXPECT_EQ(size, 5);
  EXPECT_EQ(name, std::u16string(u"\0\0\0\0??", 6));
  EXPECT_EQ(folder->GetName(name.data(), &size), kOk);
  EXPECT_EQ(name, std::u16string(u"Caf\u00E9\0?", 6));
  EXPECT_EQ(folder->GetName(nullptr, &size), SE_E_NULL_POINTER);
  size = 0;
  EXPECT_EQ(ItemOf(list, 1)->GetName(name.data(), &size), kOk);
  EXPECT_EQ(size, 1);

  std::string key(5, '?');
  size = 0;
  EXPECT_EQ(folder->GetId(key.data(), &size), SE_E_NULL_POINTER);
  size = 2;
  EXPECT_EQ(folder->GetId(key.data(), &size), SE_E_BUFFER_TOO_SMALL);
  EXPECT_EQ(size, 3);
  size = 4;
  EXPECT_EQ(folder->GetId(key.data(), &size), kOk);
  EXPECT_EQ(size, 3);
  EXPECT_EQ(key, std::string("k\0y\0?", 5));

  uint32_t type = 0;
  EXPECT_EQ(folder->GetSectionType(&type), kOk);
  EXPECT_EQ(type, 7U);
  Owned<IFolder> other;
  Owned<IFolderList> children;
  EXPECT_EQ(folder->GetParent(Out(other)), SE_E_INVALID_OBJECT_STATE);
  EXPECT_EQ(folder->GetSubFolders(Out(children)), SE_E_INVALID_OBJECT_STATE);
  EXPECT_EQ(list.GetItem(2, Out(other)), SE_E_INDEX_OUT_OF_RANGE);
  EXPECT_EQ(list.GetItem(-1, Out(other)), SE_E_INDEX_OUT_OF_RANGE);
  EXPECT_EQ(CFolderListImpl({}, std::nullopt, {}).GetCount(&size), SE_E_INVALID_OBJECT_STATE);
}

class FolderTest : public FolderFixture {
 protected:
  FolderTest() { EXPECT_EQ(map_->GetFolderListA(Out(top_)), kOk); }

  // The names from a folder up to the top.
  static std::string WayUp(IFolder& folder) {
    Owned<IFolder> parent;
    const Result result = folder.GetParent(Out(parent));
    if (result == kOk) return NameOf(folder) + " " + WayUp(*parent);
    EXPECT_EQ(result, SE_E_NO_FOLDER);
    return NameOf(folder);
  }

  Owned<IFolderList> top_;
};

TEST_F(FolderTest, WalksDownAndKnowsTheWayBack) {
  EXPECT_EQ(Names(*top_), "Box Inbox* Notes Sent");
  const Owned<IFolder> box = ItemOf(*top_, 0);
  Owned<IFolderList> children;
  ASSERT_EQ(box->GetSubFolders(Out(children)), kOk);
  EXPECT_EQ(Names(*children), "Deep Flat");

  host().calls.clear();
  const Owned<IFolder> flat = ItemOf(*children, 1);
  Owned<IFolder> parent;
  Owned<IFolderList> none;
  ASSERT_EQ(flat->GetParent(Out(parent)), kOk);
  EXPECT_EQ(NameOf(*parent), "Box");
  EXPECT_EQ(flat->GetSubFolders(Out(none)), SE_E_FOLDER_NOT_SELECTABLE);
  EXPECT_TRUE(host().calls.empty());

  host().Answer(kZRWhatFolders, kConnectorCancelled);
  EXPECT_EQ(box->GetSubFolders(Out(none)), SE_E_CANCELLED);
}

TEST_F(FolderTest, AsksForAnUnknownParentOrSearchesForIt) {
  ASSERT_EQ(Map("Inbox", "Box/Deep/Deeper"), kOk);
  Owned<IFolderList> partners;
  ASSERT_EQ(GetPartners("Inbox", partners), kOk);
  EXPECT_EQ(WayUp(*ItemOf(*partners, 0)), "Deeper Deep Box");
  host().Answer(kZRWhatParentFolder, kConnectorNoData);
  EXPECT_EQ(WayUp(*ItemOf(*partners, 0)), "Deeper Deep Box");
  host().Answer(kZRWhatParentFolder, kConnectorNotReady);
  EXPECT_EQ(WayUp(*ItemOf(*partners, 0)), "Deeper");
}

TEST_F(FolderTest, StopsWalkingWhenItsSessionHasEnded) {
  const Owned<IFolder> box = ItemOf(*top_, 0);
  ASSERT_EQ(sessions().EndSession(&standin::kPhone.class_id, kRoleFolders), kOk);
  Owned<IFolder> parent;
  Owned<IFolderList> children;
  EXPECT_EQ(box->GetParent(Out(parent)), SE_E_INVALID_OBJECT_STATE);
  EXPECT_EQ(box->GetSubFolders(Out(children)), SE_E_INVALID_OBJECT_STATE);
  EXPECT_EQ(NameOf(*box), "Box");
  EXPECT_EQ(Map("Inbox", "Box/Flat"), kOk) << "the map begins a new session";
}

TEST_F(FolderTest, OutlivesItsListItsMapAndTheEngine) {
  Owned<IFolder> box = ItemOf(*top_, 0);
  Owned<IFolderList> children;
  ASSERT_EQ(box->GetSubFolders(Out(children)), kOk);
  top_.reset();
  uint32_t flags = 0;
  int32_t count = 0;
  EXPECT_EQ(box->GetFlags(&flags), SE_E_INVALID_OBJECT_STATE);
  EXPECT_EQ(children->GetCount(&count), SE_E_INVALID_OBJECT_STATE);

  ASSERT_EQ(map_->GetFolderListB(Out(top_)), kOk);
  DestroyEngine();
  EXPECT_EQ(top_->GetCount(&count), SE_E_INVALID_OBJECT_STATE);
  EXPECT_EQ(map_->SetDefaultMappings(), SE_E_INVALID_OBJECT_STATE);
  EXPECT_EQ(map_->Save(&count), SE_E_INVALID_OBJECT_STATE);
  EXPECT_EQ(Map("Inbox", "Inbox"), SE_E_INVALID_OBJECT_STATE);
  map_.reset();
  EXPECT_EQ(host().CallCount(kZREndSession), 0);
}

}  // namespace
}  // namespace zrbond::test
