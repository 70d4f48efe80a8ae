/*
 * Checks the attachments view and the formatted-text view of a record field, and the transfer
 * object that wraps a host's handler. A field's text lists attachments as blocks of tags, while
 * their content comes through a transfer object set on the field, of either the connector or the
 * history kind. The fakes below serve content in parts, count references and record what they were
 * opened with. Tests set the transfer object on the field, take a view, read through it, and drop
 * the view before they check the final reference counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "peers/attachment_transfer.h"
#include "records/attachments/app_attach_xfer.h"
#include "records/dates/date_time.h"
#include "records/history_transfer.h"
#include "records/record_field.h"
#include "support/record_helpers.h"
#include "zrbond/attachments.h"

namespace zrbond::test {
namespace {

constexpr int32_t kAttachmentsMapCode = 29180;
constexpr Guid kOtherInterfaceId = {0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};

// Without a text, SetText is not called at all, which leaves the field with no value instead of an
// empty one.
RefPtr<CRecordFieldImpl> FieldWith(const SampleField& sample, const std::optional<std::u16string>& text) {
  auto field = MakeRef<CRecordFieldImpl>(DefinitionsOf<LegacyFieldDefinition>({sample}).front());
  if (text) {
    EXPECT_EQ(field->SetText(text->c_str()), kOk);
  }
  return field;
}

RefPtr<CRecordFieldImpl> AttachmentsField(const std::optional<std::u16string>& text) {
  return FieldWith({"Att", "Attachments", 1, 'A', kAttachmentsMapCode}, text);
}

RefPtr<CRecordFieldImpl> FormattedField(const std::optional<std::u16string>& text) {
  return FieldWith({"Body", "Body", 1, 'A', 0, kFieldFlagFormattedText}, text);
}

// GetObject hands over a reference that Owned takes on, so none is added here. The cast hides the
// type from the compiler: `kind` must be the one that yields a View.
template <typename View>
Owned<View> ViewOf(CRecordFieldImpl& field, FieldViewKind kind) {
  View* view = nullptr;
  EXPECT_EQ(field.GetObject(kind, reinterpret_cast<void**>(&view)), kOk);
  return Owned<View>(view);
}

// Content read in parts, as connectors and stored runs give it.
struct Content {
  std::string bytes;
  size_t position = 0;
  Result more;  // what a read answers that filled the buffer with more to come

  [[nodiscard]] Result Read(uint32_t* size, void* buffer) {
    // On entry *size is the capacity of the buffer, on return the number of bytes copied.
    const size_t part = std::min<size_t>(*size, bytes.size() - position);
    std::memcpy(buffer, bytes.data() + position, part);
    position += part;
    // "More" needs both a filled buffer and bytes left over, so content that ends exactly with the
    // buffer answers kOk at once: 8 bytes in parts of 4 give "more", then kOk. This has to be
    // worked out before *size is overwritten.
    const bool filled = part == *size && position < bytes.size();
    *size = static_cast<uint32_t>(part);
    return filled ? more : kOk;
  }
};

// Stands on the stack of a test, so Release only counts and never deletes.
class ConnectorTransfer final : public IVqAttachXfer {
 public:
  // Answers kMoreContentFollows for a filled buffer, whereas ReadAll accepts only
  // SE_E_NO_ATTACHMENT_CONTENT; the views have to translate the one into the other.
  explicit ConnectorTransfer(std::string bytes) : content{std::move(bytes), 0, kMoreContentFollows} {}

  [[nodiscard]] Result ZRBOND_STDCALL QueryInterface(const Guid&, void**) override { return E_NOINTERFACE; }
  uint32_t ZRBOND_STDCALL AddRef() override { return ++references; }
  uint32_t ZRBOND_STDCALL Release() override { return --references; }
  // A null text is kept apart from an empty one, as the formatted-text view passes null. The id
  // must not be null.
  [[nodiscard]] Result ZRBOND_STDCALL Open(const char* text, const char* id) override {
    opened_text = text ? std::optional<std::string>(text) : std::nullopt;
    opened_id = id;
    return kOk;
  }
  [[nodiscard]] Result ZRBOND_STDCALL Rewind() override {
    content.position = 0;
    return rewind_result;
  }
  [[nodiscard]] Result ZRBOND_STDCALL Read(uint32_t* size, void* buffer) override { return content.Read(size, buffer); }
  [[nodiscard]] Result ZRBOND_STDCALL CheckReady(void*) override { return kOk; }
  [[nodiscard]] Result ZRBOND_STDCALL Close() override {
    ++closes;
    return kOk;
  }

  Content content;
  // The first reference belongs to the test, so a count of 1 means that no view holds the object
  // any more.
  uint32_t references = 1;
  std::optional<std::string> opened_text;
  std::string opened_id;
  Result rewind_result = kOk;
  int closes = 0;
};

// The history kind already answers SE_E_NO_ATTACHMENT_CONTENT for "more follows". Like the
// connector it never deletes itself, so a test that creates one with new must delete it.
class StoredTransfer final : public IHistoryTransfer {
 public:
  explicit StoredTransfer(std::string bytes) : content{std::move(bytes), 0, SE_E_NO_ATTACHMENT_CONTENT} {}

  [[nodiscard]] Result Open(const char*, const char* id) override {
    opened_id = id;
    return kOk;
  }
  [[nodiscard]] Result Read(uint32_t* size, void* buffer) override { return content.Read(size, buffer); }
  [[nodiscard]] Result Rewind() override {
    content.position = 0;
    return kOk;
  }
  [[nodiscard]] Result Close() override { return kOk; }
  uint32_t AddRef() override { return ++references; }
  uint32_t Release() override { return --references; }

  Content content;
  uint32_t references = 1;
  std::string opened_id;
};

// Reads a whole content in parts of `part` bytes. Fails the test unless every part but the last says "more follows".
template <typename Reader>
std::string ReadAll(Reader read, uint32_t part) {
  std::string all;
  // The limit ends the loop for a reader that never reports its end.
  for (int parts = 0; parts < 1000; ++parts) {
    std::string buffer(part, '\0');
    uint32_t size = part;
    const Result result = read(&size, buffer.data());
    // Bytes are taken before the result is looked at, because the last part arrives together with
    // kOk.
    all.append(buffer, 0, size);
    if (result == kOk) return all;
    EXPECT_EQ(result, SE_E_NO_ATTACHMENT_CONTENT);
    if (result != SE_E_NO_ATTACHMENT_CONTENT) break;
  }
  // The marker makes the caller's comparison fail even if the bytes so far happen to be right.
  return all + "<unfinished>";
}

// The length goes in as the capacity, so a value of up to 199 characters and its NUL fits.
std::u16string TagValue(IAttachment& attachment, const Char* name) {
  Char buffer[200] = {};
  uint32_t length = std::size(buffer);
  EXPECT_EQ(attachment.GetTagValue(name, buffer, &length), kOk);
  return buffer;
}

// A line "--" begins each attachment. The description holds a backslash and an "n", not a line
// break, and the tags are deliberately not in the order of their names.
constexpr char16_t kTwoAttachments[] =
    u"--\r\n"
    u"X-VQ-Content-Size: 12kB\r\n"
    u"Content-Type: text/plain\r\n"
    u"Content-ID: notes\r\n"
    u"Content-Description: two\\nlines\r\n"
    u"--\r\n"
    u"Content-ID: photo\r\n";

TEST(AttachmentsView, GivesTheTagsOfEachAttachmentInNameOrder) {
  const auto field = AttachmentsField(kTwoAttachments);
  const Owned<IAttachments> view = ViewOf<IAttachments>(*field, kFieldViewAttachments);
  EXPECT_EQ(Got(*view, &IAttachments::GetCount), 2U);
  const Owned<IAttachment> notes = GotItem<IAttachment>(*view, 0);
  // Sorted by name, unlike the text above, where the size comes first.
  const std::u16string names[] = {u"Content-Description", u"Content-ID", u"Content-Type", u"X-VQ-Content-Size"};
  ASSERT_EQ(Got(*notes, &IAttachment::GetTagCount), std::size(names));
  for (int32_t i = 0; i < 4; ++i) {
    Char name[50] = {};
    Char value[50] = {};
    uint32_t name_length = std::size(name);
    uint32_t value_length = std::size(value);
    ASSERT_EQ(notes->GetTag(i, name, &name_length, value, &value_length), kOk);
    EXPECT_EQ(name, names[i]);
    // The returned length counts the closing NUL: "Content-ID" has 10 characters and gives 11.
    EXPECT_EQ(name_length, names[i].size() + 1);
  }
  EXPECT_EQ(TagValue(*notes, u"Content-Description"), u"two\nlines");
  // The tag reads "12kB"; the number is taken and the unit dropped.
  EXPECT_EQ(Got(*notes, &IAttachment::GetContentSize), 12U);

  Char name[50] = {};
  Char value[3] = {};
  uint32_t name_length = std::size(name);
  uint32_t value_length = std::size(value);
  // Tag 1 is Content-ID with the value "notes", which needs 6 places with its NUL. Three are too
  // few, and the call reports the 6 so that a caller can try again.
  EXPECT_EQ(notes->GetTag(1, name, &name_length, value, &value_length), SE_E_BUFFER_TOO_SMALL);
  EXPECT_EQ(value_length, 6U);
  EXPECT_EQ(notes->GetTag(4, name, &name_length, value, &value_length), SE_E_INDEX_OUT_OF_RANGE);

  uint32_t length = std::size(name);
  // Tag names are matched with case, so the lower-case spelling finds nothing.
  EXPECT_EQ(notes->GetTagValue(u"content-type", name, &length), SE_E_NO_ATTACHMENT_DATA);
  const Owned<IAttachment> photo = GotItem<IAttachment>(*view, 1);
  uint32_t size = 0;
  EXPECT_EQ(photo->GetContentSize(&size), SE_E_NO_ATTACHMENT_DATA);
  Owned<IAttachment> beyond;
  EXPECT_EQ(view->GetItem(2, Out(beyond)), SE_E_INDEX_OUT_OF_RANGE);
}

TEST(AttachmentsView, AddsAttachmentsInTheViewOnly) {
  const auto field = AttachmentsField(std::nullopt);
  const Owned<IAttachments> view = ViewOf<IAttachments>(*field, kFieldViewAttachments);
  uint32_t count = 0;
  // A field without a value has no attachments to count, which is an error here and not a count of
  // 0.
  EXPECT_EQ(view->GetCount(&count), SE_E_OBJECT_CREATE_FAILED);

  int32_t index = -1;
  Owned<IAttachment> added;
  // AddNew works although counting has just failed, and the new attachment gets index 0.
  ASSERT_EQ(view->AddNew(&index, Out(added)), kOk);
  EXPECT_EQ(index, 0);
  Char buffer[20];
  uint32_t length = std::size(buffer);
  EXPECT_EQ(added->GetContentID(buffer, &length), SE_E_OBJECT_CREATE_FAILED);
  ASSERT_EQ(added->SetContentType(u"text/plain"), kOk);
  // Setting a tag again replaces it, so the count below stays at 1.
  ASSERT_EQ(added->SetContentType(u"text/html"), kOk);
  EXPECT_EQ(Got(*added, &IAttachment::GetTagCount), 1U);
  EXPECT_EQ(TagValue(*added, u"Content-Type"), u"text/html");
  length = std::size(buffer);
  ASSERT_EQ(added->GetContentType(buffer, &length), kOk);
  EXPECT_EQ(std::u16string(buffer), u"text/html");
  ASSERT_EQ(added->SetContentID(u"part1"), kOk);
  ASSERT_EQ(added->SetContentDescription(u"Notes"), kOk);
  EXPECT_EQ(Got(*added, &IAttachment::GetTagCount), 3U);
  EXPECT_EQ(TagValue(*added, u"Content-ID"), u"part1");
  EXPECT_EQ(TagValue(*added, u"Content-Description"), u"Notes");
  // The field still has no value: what is added through the view is not written back to it.
  EXPECT_EQ(FieldText(*field), std::nullopt);
}

TEST(AttachmentsView, KeepsAContentDateThatThirtyTwoBitsCanHold) {
  const auto field = AttachmentsField(u"--\nContent-ID: a");
  const Owned<IAttachments> view = ViewOf<IAttachments>(*field, kFieldViewAttachments);
  const Owned<IAttachment> attachment = GotItem<IAttachment>(*view, 0);
  // Seconds counted from 1970 in a signed 32-bit number run out in January 2038, so 2030 fits and
  // 2040 below does not.
  const DateTimeValue when{.second = 5, .minute = 4, .hour = 3, .day = 2, .month = 1, .year = 2030};
  CDateTimeImpl date(when);
  ASSERT_EQ(attachment->SetContentDate(&date), kOk);
  const Owned<IDateTime> read = GotOwned(*attachment, &IAttachment::GetContentDate);
  EXPECT_EQ(CDateTimeImpl(*read).value(), when);

  CDateTimeImpl too_late(DateTimeValue{.second = 0, .minute = 0, .hour = 0, .day = 1, .month = 1, .year = 2040});
  // A date out of range is refused with the null-pointer result, while an actual null is accepted
  // and changes nothing. The last check shows that the first date survived both calls.
  EXPECT_EQ(attachment->SetContentDate(&too_late), SE_E_NULL_POINTER);
  EXPECT_EQ(attachment->SetContentDate(nullptr), kOk);
  EXPECT_EQ(CDateTimeImpl(*GotOwned(*attachment, &IAttachment::GetContentDate)).value(), when);
}

TEST(AttachmentsView, ReadsContentThroughTheFieldsTransferObjectOfEitherKind) {
  const auto field = AttachmentsField(kTwoAttachments);
  const Owned<IAttachments> view = ViewOf<IAttachments>(*field, kFieldViewAttachments);
  Owned<IAttachmentData> data;
  // Tags can be read from the text alone, but content needs a transfer object, and none is set
  // yet.
  EXPECT_EQ(view->GetAttachmentData(Out(data)), SE_E_CODE_15395);
  const Owned<IAttachment> notes = GotItem<IAttachment>(*view, 0);

  ConnectorTransfer connector("twenty-five bytes of text");
  ASSERT_EQ(field->SetAttachmentRef(&connector, kConnectorTransfer), kOk);
  ASSERT_EQ(view->GetAttachmentData(Out(data)), kOk);
  ASSERT_EQ(data->Open(notes.get()), kOk);
  EXPECT_EQ(connector.opened_id, "notes");
  // The connector receives the text of the whole field with both attachments in stored order, and
  // picks its part by the id.
  EXPECT_EQ(connector.opened_text,
            "--\r\nX-VQ-Content-Size: 12kB\r\nContent-Type: text/plain\r\nContent-ID: notes\r\n"
            "Content-Description: two\\nlines\r\n--\r\nContent-ID: photo\r\n");
  // 25 bytes in parts of 10 arrive as 10, 10 and 5.
  EXPECT_EQ(ReadAll([&](uint32_t* size, void* buffer) { return data->Read(size, buffer); }, 10),
            "twenty-five bytes of text");
  data.reset();
  // The field still refers to the connector, yet the count is back at 1: SetAttachmentRef added no
  // reference of its own.
  EXPECT_EQ(connector.references, 1U);

  auto* stored = new StoredTransfer("stored content");
  ASSERT_EQ(field->SetAttachmentRef(stored, kHistoryTransfer), kOk);
  ASSERT_EQ(view->GetAttachmentData(Out(data)), kOk);
  // One reference is the object's first, which the field has taken over; the other belongs to
  // `data`.
  EXPECT_EQ(stored->references, 2U);
  ASSERT_EQ(data->Open(notes.get()), kOk);
  EXPECT_EQ(stored->opened_id, "notes");
  EXPECT_EQ(ReadAll([&](uint32_t* size, void* buffer) { return data->Read(size, buffer); }, 4), "stored content");
  data.reset();
  // The field lets go of the stored object here, which brings its count to 0. Deleting it before
  // this call would leave the field with a dangling pointer.
  ASSERT_EQ(field->SetAttachmentRef(nullptr, kConnectorTransfer), kOk);
  EXPECT_EQ(stored->references, 0U);
  delete stored;
}

// A host's handler as the transfer object sees it: Open owns the attachment it is given and must
// release it.
class Handler final : public IAttachmentData {
 public:
  [[nodiscard]] Result Open(IAttachment* attachment) override {
    // The tag has to be read before Release, which may destroy the attachment.
    opened_id = TagValue(*attachment, u"Content-ID");
    attachment->Release();
    return open_result;
  }
  [[nodiscard]] Result Read(uint32_t* size, void*) override {
    *size = 0;
    return SE_E_NO_ATTACHMENT_CONTENT;
  }
  [[nodiscard]] Result Rewind() override { return E_ACCESSDENIED; }
  [[nodiscard]] Result Close() override { return kOk; }
  // Does nothing, since the handler lives on the stack of the test.
  void Release() override {}

  std::u16string opened_id;
  Result open_result = kOk;
};

TEST(AppAttachXfer, ServesTheHostsHandlerAndPassesItsResultsOn) {
  Handler handler;
  const RefPtr<IVqAttachXfer> transfer = CreateAppAttachXfer(&handler);
  // Starts out non-null, so the check below proves that a refused QueryInterface clears the
  // pointer.
  void* object = &handler;
  EXPECT_EQ(transfer->QueryInterface(kOtherInterfaceId, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
  ASSERT_EQ(transfer->QueryInterface(kAttachXferInterfaceId, &object), kOk);
  EXPECT_EQ(object, transfer.get());
  // Gives back the reference that the successful QueryInterface added; `transfer` keeps its own.
  transfer->Release();

  const char text[] = "--\nContent-ID: a\n--\nContent-ID: b\nContent-Type: x\n";
  // No attachment has the id "c", so Open fails before the handler is called, as its empty
  // opened_id shows.
  EXPECT_EQ(transfer->Open(text, "c"), E_FAIL);
  EXPECT_EQ(handler.opened_id, u"");
  // An arbitrary result that must come back unchanged.
  handler.open_result = 7;
  EXPECT_EQ(transfer->Open(text, "b"), 7);
  EXPECT_EQ(handler.opened_id, u"b");
  EXPECT_EQ(transfer->Open(nullptr, "b"), SE_E_NULL_POINTER);
  EXPECT_EQ(transfer->Rewind(), E_ACCESSDENIED);
  uint32_t size = 10;
  char buffer[10];
  EXPECT_EQ(transfer->Read(&size, buffer), SE_E_NO_ATTACHMENT_CONTENT);

  const RefPtr<IVqAttachXfer> without = CreateAppAttachXfer(nullptr);
  // Text and id are valid here; only the missing handler makes the call fail.
  EXPECT_EQ(without->Open(text, "a"), SE_E_ATTACHMENT_XFER_NOT_READY);
  EXPECT_EQ(without->CheckReady(nullptr), SE_E_ATTACHMENT_XFER_NOT_READY);
  EXPECT_EQ(without->Rewind(), SE_E_ATTACHMENT_XFER_NOT_READY);
}

// The plain text stands in a tag before the first "--", so it belongs to the field as a whole and
// not to the item "body".
constexpr char16_t kFormatted[] = u"X-VQ-FormattedPlain-text: SGVsbG8gd8O2cmxkAA==\n--\nContent-ID: body\n";

std::u16string PlainTextOf(IFormattedTextField& view, Result expected = kOk) {
  Char buffer[100] = {};
  int32_t length = std::size(buffer);
  EXPECT_EQ(view.GetPlainText(buffer, &length), expected);
  return buffer;
}

TEST(FormattedTextView, DecodesThePlainTextOnce) {
  const auto field = FormattedField(kFormatted);
  const Owned<IFormattedTextField> view = ViewOf<IFormattedTextField>(*field, kFieldViewFormattedText);
  EXPECT_EQ(PlainTextOf(*view), u"Hello wörld");
  // The view keeps what it decoded on first use, so a later change of the field doesn't show in
  // it.
  ASSERT_EQ(field->SetText(u"X-VQ-FormattedPlain-text: T3RoZXIA"), kOk);
  EXPECT_EQ(PlainTextOf(*view), u"Hello wörld");

  // The text has 11 characters and needs 12 places with its NUL. A null buffer is allowed when
  // only the length is wanted.
  int32_t length = 11;
  EXPECT_EQ(view->GetPlainText(nullptr, &length), SE_E_BUFFER_TOO_SMALL);
  EXPECT_EQ(length, 12);
}

TEST(FormattedTextView, GivesAnEmptyTextWithoutAPlainTextThatDecodesToSomething) {
  // A missing tag is a failure, but a tag that is empty or decodes to nothing is a valid empty
  // text. Text that is not a list of tags is refused as an argument.
  const std::pair<std::u16string, Result> cases[] = {
      {u"--\nContent-ID: body", E_FAIL},
      {u"X-VQ-FormattedPlain-text:", kOk},
      {u"X-VQ-FormattedPlain-text: ==", kOk},
      {u"not: a\nlist", E_INVALIDARG},
  };
  for (const auto& [text, result] : cases) {
    const auto field = FormattedField(text);
    const Owned<IFormattedTextField> view = ViewOf<IFormattedTextField>(*field, kFieldViewFormattedText);
    EXPECT_EQ(PlainTextOf(*view, result), u"");
  }
}

TEST(FormattedTextView, TransfersTheItemThroughEitherKindOfTransferObject) {
  const auto field = FormattedField(kFormatted);
  {
    const Owned<IFormattedTextField> view = ViewOf<IFormattedTextField>(*field, kFieldViewFormattedText);
    EXPECT_EQ(view->TransferAll(), kOk);
    // Without a transfer object both calls succeed and do nothing: the size stays at 5 and the
    // null buffer is not touched.
    uint32_t size = 5;
    EXPECT_EQ(view->TransferItem(&size, nullptr), kOk);
    EXPECT_EQ(size, 5U);
  }

  ConnectorTransfer connector("{\\rtf1 formatted}");
  ASSERT_EQ(field->SetAttachmentRef(&connector, kConnectorTransfer), kOk);
  {
    const Owned<IFormattedTextField> view = ViewOf<IFormattedTextField>(*field, kFieldViewFormattedText);
    EXPECT_EQ(view->TransferAll(), kOk);
    // Unlike the attachments view, this one passes no text to the connector, only the id of the
    // item.
    EXPECT_EQ(connector.opened_text, std::nullopt);
    EXPECT_EQ(connector.opened_id, "body");
    // The view holds a reference of its own as long as it lives; the inner block ends that life
    // before the counts are checked again.
    EXPECT_EQ(connector.references, 2U);
    EXPECT_EQ(ReadAll([&](uint32_t* size, void* buffer) { return view->TransferItem(size, buffer); }, 6),
              "{\\rtf1 formatted}");
    connector.rewind_result = E_ACCESSDENIED;
    // The content is already open, so this second call goes back to its start and passes on what
    // Rewind answers.
    EXPECT_EQ(view->TransferAll(), E_ACCESSDENIED);
  }
  // Two calls of TransferAll and a full read still lead to a single Close.
  EXPECT_EQ(connector.closes, 1);
  EXPECT_EQ(connector.references, 1U);

  auto* stored = new StoredTransfer("stored formatted");
  ASSERT_EQ(field->SetAttachmentRef(stored, kHistoryTransfer), kOk);
  {
    const Owned<IFormattedTextField> view = ViewOf<IFormattedTextField>(*field, kFieldViewFormattedText);
    // TransferAll is not called first here, so TransferItem has to open the item itself.
    EXPECT_EQ(ReadAll([&](uint32_t* size, void* buffer) { return view->TransferItem(size, buffer); }, 5),
              "stored formatted");
  }
  EXPECT_EQ(stored->references, 1U);
  // The count of 1 is the reference the field took over, so the field must drop the object before
  // it is deleted.
  ASSERT_EQ(field->SetAttachmentRef(nullptr, kConnectorTransfer), kOk);
  delete stored;
}

}  // namespace
}  // namespace zrbond::test
