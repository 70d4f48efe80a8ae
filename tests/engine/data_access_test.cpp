/*
 * Exercises the data access object that the engine hands out for one connector and section type:
 * reading records, passing attachments, making record templates and choosing folders. Reading and
 * attachment transfer place their request in the engine's shared TranslatorContext and start a
 * run; a hook on TranslateEx inspects the request while that run is going on. Once the call
 * returns, the tests check that the request has left the context, after failures as well. The
 * template tests instead alter the stored field lists between obtaining the access and using it.
 */
#include <cstring>

#include "connector_host/folder_key.h"
#include "engine/system_lookup.h"
#include "peers/attachment_transfer.h"
#include "peers/record_interfaces.h"
#include "support/engine_fixture/engine_fixture.h"
#include "support/record_helpers.h"
#include "tables/table_database_access.h"
#include "tables/table_walks.h"
#include "tables/whole_records.h"

namespace zrbond::test {
namespace {

using testing::ElementsAre;

class DataAccessTest : public EngineFixture {
 protected:
  // Uses EXPECT because the ASSERT macros cannot be used in a function that returns a value. A
  // failure therefore comes back as an empty pointer, which the caller has to check before using
  // it.
  Owned<IConnectorDataAccess> AccessTo(int32_t type) {
    Owned<IConnectorDataAccess> access;
    EXPECT_EQ(engine_->GetConnectorDataAccess(&kDesk.class_id, type, 0, Out(access)), kOk);
    return access;
  }

  // Call this after a run. The context outlives the run, while the query, target and handler
  // belong to the caller, so a pointer left behind could dangle in the next run.
  void ExpectRequestWithdrawn() {
    const TranslatorContext& context = engine_->context();
    // The unary plus makes a plain temporary, so that EXPECT_EQ does not bind a reference to the
    // field itself.
    EXPECT_EQ(+context.run_flags, 0u);
    EXPECT_FALSE(context.read_records || context.read_query || context.transfer || context.transfer_target ||
                 context.transfer_handler);
    EXPECT_EQ(context.state & kTranslatorStateSessionOpen, 0);
  }
};

// Asking for access changes the stored pairing: the section starts out paired with Tablet, two
// refused requests leave it that way, and the first accepted one pairs it with Desk.
TEST_F(DataAccessTest, PairsTheSectionWithTheConnectorButNeverAnUnrelatedOne) {
  Pair(kAppointments, kTablet);
  Owned<IConnectorDataAccess> access;
  // Phone's addresses stand where Desk has its appointments.
  EXPECT_EQ(engine_->GetConnectorDataAccess(&kPhone.class_id, kSectionTypeAddresses, 0, Out(access)),
            SE_E_CONNECTOR_MISMATCH);
  EXPECT_EQ(engine_->GetConnectorDataAccess(&kDesk.class_id, kSectionTypeExpenses, 0, Out(access)), SE_E_CODE_15368);
  EXPECT_EQ(ProfileOf(kAppointments)->partner_name.view(), "Tablet");

  ASSERT_TRUE(AccessTo(kSectionTypeAppointments));
  EXPECT_EQ(ProfileOf(kAppointments)->partner_name.view(), "Desk");
  // Changes the profile after pairing, so that the second request shows that a section already
  // paired with the right connector is not set up afresh, which would lose the option.
  EditSection(*engine_, kAppointments, [](ISectionData& data) { return data.SetOption(1); });
  ASSERT_TRUE(AccessTo(kSectionTypeAppointments));
  EXPECT_EQ(+ProfileOf(kAppointments)->option, 1);
}

TEST_F(DataAccessTest, ReadsRecordsInARunOfItsOwn) {
  const auto access = AccessTo(kSectionTypeAddresses);
  const char query[] = "query";
  // The request is in the context during the run, so its contents have to be checked in this hook
  // and not after ReadRecords returns.
  translator_.hooks["TranslateEx"] = [&](TranslatorContext& context) {
    EXPECT_EQ(+context.run_flags, 0x4000000u);
    EXPECT_EQ(static_cast<const void*>(context.read_query), query);
    const std::vector<FieldDefinition> fields = DefinitionsOf({{"Label", "Name"}});
    IPrivRecord* record = nullptr;
    EXPECT_EQ(static_cast<IPrivRecordList*>(context.read_records)->AddRecordFromDefinitions(&record, fields.data(), 1),
              kOk);
    // Stands for a translator that changes the value it was given. The caller's 10 reaches the
    // context, becomes 11 here and is copied back to the caller's variable, as checked below.
    ++context.read_value;
  };
  Owned<IRecordList> records;
  uint32_t value = 10;
  ASSERT_EQ(access->ReadRecords(Out(records), &value, query), kOk);
  int32_t count = 0;
  EXPECT_EQ(records->GetCount(&count), kOk);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(value, 11u);
  EXPECT_EQ(DirectionOf(*engine_, kAddresses), 6);
  ExpectRequestWithdrawn();

  // The output list may be left out, but the query may not.
  EXPECT_EQ(access->ReadRecords(nullptr, &value, query), kOk);
  EXPECT_EQ(access->ReadRecords(nullptr, &value, nullptr), SE_E_NULL_POINTER);
  // Makes TranslateEx answer 7, which surfaces as SE_E_FILE_ACCESS. The variable still holds the
  // list of the first read, so the check that it is empty shows that a failed read does not leave
  // an old result behind.
  translator_.answers["TranslateEx"] = {7};
  EXPECT_EQ(access->ReadRecords(Out(records), &value, query), SE_E_FILE_ACCESS);
  EXPECT_FALSE(records);
  ExpectRequestWithdrawn();
}

// Serves one content and notes what it was asked for.
class ContentHandler final : public IAttachmentData {
 public:
  // The length goes in as the capacity in characters, here 100. The handler has to release the
  // attachment it is given, and it keeps a copy of the ID, not the object.
  [[nodiscard]] Result Open(IAttachment* attachment) override {
    Char id[100] = {};
    uint32_t length = std::size(id);
    EXPECT_EQ(attachment->GetContentID(id, &length), kOk);
    opened.emplace_back(id);
    attachment->Release();
    return kOk;
  }
  // The size goes in as the buffer's capacity and comes out as the bytes delivered: 32 becomes 11
  // for "the content". No read position is kept, so a second call delivers the same bytes again,
  // and a caller that loops until it gets zero bytes would not end.
  [[nodiscard]] Result Read(uint32_t* size, void* buffer) override {
    *size = static_cast<uint32_t>(std::min<size_t>(*size, content.size()));
    content.copy(static_cast<char*>(buffer), *size);
    return kOk;
  }
  [[nodiscard]] Result Rewind() override { return kOk; }
  [[nodiscard]] Result Close() override {
    // Goes into the same list as the IDs, so that one comparison checks both which content was
    // opened and that closing came after it.
    opened.push_back(u"closed");
    return kOk;
  }
  // Does nothing because the handler lives on the test's stack and must not delete itself.
  void Release() override {}

  std::string content = "the content";
  std::vector<std::u16string> opened;
};

// The direction of control turns round here: the engine starts the translator, and the translator
// calls back through context.transfer, which passes Open, Read and Close on to the host's handler.
TEST_F(DataAccessTest, LetsTheConnectorPullAttachmentsFromTheHostInARunOfItsOwn) {
  const auto access = AccessTo(kSectionTypeAddresses);
  ContentHandler handler;
  const char source[] = "source";
  const char target[] = "target";
  std::string pulled;
  translator_.hooks["TranslateEx"] = [&](TranslatorContext& context) {
    EXPECT_EQ(+context.run_flags, 0x8000000u);
    EXPECT_EQ(context.transfer_target, static_cast<const void*>(target));
    EXPECT_EQ(context.transfer_handler, &handler);
    ASSERT_TRUE(context.transfer);
    // The headers list two contents and the second is wanted, so a transfer that simply took the
    // first would hand "one" to the handler and fail the check on its list.
    ASSERT_EQ(context.transfer->Open("--\r\nContent-ID: one\r\n--\r\nContent-ID: two\r\n", "two"), kOk);
    char buffer[32] = {};
    uint32_t size = sizeof(buffer);
    EXPECT_EQ(context.transfer->Read(&size, buffer), kOk);
    pulled.assign(buffer, size);
    EXPECT_EQ(context.transfer->Close(), kOk);
  };
  ASSERT_EQ(access->TransferAttachments(source, target, &handler), kOk);
  EXPECT_EQ(pulled, "the content");
  EXPECT_THAT(handler.opened, ElementsAre(u"two", u"closed"));
  EXPECT_EQ(DirectionOf(*engine_, kAddresses), 6);
  ExpectRequestWithdrawn();

  // Forgets the calls of the successful run, so that the check below sees the two refused calls
  // alone. A null source or target must be turned down before a session begins.
  translator_.calls.clear();
  EXPECT_EQ(access->TransferAttachments(source, nullptr, &handler), SE_E_NULL_POINTER);
  EXPECT_EQ(access->TransferAttachments(nullptr, target, &handler), SE_E_NULL_POINTER);
  EXPECT_THAT(translator_.calls, testing::Not(testing::Contains(testing::StartsWith("BeginSession"))));

  translator_.answers["TranslateEx"] = {7};
  EXPECT_EQ(access->TransferAttachments(source, target, &handler), SE_E_FILE_ACCESS);
  ExpectRequestWithdrawn();
}

TEST_F(DataAccessTest, ATemplateMakesRecordsWithTheSectionsFields) {
  const auto access = AccessTo(kSectionTypeTodos);
  Owned<IRecordList> records;
  ASSERT_EQ(access->GetRecordTemplate(Out(records)), kOk);
  // Shutting down before the list is used shows that a template works without the session. The
  // access object does not, as the last check of this test shows.
  ASSERT_EQ(engine_->Shutdown(), kOk);

  IRecord* record = nullptr;  // the list's own
  ASSERT_EQ(records->AddNewRecord(&record), kOk);
  // Desk's to-do fields, in the order of its field list.
  const std::vector<std::pair<std::u16string, uint32_t>> expected = {
      {u"_UniqueID", 19120}, {u"Subject", 19200},   {u"Due Date", 19020},
      {u"Priority", 19240},  {u"Completed", 19070}, {u"Notes", 19230},
  };
  std::vector<std::pair<std::u16string, uint32_t>> fields;
  for (int32_t i = 0; i < Got(*record, &IRecord::GetFieldCount); ++i) {
    IRecordField* got = nullptr;
    ASSERT_EQ(record->GetField(i, &got), kOk);
    // GetField hands over a reference, and Owned gives it back at the end of each pass.
    const Owned<IRecordField> field(got);
    fields.emplace_back(GotText(*field, &IRecordField::GetName), Got(*field, &IRecordField::GetMapCode));
  }
  // Compares whole vectors, so a different order or an extra field fails as well as a wrong name
  // or map code.
  EXPECT_EQ(fields, expected);
  EXPECT_EQ(access->GetRecordTemplate(Out(records)), SE_E_INVALID_OBJECT_STATE);
}

TEST_F(DataAccessTest, GivesNoTemplateForASectionWithoutAFieldList) {
  // The access is obtained while the field list still exists, so that it is GetRecordTemplate that
  // meets the gap.
  const auto access = AccessTo(kSectionTypeTodos);
  const Result deleted = WithTables(engine_->configuration(), [](TableDatabase& tables) {
    // The indexes are collected in full before the first deletion, so deleting does not disturb
    // the walk that finds them.
    for (const int index : FieldListIndexesOf(tables, kDesk.system_id, kSectionTypeTodos)) {
      RETURN_IF_FAILED(ResultFromTableError(ZRTBDeleteFieldList(tables, index)));
    }
    return kOk;
  });
  ASSERT_EQ(deleted, kOk);
  Owned<IRecordList> records;
  EXPECT_EQ(access->GetRecordTemplate(Out(records)), SE_E_NOT_FOUND);
  EXPECT_FALSE(records);
  EXPECT_EQ(access->GetRecordTemplate(nullptr), SE_E_NULL_POINTER);
}

TEST_F(DataAccessTest, GivesNoTemplateWhenTheSectionsFieldListIsDamaged) {
  const auto access = AccessTo(kSectionTypeTodos);
  // An intact copy of the list further on must not stand in for it.
  const Result damaged = WithTables(engine_->configuration(), [](TableDatabase& tables) {
    const std::vector<int> indexes = FieldListIndexesOf(tables, kDesk.system_id, kSectionTypeTodos);
    // With more than one list it would be unclear which one the engine reads, and damaging the
    // first might prove nothing.
    if (indexes.size() != 1) return E_FAIL;
    FieldList list;
    RETURN_IF_FAILED(ResultFromTableError(ZRTBReadFieldList(tables, indexes[0], &list)));
    RETURN_IF_FAILED(ResultFromTableError(ZRTBAddFieldList(tables, ZRTBFindFreeFieldList(tables), list)));
    Bytes stored = RecordBytes(list);
    FieldListRecord head = list.head;
    // The head now promises one field more than the record holds, while the stored bytes keep
    // their length. A reader that trusted the count would run past the end of the record.
    head.COUNT = static_cast<int16_t>(list.fields.size() + 1);
    std::memcpy(stored.data(), &head, sizeof(head));
    FieldListSlot& slot = TableDatabaseAccess::Of(tables).field_lists[indexes[0]];
    // The rewrite may move the record and reports its place through this variable. The slot has to
    // take over the new offset, or it would go on pointing at the old place.
    int32_t offset = slot.offset;
    RETURN_IF_FAILED(ResultFromTableError(RecordFileRewrite(TableDatabaseAccess::FileOf(tables), &offset, stored)));
    slot.offset = offset;
    return kOk;
  });
  ASSERT_EQ(damaged, kOk);
  Owned<IRecordList> records;
  EXPECT_EQ(access->GetRecordTemplate(Out(records)), SE_E_NOT_FOUND);
  EXPECT_FALSE(records);
}

TEST_F(DataAccessTest, ListsAndSelectsFoldersWhereThereAreAny) {
  Owned<IFolderList> folders;
  // A section type without folders is no error: the call succeeds and leaves the list empty, so
  // callers must check the pointer as well as the result.
  EXPECT_EQ(AccessTo(kSectionTypeTodos)->GetFolderList(Out(folders)), kOk);
  EXPECT_FALSE(folders);

  MakeMailFolder("desk", "Inbox");
  MakeMailFolder("desk", "Archive");
  const auto access = AccessTo(kSectionTypeEmail);
  ASSERT_EQ(access->GetFolderList(Out(folders)), kOk);
  int32_t count = 0;
  EXPECT_EQ(folders->GetCount(&count), kOk);
  EXPECT_EQ(count, 2);

  const std::string key = standin::FolderKeyOf("Archive");
  // Keys are passed with their length and without a terminator, hence 11 for "no such key". An
  // unknown key does not fail the call or keep the valid one after it from being selected.
  const FolderSelection selection[] = {{"no such key", 11}, {key.data(), static_cast<uint32_t>(key.size())}};
  ASSERT_EQ(access->SelectFolders(selection, 2), kOk);
  Owned<IFolderMap> map;
  ASSERT_EQ(engine_->GetFolderMap(kMail, Out(map)), kOk);
  // Looks the key up through the engine's own folder map, to show that the selection reached the
  // shared configuration and not just the access object.
  EXPECT_EQ(map->GetMappedFolderById(key.data(), static_cast<int32_t>(key.size()), Out(folders)), kOk);

  // With this file read-only the same selection fails, so SelectFolders reports a change it cannot
  // store. The attribute is taken off again below.
  ASSERT_EQ(platform::SetReadOnly(ConfigurationFile("zrbond.zpf"), true), platform::Error::kOk);
  EXPECT_EQ(access->SelectFolders(selection, 2), SE_E_CODE_15352);
  EXPECT_EQ(platform::SetReadOnly(ConfigurationFile("zrbond.zpf"), false), platform::Error::kOk);
}

}  // namespace
}  // namespace zrbond::test
