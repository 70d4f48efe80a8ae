#include <gmock/gmock.h>

#include "connectors/sessions/accessors.h"
#include "runtime/profile/profile.h"
#include "shared_memory.h"
#include "support/connectors_fixture/open_configuration.h"
#include "zrbond/folders.h"

namespace zrbond::test {
namespace {

using standin::FolderKeyOf;
using standin::FolderNumberOf;
using standin::kPhone;
using testing::ElementsAre;

std::shared_ptr<const CFolderAccessor> OpenMailFolders(OpenConfiguration& open, int32_t sub_type = 0) {
  CSessionUtilityHolder* holder = nullptr;
  std::weak_ptr<const CFolderAccessor> accessor;
  EXPECT_EQ(open.sessions().BeginSession(&kPhone.class_id, kRoleFolders), kOk);
  EXPECT_EQ(open.sessions().GetUtilityHolder(&kPhone.class_id, &holder), kOk);
  EXPECT_EQ(holder->GetFolderAccessor(kSectionTypeEmail, sub_type, &accessor), kOk);
  return accessor.lock();
}

class FolderAccessorTest : public ConnectorsFixture {
 protected:
  FolderAccessorTest() { MakeMailFolders(kPhone, {"Archive/Old", "Inbox/Work/Plans", "Sent"}); }

  [[nodiscard]] Result List(const FolderRecord* parent = nullptr, uint32_t option = kListChildFolders) {
    return accessor_->WhatFolders(parent, &folders_, option);
  }

  [[nodiscard]] Result Locate(std::string_view path) {
    return accessor_->LocateFolderByKey(nullptr, &folder_, FolderKey(FolderKeyOf(path)), &path_);
  }

  [[nodiscard]] Result FindParent(std::string_view path) {
    return accessor_->FindParentOfKey(nullptr, &folder_, FolderKey(FolderKeyOf(path)));
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const FolderRecord& folder : folders_) names.push_back(folder.name);
    return names;
  }

  // The entry point answers 0 with a block of these bytes, or with none.
  void Reply(ConnectorEntryPoint<FolderRequestBlock*> entry_point, const Bytes& bytes) {
    host().On(entry_point, [bytes](FolderRequestBlock* request) {
      if (!bytes.empty()) *request->reply = standin::AllocateGlobalCopy(bytes);
      return 0;
    });
  }

  void ListAlways(const std::vector<FolderInfo>& folders) {
    host().On(kZRWhatFolders, [folders](FolderRequestBlock* request) { return ReplyWithFolders(request, folders); });
  }

  std::shared_ptr<const CFolderAccessor> accessor_ = OpenMailFolders(*this);
  std::vector<FolderRecord> folders_;
  FolderRecord folder_;
  std::string path_;
};

TEST(FolderKeyTest, OneClosingNulDoesNotCountAndNumbersEndWithTheKey) {
  EXPECT_EQ(FolderKey("12", 2), FolderKey("12\0", 3));
  EXPECT_NE(FolderKey("12", 2), FolderKey("12\0\0", 4));
  EXPECT_NE(FolderKey("12", 2), FolderKey("120", 3));
  EXPECT_EQ(FolderKey(nullptr, 3), FolderKey());
  EXPECT_EQ(FolderKey("1234", 2).Number(), 12u);
  EXPECT_EQ(FolderKey("7up").Number(), 7u);
  EXPECT_EQ(FolderKey("4000000000").Number(), 4000000000u);
  EXPECT_EQ(FolderKey("inbox").Number(), 0u);
}

TEST_F(FolderAccessorTest, ListsTheFoldersOnDisk) {
  ASSERT_EQ(List(), kOk);
  ASSERT_THAT(Names(), ElementsAre("Archive", "Inbox", "Sent"));
  const FolderRecord inbox = folders_[1];
  const FolderRecord sent = folders_[2];
  EXPECT_EQ(inbox.flags, kFolderPreferred | kFolderHasSubFolders | 0x100);
  EXPECT_EQ(inbox.section_type, kSectionTypeEmail);

  ASSERT_EQ(List(&inbox), kOk);
  EXPECT_THAT(Names(), ElementsAre("Work"));
  ASSERT_EQ(List(nullptr, kListAllFolders), kOk);
  EXPECT_THAT(Names(), ElementsAre("Archive", "Old", "Inbox", "Work", "Plans", "Sent"));

  EXPECT_EQ(List(&sent), SE_E_FOLDER_NOT_SELECTABLE);
  EXPECT_THAT(folders_, testing::IsEmpty());
  ListAlways({});
  EXPECT_EQ(List(), SE_E_CONNECTOR_REQUEST_FAILED);
}

TEST_F(FolderAccessorTest, HandsAFolderBackAsItWasListedButForItsExtraText) {
  ListAlways({{9, "Name", 7, 0x2, 3, "a\0b", "extra"}});
  ASSERT_EQ(List(), kOk);
  const FolderRecord parent = folders_[0];

  host().On(kZRWhatFolders, [&](FolderRequestBlock* request) {
    const FolderInfo& given = *request->parent;
    EXPECT_STREQ(given.name, "Name");
    EXPECT_STREQ(given.extra, "");
    EXPECT_EQ(std::string(given.key, given.key_length), std::string("a\0b", 3));
    EXPECT_THAT((std::vector<int64_t>{given.first_word, given.section_type, given.flags, request->section_type,
                                      request->section_sub_type, request->option, request->one_3136, request->one_3138,
                                      request->system->SysID}),
                ElementsAre(9, 7, 0x2, 7, 5, 1, 1, 1, kPhone.system_id));
    EXPECT_EQ(FixedText(request->configuration_name), kName);
    EXPECT_EQ(FixedText(request->configuration_folder), folder().path());
    EXPECT_EQ(request->profile->path.view(), configuration().GetProfilePath());
    return 4100;
  });
  EXPECT_EQ(OpenMailFolders(*this, 5)->WhatFolders(&parent, &folders_, kListAllFolders), MakeResult(0x82BC1004));
}

TEST_F(FolderAccessorTest, FindsAFolderAndItsParentByNumber) {
  ASSERT_EQ(accessor_->WhatFolder(FolderNumberOf("Inbox/Work"), &folder_), kOk);
  EXPECT_EQ(folder_.name, "Work");
  ASSERT_EQ(accessor_->WhatParentFolder(folder_.key.Number(), &folder_), kOk);
  EXPECT_EQ(folder_.name, "Inbox");
  EXPECT_EQ(accessor_->WhatParentFolder(folder_.key.Number(), &folder_), SE_E_NO_FOLDER);
}

TEST_F(FolderAccessorTest, OnlyAFewAnswersAboutOneFolderHaveAMeaning) {
  const struct {
    int32_t answer;
    Result folder;
    Result parent;
  } cases[] = {{kConnectorNoData, SE_E_CONNECTOR_NO_DATA, SE_E_CONNECTOR_NO_DATA},
               {kConnectorNoFolder, SE_E_CONNECTOR_REQUEST_FAILED, SE_E_NO_FOLDER},
               {kConnectorCancelled, SE_E_CONNECTOR_REQUEST_FAILED, SE_E_CONNECTOR_REQUEST_FAILED},
               // With the result 0, which would pass for a success.
               {kConnectorReportedError, SE_E_CONNECTOR_REQUEST_FAILED, SE_E_CONNECTOR_REQUEST_FAILED}};
  for (const auto& [answer, folder, parent] : cases) {
    host().Answer(kZRWhatFolder, answer);
    host().Answer(kZRWhatParentFolder, answer);
    EXPECT_EQ(accessor_->WhatFolder(1, &folder_), folder) << answer;
    EXPECT_EQ(accessor_->WhatParentFolder(1, &folder_), parent) << answer;
  }
  host().On(kZRWhatFolder, [](FolderRequestBlock* request) { return ReportError(&request->error, E_ACCESSDENIED); });
  EXPECT_EQ(accessor_->WhatFolder(1, &folder_), E_ACCESSDENIED);
}

TEST_F(FolderAccessorTest, AMissingOrShortReplyIsAnError) {
  Bytes too_few(kFolderListOffset + sizeof(FolderInfo));
  too_few[0] = 200;
  for (const Bytes& reply : {Bytes(), Bytes(2, 1), Bytes(4, 0xFF), too_few}) {
    Reply(kZRWhatFolders, reply);
    EXPECT_EQ(List(), SE_E_CONNECTOR_REQUEST_FAILED) << reply.size();
  }
  for (const Bytes& reply : {Bytes(), Bytes(2, 1), Bytes(sizeof(FolderInfo))}) {
    Reply(kZRWhatFolder, reply);
    EXPECT_EQ(accessor_->WhatFolder(1, &folder_), SE_E_CONNECTOR_REQUEST_FAILED) << reply.size();
  }
  for (const FolderInfo& broken : {FolderInfo{.key_length = 1, .key = "1"}, FolderInfo{.name = "A", .key_length = 1}}) {
    ListAlways({{.name = "Sound"}, broken});
    EXPECT_EQ(List(), SE_E_CONNECTOR_REQUEST_FAILED);
    EXPECT_THAT(folders_, testing::IsEmpty());
  }
  for (const int32_t success_without_reply : {4260, 4262, kConnectorReportedError}) {
    host().Answer(kZRWhatFolders, success_without_reply);
    EXPECT_EQ(List(), SE_E_CONNECTOR_REQUEST_FAILED) << success_without_reply;
  }
}

TEST_F(FolderAccessorTest, SearchesTheTreeForAKey) {
  ASSERT_EQ(Locate("Inbox/Work/Plans"), kOk);
  EXPECT_EQ(folder_.name, "Plans");
  EXPECT_EQ(path_, "Inbox\\Work\\Plans");
  ASSERT_EQ(Locate("Sent"), kOk);
  EXPECT_EQ(path_, "\\Sent");
  EXPECT_EQ(Locate("Nowhere"), SE_E_CONNECTOR_REQUEST_FAILED);

  ASSERT_EQ(FindParent("Inbox/Work/Plans"), kOk);
  EXPECT_EQ(folder_.name, "Work");
  EXPECT_EQ(FindParent("Sent"), SE_E_NO_FOLDER);
  EXPECT_EQ(FindParent("Nowhere"), SE_E_CONNECTOR_REQUEST_FAILED);
}

// A connector may list a key twice: the first place in a depth-first search is the one that counts.
TEST_F(FolderAccessorTest, TheParentOfAKeyListedTwiceIsWhereTheSearchMeetsItFirst) {
  const FolderInfo twice = {.name = "Twice", .key_length = 1, .key = "2"};
  host().On(kZRWhatFolders, [&](FolderRequestBlock* request) {
    if (!request->parent) {
      return ReplyWithFolders(request,
                              {{.name = "First", .flags = kFolderHasSubFolders, .key_length = 1, .key = "1"}, twice});
    }
    return ReplyWithFolders(request, {twice});
  });
  ASSERT_EQ(accessor_->FindParentOfKey(nullptr, &folder_, FolderKey("2")), kOk);
  EXPECT_EQ(folder_.name, "First");
}

TEST_F(FolderAccessorTest, ASearchGoesOnPastAFailedListingAndReportsOnlyALastCancellation) {
  std::string cancelled = "Archive";
  host().On(kZRWhatFolders, [&](FolderRequestBlock* request) {
    const bool cancel = request->parent && request->parent->name == cancelled;
    return cancel ? kConnectorCancelled : host().CallStandIn(kZRWhatFolders, request);
  });
  EXPECT_EQ(Locate("Inbox/Work"), kOk);
  EXPECT_EQ(Locate("Archive/Old"), SE_E_CONNECTOR_REQUEST_FAILED);
  cancelled = "Inbox";
  EXPECT_EQ(Locate("Inbox/Work"), SE_E_CANCELLED);
  EXPECT_EQ(FindParent("Inbox/Work"), SE_E_CONNECTOR_REQUEST_FAILED);
}

TEST_F(FolderAccessorTest, ASearchOfAnEndlessTreeEnds) {
  const FolderInfo loop = {.name = "Loop", .flags = kFolderHasSubFolders, .key_length = 1, .key = "1"};
  ListAlways({loop, loop});
  EXPECT_EQ(Locate("Nowhere"), SE_E_CONNECTOR_REQUEST_FAILED);
}

TEST(FolderEntryPointsTest, AnAccessorNeedsItsEntryPointAndASessionHandle) {
  std::vector<FolderRecord> folders;
  OpenConfiguration bare(HostEntryPoints::kSessionsOnly);
  EXPECT_EQ(OpenMailFolders(bare)->WhatFolders(nullptr, &folders, 0), SE_E_INVALID_OBJECT_STATE);

  OpenConfiguration full;
  full.host().On(kZRBeginSession, [](ConnectorSessionRequest*, ConnectorSessionBlock* block) {
    block->session = 0xFFFFFFFF;
    return 0;
  });
  EXPECT_EQ(OpenMailFolders(full)->WhatFolders(nullptr, &folders, 0), SE_E_INVALID_OBJECT_STATE);
  EXPECT_EQ(full.host().CallCount(kZRWhatFolders), 0);
}

}  // namespace
}  // namespace zrbond::test
