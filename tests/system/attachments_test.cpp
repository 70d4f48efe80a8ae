// Attachments of mail through real runs: their contents go along to the other connector, are kept once in the status
// store for the summary, and come back to the host byte for byte.
#include <random>
#include <string>

#include "platform/compound_file.h"
#include "support/getters.h"
#include "system/system_fixture.h"

namespace zrbond::test {
namespace {

const int32_t kMail = kDesk.sections.mail;

constexpr char kDeskInbox[] = "desk/mail/Inbox/messages.txt";
constexpr char kPhoneInbox[] = "phone/mail/Inbox/messages.txt";
// The stand-in connectors keep a content under the bytes of its Content-ID in hexadecimal.
constexpr char kDeskContent[] = "desk/mail.attachments/.contents/7265706f72742d31";
// Both sides use the same last part, so finding the file here also shows that the Content-ID
// survived the copy.
constexpr char kPhoneContent[] = "phone/mail.attachments/.contents/7265706f72742d31";

// In a store, a line break inside a value is written \n.
constexpr char kMessage[] =
    "Subject: Quarterly report\n"
    "From: ada@example.org\n"
    "To: \"Lee, Ann\" <ann@example.org>, bob@example.org\n"
    "Attachments: --\\nContent-ID: report-1\\nContent-Type: application/pdf\\nContent-Description: Report\\n\n";

// The fixed seed gives the same bytes at each run, so a failure repeats.
std::string RandomBytes(size_t size) {
  std::mt19937 random(5);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

class AttachmentsTest : public SystemFixture {
 protected:
  // The stores are written before the session is created. Desk's mail holds one message with its
  // content and Phone's holds none, so the first run has one record to add to Phone. The content
  // is 3 * 1024 * 1024 + 17 = 3145745 bytes, which is no whole number of 64 KB parts, so reading
  // it back has to cope with a part that is not full.
  AttachmentsTest() : content_(RandomBytes(3 * 1024 * 1024 + 17)) {
    folder_.Write(kDeskInbox, kMessage);
    folder_.Write(kPhoneInbox, "# Nothing yet\n");
    folder_.Write(kDeskContent, content_);
    session_ = Create();
    EXPECT_EQ(session_->SetSectionConnector(kMail, &kPhone.class_id), kOk);
    Owned<IFolderMap> map;
    EXPECT_EQ(session_->GetFolderMap(kMail, Out(map)), kOk);
    int32_t saved = 0;
    EXPECT_EQ(map->Save(&saved), kOk);
    EditSection(*session_, kMail, [](ISectionData& data) {
      ISyncSummarySettings* summary = nullptr;
      const Result got = data.GetSummarySettings(&summary);
      if (Failed(got)) return got;
      // The expected counts of the rotation test below follow from this limit.
      EXPECT_EQ(summary->SetMaxCount(2), kOk);
      EXPECT_EQ(summary->SetParameters(1, 0), kOk);  // keep attachments, of any size
      summary->Release();
      return data.SetEnabled(1);
    });
  }

  [[nodiscard]] Result Sync() { return session_->Synchronize(kMail, nullptr); }

  // The record that the latest run added to Phone's mail.
  Owned<IRecord> AddedToPhone(Owned<ISyncStatus>* status) {
    // Goes into the caller's pointer, so that the status is still held while the caller works with
    // the record.
    EXPECT_EQ(session_->GetSyncStatus(Out(*status)), kOk);
    Owned<ISyncResult> result;
    EXPECT_EQ((*status)->GetSyncResult(kMail, Out(result), kOtherSide), kOk);
    Owned<IRecordList> list;
    EXPECT_EQ(result->GetRecordList(kSyncRecordsAdded, Out(list), nullptr), kOk);
    if (!list || Got(*list, &IRecordList::GetCount) != 1) {
      ADD_FAILURE() << "no record added";
      return nullptr;
    }
    Owned<IRecord> record;
    EXPECT_EQ(list->GetRecord(0, Out(record)), kOk);
    return record;
  }

  // Compares whole names in field order and gives the first match, or null, which the callers
  // assert against.
  static Owned<IRecordField> FieldNamed(IRecord& record, std::u16string_view name) {
    for (int32_t i = 0; i < Got(record, &IRecord::GetFieldCount); ++i) {
      Owned<IRecordField> field;
      EXPECT_EQ(record.GetField(i, Out(field)), kOk);
      if (GotText(*field, &IConnectorField::GetName) == name) return field;
    }
    return nullptr;
  }

  // Streams an attachment's content back in parts, as a host does.
  static std::string StreamBack(IRecordField& field) {
    IAttachments* raw = nullptr;
    EXPECT_EQ(field.GetObject(kFieldViewAttachments, reinterpret_cast<void**>(&raw)), kOk);
    // Takes over the reference that GetObject gave, so each return below releases it.
    const Owned<IAttachments> attachments(raw);
    if (!attachments) return "<no view>";
    const Owned<IAttachment> attachment = GotItem<IAttachment>(*attachments, 0);
    if (attachment) {
      ExpectTwoMoreReferences(*attachments);  // as a host that keeps them in two places
      ExpectTwoMoreReferences(*attachment);
    }
    Owned<IAttachmentData> data;
    EXPECT_EQ(attachments->GetAttachmentData(Out(data)), kOk);
    if (!data || !attachment) return "<no data>";
    EXPECT_EQ(data->Open(attachment.get()), kOk);
    std::string content;
    for (int part = 0; part < 10'000; ++part) {
      std::string buffer(64 * 1024, '\0');
      // Carries the room in the buffer in and the number of bytes read out. It is set afresh for
      // each part, because the last answer may have been smaller.
      auto size = static_cast<uint32_t>(buffer.size());
      const Result result = data->Read(&size, buffer.data());
      content.append(buffer, 0, size);
      // kOk marks the last part, while SE_E_NO_ATTACHMENT_CONTENT, though named as an error, lets
      // the loop go on to the next one. With full parts, 3145745 bytes take 48 of 65536 and one of
      // 17. The loop's limit turns a stream that never ends into a failed comparison.
      if (result == kOk) break;
      if (result != SE_E_NO_ATTACHMENT_CONTENT) return "<read failed>";
    }
    EXPECT_EQ(data->Close(), kOk);
    return content;
  }

  // How many stored runs name each content, by the store's own counts.
  std::vector<uint32_t> StoredContentCounts() const {
    platform::CompoundFile file;
    EXPECT_EQ(file.Open(folder_.Path("Work/SyncStatus.stg"), platform::StorageAccess::kRead), kOk);
    platform::Storage contents;
    std::vector<platform::StorageElement> elements;
    // An absent storage gives the same empty list as one without contents, which is what the
    // rotation test expects in the end.
    if (Failed(file.root().OpenStorage("AttachmentsContentData", &contents)) || Failed(contents.List(&elements))) {
      return {};
    }
    std::vector<uint32_t> counts;
    for (const platform::StorageElement& element : elements) {
      platform::Stream stream;
      uint32_t count = 0;
      EXPECT_EQ(contents.OpenStream(element.name, &stream), kOk);
      EXPECT_EQ(stream.ReadExactly(&count, sizeof count), kOk);
      // A stream is a four-byte count followed by the content: 4 + 3145745 = 3145749 bytes.
      EXPECT_EQ(element.size, sizeof count + 3 * 1024 * 1024 + 17);
      counts.push_back(count);
    }
    return counts;
  }

  std::string content_;
  // As a member of the derived class it is destroyed before the base's folder_, so the session is
  // gone by the time the folder is removed.
  EngineSession session_;
};

TEST_F(AttachmentsTest, TheHostStreamsAStoredAttachmentBackAfterARun) {
  ASSERT_EQ(Sync(), kOk);
  EXPECT_EQ(folder_.Read(kPhoneContent), content_);  // copied along with the message
  {
    Owned<ISyncStatus> status;
    const Owned<IRecord> record = AddedToPhone(&status);
    ASSERT_TRUE(record);
    // Desk's Attachments and To arrive under Phone's own field names, Files and Recipients.
    const Owned<IRecordField> files = FieldNamed(*record, u"Files");
    ASSERT_TRUE(files);
    // A mismatch reports just false here, not two strings of three megabytes.
    EXPECT_TRUE(StreamBack(*files) == content_);

    const Owned<IRecordField> recipients = FieldNamed(*record, u"Recipients");
    ASSERT_TRUE(recipients);
    IRecipients* raw = nullptr;
    ASSERT_EQ(recipients->GetObject(kFieldViewRecipients, reinterpret_cast<void**>(&raw)), kOk);
    const Owned<IRecipients> view(raw);
    // The comma inside the quotes does not part two recipients.
    EXPECT_EQ(Got(*view, &IRecipients::GetCount), 2);
    const Owned<IRecipient> first = GotItem<IRecipient>(*view, 0);
    ASSERT_TRUE(first);
    ExpectTwoMoreReferences(*record);
    ExpectTwoMoreReferences(*view);
    ExpectTwoMoreReferences(*first);
    EXPECT_EQ(GotText(*first, &IRecipient::GetName), u"Lee, Ann");
    EXPECT_EQ(Got(*view, &IRecipients::GetCount), 2);
  }
  EXPECT_THAT(folder_.Read(kPhoneInbox), testing::HasSubstr("Recipients: \"Lee, Ann\" <ann@example.org>"));
}

TEST_F(AttachmentsTest, UnchangedContentIsStoredOnceAndGoesWithTheLastRunThatNamesIt) {
  ASSERT_EQ(Sync(), kOk);
  ASSERT_EQ(Sync(), kOk);
  // One stream with a count of 2: the second run named the same content, and no second copy was
  // made.
  EXPECT_EQ(StoredContentCounts(), std::vector<uint32_t>{2});

  // The message loses its attachment; the two runs that named it are kept, then rotated out one by one.
  std::string inbox = folder_.Read(kDeskInbox);
  const size_t attachments = inbox.find("Attachments:");
  ASSERT_NE(attachments, std::string::npos);
  // Erases up to and including the line's own newline; the breaks inside the value are a backslash
  // and an n, which find passes over. With the word at 10 and the newline at 50, the count is 50 +
  // 1 - 10 = 41.
  folder_.Write(kDeskInbox, inbox.erase(attachments, inbox.find('\n', attachments) + 1 - attachments));
  ASSERT_EQ(Sync(), kOk);
  // The count of 2 shows that the first two runs are both still kept beside the third. The fourth
  // run then drops the first, which leaves 1, and the fifth drops the second, and the content goes
  // with it.
  EXPECT_EQ(StoredContentCounts(), std::vector<uint32_t>{2});
  ASSERT_EQ(Sync(), kOk);
  EXPECT_EQ(StoredContentCounts(), std::vector<uint32_t>{1});
  ASSERT_EQ(Sync(), kOk);
  EXPECT_EQ(StoredContentCounts(), std::vector<uint32_t>{});
}

// A meeting's attendees go along with it, and a host reads them from the run's results through the attendee view.
TEST_F(AttachmentsTest, AMeetingsAttendeesReachTheOtherSideAndTheResults) {
  const int32_t appointments = kDesk.sections.appointments;
  folder_.Write(
      "desk/appointments.txt",
      "Subject: Review\nStart Date: 20270115\nAttendees: A;1=1;7=ann@example.org;9=Lee, Ann\\nA;1=2;9=Room 4\n");
  folder_.Write("phone/appointments.txt", "# Nothing yet\n");
  ASSERT_EQ(session_->SetSectionConnector(appointments, &kPhone.class_id), kOk);
  EditSection(*session_, appointments, [](ISectionData& data) { return data.SetEnabled(1); });
  ASSERT_EQ(session_->Synchronize(appointments, nullptr), kOk);
  // The value goes over unchanged, with the written \n between its two attendees, though the field
  // is called Guests on Phone's side.
  EXPECT_THAT(folder_.Read("phone/appointments.txt"),
              testing::HasSubstr("Guests: A;1=1;7=ann@example.org;9=Lee, Ann\\nA;1=2;9=Room 4"));

  Owned<ISyncStatus> status;
  ASSERT_EQ(session_->GetSyncStatus(Out(status)), kOk);
  Owned<ISyncResult> result;
  ASSERT_EQ(status->GetSyncResult(appointments, Out(result), kOtherSide), kOk);
  Owned<IRecordList> list;
  ASSERT_EQ(result->GetRecordList(kSyncRecordsAdded, Out(list), nullptr), kOk);
  ASSERT_EQ(Got(*list, &IRecordList::GetCount), 1);
  Owned<IRecord> record;
  ASSERT_EQ(list->GetRecord(0, Out(record)), kOk);
  const Owned<IRecordField> guests = FieldNamed(*record, u"Guests");
  ASSERT_TRUE(guests);
  IAttendees* raw = nullptr;
  ASSERT_EQ(guests->GetObject(kFieldViewAttendees, reinterpret_cast<void**>(&raw)), kOk);
  const Owned<IAttendees> attendees(raw);
  ASSERT_EQ(Got(*attendees, &IAttendees::GetCount), 2);
  const Owned<IAttendeeInfo> first = GotItem<IAttendeeInfo>(*attendees, 0);
  ASSERT_TRUE(first);
  Owned<IRecipient> recipient;
  ASSERT_EQ(first->GetRecipient(Out(recipient)), kOk);
  EXPECT_EQ(GotText(*recipient, &IRecipient::GetName), u"Lee, Ann");
  EXPECT_EQ(Got(*GotItem<IAttendeeInfo>(*attendees, 1), &IAttendeeInfo::GetAttendeeType), 2U);
}

}  // namespace
}  // namespace zrbond::test
