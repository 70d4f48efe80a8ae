// A host's direct access to Desk's sections, in a configuration whose main system is Desk.
#include <map>
#include <string>
#include <vector>

#include "system/system_fixture.h"

namespace zrbond::test {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;

// The section types of Desk's addresses and mail, as its tables give them.
constexpr int32_t kAddressesType = 3;
constexpr int32_t kMailType = 7;

constexpr char kInbox[] = "desk/mail/Inbox/messages.txt";
constexpr char kArchive[] = "desk/mail/Archive/messages.txt";

std::u16string NameOf(IConnectorField& field) { return GotText(field, &IConnectorField::GetName); }

// The two fallback texts tell failures apart in a comparison: "(no field)" means that the record
// has no field of that name, "(none)" that the field is there but its text could not be got.
std::string TextOf(IRecord& record, std::u16string_view name) {
  for (int32_t i = 0; i < Got(record, &IRecord::GetFieldCount); ++i) {
    Owned<IRecordField> field;
    EXPECT_EQ(record.GetField(i, Out(field)), kOk);
    if (NameOf(*field) != name) continue;
    Char text[1000] = {};
    // Goes in as the room in characters and comes back as the length including the terminating
    // null, hence the one taken off below: "Lunch" comes back as 6 and gives 5 characters.
    int32_t size = static_cast<int32_t>(std::size(text));
    if (Failed(field->GetText(text, &size))) return "(none)";
    return std::string(text, text + size - 1);  // the samples are ASCII
  }
  return "(no field)";
}

// Each record's value of one field.
std::vector<std::string> Column(IRecordList& records, std::u16string_view name) {
  std::vector<std::string> values;
  for (int32_t i = 0; i < Got(records, &IRecordList::GetCount); ++i) {
    Owned<IRecord> record;
    EXPECT_EQ(records.GetRecord(i, Out(record)), kOk);
    values.push_back(TextOf(*record, name));
  }
  return values;
}

// Serves one content for any attachment and notes each that is opened.
class ContentHandler final : public IAttachmentData {
 public:
  // Takes over the caller's reference: the Content-ID has to be read before the release, after
  // which the attachment must not be touched. Setting `served` back to 0 gives each attachment the
  // whole content, not what the last one left over.
  [[nodiscard]] Result Open(IAttachment* attachment) override {
    Char id[100] = {};
    uint32_t length = std::size(id);
    EXPECT_EQ(attachment->GetContentID(id, &length), kOk);
    opened.emplace_back(id);
    attachment->Release();
    served = 0;
    return kOk;
  }
  // Hands the content out in parts of three bytes, to show that a connector reads on until the last part.
  [[nodiscard]] Result Read(uint32_t* size, void* buffer) override {
    // The smallest of the buffer's room, three bytes and what is left, so neither the buffer nor
    // the content is overrun. The 22 bytes go out as seven parts of 3 and one of 1, given room for
    // 3.
    const size_t part = std::min<size_t>({*size, 3, content.size() - served});
    content.copy(static_cast<char*>(buffer), part, served);
    served += part;
    *size = static_cast<uint32_t>(part);
    // Despite its name, the SE_E_ code here means that more is to come, and it accompanies valid
    // bytes. kOk comes with the last part: after 21 bytes the answer is still the code, after 22
    // it is kOk.
    return served < content.size() ? SE_E_NO_ATTACHMENT_CONTENT : kOk;
  }
  [[nodiscard]] Result Rewind() override {
    served = 0;
    return kOk;
  }
  [[nodiscard]] Result Close() override { return kOk; }
  // Does nothing because the handler is a local variable of the test, which reads `opened` after
  // the transfers.
  void Release() override {}

  std::string content = "Minutes of the meeting";
  size_t served = 0;
  std::vector<std::u16string> opened;
};

class DataAccessTest : public SystemFixture {
 protected:
  DataAccessTest() {
    // The doubled backslashes put a literal \n into the store, which keeps the attachment's own
    // lines within the single Attachments line. Real line breaks end a field, and an empty line
    // ends the record.
    folder_.Write(kInbox,
                  "_UniqueID: 1\nFrom: ada@example.org\nSubject: Minutes\n"
                  "Attachments: --\\nContent-ID: minutes.txt\\nContent-Type: text/plain\\n\n\n"
                  "_UniqueID: 2\nFrom: alan@example.org\nSubject: Lunch\n\n");
    folder_.Write(kArchive, "_UniqueID: 3\nFrom: grace@example.org\nSubject: Old news\n\n");
    folder_.Write("desk/addresses.txt", "_UniqueID: 1\nLast Name: Lovelace\n\n_UniqueID: 2\nLast Name: Turing\n\n");
    session_ = Create(kDesk, u"Access");
  }

  Owned<IConnectorDataAccess> AccessTo(int32_t type) {
    Owned<IConnectorDataAccess> access;
    EXPECT_EQ(session_->GetConnectorDataAccess(&kDesk.class_id, type, 0, Out(access)), kOk);
    return access;
  }

  // The connector's keys of its top-level folders, by name.
  static std::map<std::u16string, std::string> FolderKeys(IConnectorDataAccess& access) {
    Owned<IFolderList> folders;
    EXPECT_EQ(access.GetFolderList(Out(folders)), kOk);
    std::map<std::u16string, std::string> keys;
    // EXPECT_EQ does not leave the function, so a list that was not handed out has to be checked
    // for here. The map is then empty and the caller's check of the keys fails.
    for (int32_t i = 0; folders && i < Got(*folders, &IFolderList::GetCount); ++i) {
      Owned<IFolder> folder;
      EXPECT_EQ(folders->GetItem(i, Out(folder)), kOk);
      char key[100] = {};
      int32_t size = sizeof(key);
      EXPECT_EQ(folder->GetId(key, &size), kOk);
      // The size is taken as it comes back, without the one that TextOf takes off for a
      // terminating null.
      keys[GotText(*folder, &IFolder::GetName)] = std::string(key, size);
    }
    return keys;
  }

  // Whole file contents, so that comparing two calls shows any change to a store, not just changed
  // records.
  std::vector<std::string> StoreTexts() const {
    return {folder_.Read(kInbox), folder_.Read(kArchive), folder_.Read("desk/addresses.txt")};
  }

  EngineSession session_;
};

TEST_F(DataAccessTest, ReadsTheRecordsOfTheFoldersThatTheHostChoseAndChangesNoStore) {
  const std::vector<std::string> stores = StoreTexts();
  const auto access = AccessTo(kMailType);
  const std::map<std::u16string, std::string> keys = FolderKeys(*access);
  ASSERT_THAT(keys, UnorderedElementsAre(testing::Key(u"Archive"), testing::Key(u"Inbox")));
  const std::string& inbox = keys.at(u"Inbox");
  // The selection points into the string in `keys` and holds no copy, so the map has to outlive
  // its use.
  const FolderSelection selection[] = {{inbox.data(), static_cast<uint32_t>(inbox.size())}};
  ASSERT_EQ(access->SelectFolders(selection, 1), kOk);

  Owned<IRecordList> records;
  // Goes in as the most records wanted and comes back as the number read. 0 sets no limit: both
  // Inbox records come.
  uint32_t value = 0;
  ASSERT_EQ(access->ReadRecords(Out(records), &value, ""), kOk);
  EXPECT_EQ(value, 2u);
  EXPECT_THAT(Column(*records, u"Subject"), ElementsAre("Minutes", "Lunch"));
  EXPECT_THAT(Column(*records, u"_FolderID"), ElementsAre(inbox, inbox));

  // One folder by its key, and at most one record.
  const std::string archive = keys.at(u"Archive");
  // Set again because the call before left its count of 2 here. Only Inbox is selected, yet a key
  // given outright reads Archive.
  value = 1;
  ASSERT_EQ(access->ReadRecords(Out(records), &value, archive.c_str()), kOk);
  EXPECT_EQ(value, 1u);
  EXPECT_THAT(Column(*records, u"Subject"), ElementsAre("Old news"));

  // The addresses hold two records, so getting Lovelace alone shows that the limit cuts the list.
  value = 1;
  ASSERT_EQ(AccessTo(kAddressesType)->ReadRecords(Out(records), &value, ""), kOk);
  EXPECT_THAT(Column(*records, u"Last Name"), ElementsAre("Lovelace"));

  EXPECT_EQ(StoreTexts(), stores);
  EXPECT_FALSE(folder_.Has("Access/SyncStatus.stg"));
}

TEST_F(DataAccessTest, GivesATemplateWithTheSectionsFields) {
  Owned<IRecordList> records;
  ASSERT_EQ(AccessTo(kMailType)->GetRecordTemplate(Out(records)), kOk);
  IRecord* record = nullptr;  // the list's own
  ASSERT_EQ(records->AddNewRecord(&record), kOk);
  std::vector<std::u16string> names;
  for (int32_t i = 0; i < Got(*record, &IRecord::GetFieldCount); ++i) {
    Owned<IRecordField> field;
    ASSERT_EQ(record->GetField(i, Out(field)), kOk);
    names.push_back(NameOf(*field));
  }
  EXPECT_THAT(names, ElementsAre(u"_UniqueID", u"_FolderID", u"From", u"To", u"Cc", u"Subject", u"Date", u"Time",
                                 u"Body", u"Attachments", u"Read"));
}

TEST_F(DataAccessTest, HandsTheConnectorTheAttachmentsOfARecord) {
  const auto access = AccessTo(kMailType);
  // A copy, not a reference: the map that FolderKeys returns is gone at the end of this statement.
  const std::string inbox = FolderKeys(*access).at(u"Inbox");
  const FolderSelection selection[] = {{inbox.data(), static_cast<uint32_t>(inbox.size())}};
  ASSERT_EQ(access->SelectFolders(selection, 1), kOk);

  ContentHandler handler;
  const int unused = 0;
  ASSERT_EQ(access->TransferAttachments(&unused, "1", &handler), kOk);
  EXPECT_THAT(handler.opened, ElementsAre(u"minutes.txt"));
  // Desk keeps a content under its Content-ID in hexadecimal.
  EXPECT_EQ(folder_.Read("desk/mail.attachments/.contents/6d696e757465732e747874"), "Minutes of the meeting");

  // A record without attachments has nothing to take; one that does not exist is reported.
  EXPECT_EQ(access->TransferAttachments(&unused, "2", &handler), kOk);
  EXPECT_EQ(access->TransferAttachments(&unused, "9", &handler), SE_E_NOT_FOUND);
  // A key shaped like a path must get the same answer as an unknown one, even though it ends in
  // the key of an existing record.
  EXPECT_EQ(access->TransferAttachments(&unused, "../1", &handler), SE_E_NOT_FOUND);
  // Still the one opening of the first transfer: neither the record without attachments nor the
  // two failed lookups reached the handler.
  EXPECT_EQ(handler.opened.size(), 1u);
}

}  // namespace
}  // namespace zrbond::test
