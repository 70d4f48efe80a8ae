/*
 * Moves attachment references from the opened run to the one being written, and copies contents
 * into streams of the status store. Open fills stored_ and empties current_. StoreFieldAttachments
 * then checksums each attachment, and either takes over its stored reference or writes a new
 * stream and appends a new reference. What a written record leaves in stored_ is dropped when the
 * next record comes or at Close(1), which carries the other records over before it commits.
 * Contents can be stored or read only while root_ is set, but current_ stays readable after Close,
 * until the next Open.
 */
#include "results/attachments/summary_attachments_manager.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <utility>

#include "platform/bytes.h"
#include "platform/guid.h"
#include "platform/return_if.h"
#include "platform/text.h"
#include "records/attachments/attachments.h"
#include "records/record_field.h"
#include "runtime/errors/guard.h"
#include "status_store/status_store.h"
#include "zrbond/owned.h"

namespace zrbond {
namespace {

constexpr size_t kMaxFolderLength = 260;
constexpr size_t kContentNameLength = 30;
constexpr size_t kMaxTextLength = 1024;
constexpr uint64_t kMaxContentSize = std::numeric_limits<uint32_t>::max();
// A success by which a reader's consumer says that it has seen enough.
constexpr Result kStopReading = 1;

// The 32 hexadecimal digits of a new GUID, cut to fit the entry.
std::optional<std::u16string> NewContentName() {
  const std::optional<Guid> guid = platform::NewGuid();
  if (!guid) return std::nullopt;
  std::u16string name;
  for (const char character : platform::GuidToText(*guid)) {
    // Only letters and digits count, so the GUID's punctuation is passed over and its last two
    // digits are lost: 32 become 30.
    if (std::isalnum(static_cast<unsigned char>(character)) && name.size() < kContentNameLength) name += character;
  }
  return name;
}

// Writing and reading both get the stream's name here, so the two spell it alike.
std::string ContentNameOf(const AttachmentRefEntry& entry) {
  return platform::Utf16ToUtf8(FixedText(entry.content_name));
}

// An attachment's tag, or nothing when it has none.
std::optional<std::u16string> TagText(IAttachment& attachment, Result (IAttachment::*getter)(Char*, uint32_t*)) {
  // The length passed in is the room in the buffer, and the one that comes back is taken to count
  // the terminator. A tag of 3 units gives 4, and is cut to 3 below. When the buffer is too small,
  // the returned length is the size for the second try.
  std::u16string text(kMaxTextLength + 1, u'\0');
  auto length = static_cast<uint32_t>(text.size());
  Result result = (attachment.*getter)(text.data(), &length);
  if (result == SE_E_BUFFER_TOO_SMALL) {
    text.assign(length, u'\0');
    result = (attachment.*getter)(text.data(), &length);
  }
  if (Failed(result)) return std::nullopt;
  text.resize(length > 0 ? length - 1 : 0);
  return text;
}

// Closes what it opened, whatever happens in between.
class OpenedContent {
 public:
  // One reader serves all attachments of a field, and is opened twice for an attachment that gets
  // written: once for the checksum and once for the copy. Ending this object before the next one
  // starts keeps those openings apart.
  OpenedContent(IAttachmentData& reader, IAttachment& attachment)
      : reader_(reader), result_(reader.Open(&attachment)) {}
  OpenedContent(const OpenedContent&) = delete;
  OpenedContent& operator=(const OpenedContent&) = delete;
  ~OpenedContent() {
    if (Succeeded(result_)) IgnoreFailure(reader_.Close(), "the content was only read");
  }
  [[nodiscard]] Result result() const { return result_; }

 private:
  IAttachmentData& reader_;
  Result result_;
};

}  // namespace

// ---- Stored references ----

void SyncSummaryAttachmentsManagerImpl::StoredReferences::Assign(const AttachmentRefList& references) {
  Clear();
  for (const AttachmentRefEntry& entry : references) {
    // The position is taken before the entry is added, so it is the entry's own. If record 7 has
    // the entries 0 and 2, its index is {0, 2}. Positions stay valid because entries_ does not
    // shrink before Clear.
    by_record_[entry.record_id].push_back(entries_.size());
    entries_.emplace_back(entry);
  }
}

void SyncSummaryAttachmentsManagerImpl::StoredReferences::Clear() {
  entries_.clear();
  by_record_.clear();
}

std::optional<size_t> SyncSummaryAttachmentsManagerImpl::StoredReferences::Find(uint32_t record_id,
                                                                                uint32_t id_checksum) const {
  const auto record = by_record_.find(record_id);
  if (record == by_record_.end()) return std::nullopt;
  for (const size_t position : record->second) {
    if (entries_[position]->id_checksum == id_checksum) return position;
  }
  return std::nullopt;
}

AttachmentRefEntry SyncSummaryAttachmentsManagerImpl::StoredReferences::Take(size_t position) {
  // The position must hold an entry, as one from Find does. The slot is emptied rather than
  // erased, since erasing would shift the positions that the index holds for later entries.
  const AttachmentRefEntry entry = *std::exchange(entries_[position], std::nullopt);
  std::vector<size_t>& positions = by_record_[entry.record_id];
  std::erase(positions, position);
  // A record without entries has no place in the index, so Find and TakeRecord see only filled
  // slots.
  if (positions.empty()) by_record_.erase(entry.record_id);
  return entry;
}

std::vector<AttachmentRefEntry> SyncSummaryAttachmentsManagerImpl::StoredReferences::TakeRecord(uint32_t record_id) {
  std::vector<AttachmentRefEntry> taken;
  const auto record = by_record_.find(record_id);
  if (record == by_record_.end()) return taken;
  for (const size_t position : record->second) taken.push_back(*std::exchange(entries_[position], std::nullopt));
  by_record_.erase(record);
  return taken;
}

std::vector<AttachmentRefEntry> SyncSummaryAttachmentsManagerImpl::StoredReferences::TakeAll() {
  std::vector<AttachmentRefEntry> taken;
  for (std::optional<AttachmentRefEntry>& entry : entries_) {
    if (entry) taken.push_back(*entry);
  }
  Clear();
  return taken;
}

// ---- Opening and closing ----

SyncSummaryAttachmentsManagerImpl::~SyncSummaryAttachmentsManagerImpl() {
  IgnoreFailure(Close(0), "closing without saving leaves what is stored alone");
}

Result SyncSummaryAttachmentsManagerImpl::Initialize(uint32_t max_size, int32_t section_id, int32_t subsection_id,
                                                     uint32_t /*unused*/, platform::Storage* /*contents*/,
                                                     uint32_t writable) {
  return Open(max_size, section_id, subsection_id, nullptr, writable, kCurrentRunNumber);
}

Result SyncSummaryAttachmentsManagerImpl::Open(uint32_t max_size, int32_t section_id, int32_t subsection_id,
                                               const Char* folder, uint32_t writable, int32_t run_number) {
  if (!folder) return SE_E_NULL_POINTER;
  return Guarded([&] {
    // So that the manager counts once as a user of the shared root.
    if (is_open()) RETURN_IF_FAILED(Close(0));
    section_id_ = section_id;
    subsection_id_ = subsection_id;
    run_number_ = run_number;
    max_size_ = max_size;
    folder_ = platform::Utf16ToUtf8(std::u16string_view(folder).substr(0, kMaxFolderLength));

    const CSyncAttributesStorage store(folder_);
    RETURN_IF_FAILED(store.OpenAttachmentsContent(&root_));
    // The lists are emptied only once the root is open, so when that fails they still hold what
    // they had.
    current_.clear();
    current_by_record_.clear();
    stored_.Clear();
    // No record has been written yet, so neither the first StoreFieldAttachments nor a Close(1)
    // without any drops stored references.
    last_record_id_ = -1;

    AttachmentRefList references;
    const Result loaded = store.LoadAttachmentsInfo(&references, section_id, subsection_id, run_number);
    // A reader with nothing to read need not keep the store from the next run.
    if (!writable && references.empty()) root_.reset();
    stored_.Assign(references);
    return loaded;
  });
}

Result SyncSummaryAttachmentsManagerImpl::Close(uint32_t save) {
  if (!root_) return kOk;
  // Clearing root_ first closes the manager on every path below, while the local pointer keeps the
  // root alive until Commit has returned.
  const std::shared_ptr<SharedRoot> root = std::exchange(root_, nullptr);
  if (!save) return kOk;
  return Guarded([&] {
    // The last record had no successor to trigger the dropping of its leftovers. It must happen
    // before TakeAll, which would otherwise carry them into the new run as if the record had been
    // left alone.
    if (last_record_id_ > 0) RETURN_IF_FAILED(RemoveReference(last_record_id_));
    // The records that this run left alone keep what they had.
    for (const AttachmentRefEntry& entry : stored_.TakeAll()) AppendCurrent(entry);
    return root->Commit();
  });
}

// ---- Storing ----

void SyncSummaryAttachmentsManagerImpl::AppendCurrent(const AttachmentRefEntry& entry) {
  // Entries are only added to current_ between two Opens, never erased, so these positions stay
  // valid and each record's list is in ascending order.
  current_by_record_[entry.record_id].push_back(current_.size());
  current_.push_back(entry);
}

Result SyncSummaryAttachmentsManagerImpl::StoreFieldAttachments(int32_t record_id,
                                                                const LegacyFieldDefinition* definition, uint32_t mode,
                                                                uint32_t /*unused1*/, uint32_t /*unused2*/,
                                                                void* transfer, const char* text) {
  if (!definition || !text) return SE_E_NULL_POINTER;
  if (!root_) return SE_E_ATTACHMENT_NOT_OPEN;
  return Guarded([&] {
    // Leftovers are dropped only when the record changes, because a later field of the same record
    // may still reuse them. With fields of record 5 and then one of record 6, those of 5 go when 6
    // arrives. Coming back to 5 afterwards would find nothing to reuse.
    if (record_id != last_record_id_ && last_record_id_ > 0) RETURN_IF_FAILED(RemoveReference(last_record_id_));
    last_record_id_ = record_id;

    // A temporary field, built only so that the attachment classes can parse the text and reach
    // the contents through `transfer`.
    const auto field = MakeRef<CRecordFieldImpl>(*definition);
    RETURN_IF_FAILED(field->SetText(platform::Utf8ToUtf16(text).c_str()));
    RETURN_IF_FAILED(field->SetAttachmentRef(transfer, kConnectorTransfer));
    const auto attachments = MakeRef<CAttachmentsImpl>(*field);
    uint32_t count = 0;
    if (Failed(attachments->GetCount(&count))) return kOk;  // a field without attachments

    IAttachmentData* reader_pointer = nullptr;
    RETURN_IF_FAILED(attachments->GetAttachmentData(&reader_pointer));
    // Declared after `attachments`, so it is let go before the object that gave it.
    const Owned<IAttachmentData> reader(reader_pointer);
    Result first_failure = kOk;
    for (uint32_t i = 0; i < count; ++i) {
      IAttachment* attachment = nullptr;
      Result result = attachments->GetItem(static_cast<int32_t>(i), &attachment);
      if (Succeeded(result)) {
        result = StoreAttachment(*attachment, *reader, record_id, mode);
        attachment->Release();
      }
      // The loop goes on after a failure, so one bad attachment does not cost the record its
      // others.
      if (Failed(result) && Succeeded(first_failure)) first_failure = result;
    }
    return first_failure;
  });
}

// Content identifiers are compared only by this checksum, so the byte order must not depend on the
// machine. The letter A (U+0041) is fed as 41 00.
uint32_t SyncSummaryAttachmentsManagerImpl::TextChecksum(std::u16string_view text) const {
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size() * 2);
  for (const char16_t unit : text) {  // UTF-16LE on every system
    bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<uint8_t>(unit >> 8));
  }
  return hasher_.Compute(bytes);
}

Result SyncSummaryAttachmentsManagerImpl::StoreAttachment(IAttachment& attachment, IAttachmentData& reader,
                                                          int32_t record_id, uint32_t mode) {
  AttachmentRefEntry entry;
  entry.record_id = static_cast<uint32_t>(record_id);
  if (const std::optional<std::u16string> id = TagText(attachment, &IAttachment::GetContentID)) {
    entry.id_checksum = TextChecksum(*id);
    // A missing description has checksum 0.
    const std::optional<std::u16string> description = TagText(attachment, &IAttachment::GetContentDescription);
    if (description) entry.description_checksum = TextChecksum(*description);
  }

  ContentSummary content;
  // The content is read through once before anything is written, since both the size limit and the
  // choice to reuse depend on the result.
  RETURN_IF_FAILED(SummarizeContent(attachment, reader, &content));
  // Too large counts as success, and no reference is made. A stored reference with the same
  // identifier is not taken, so it goes with the record's leftovers.
  if (max_size_ != 0 && content.size > max_size_) return kOk;
  entry.content_checksum = content.checksum;

  if (mode == kReuseStoredAttachments) {
    // A match needs the same record and the same identifier. If the content checksum agrees as
    // well, the reference moves over with its stream name and nothing is written.
    if (const std::optional<size_t> found = stored_.Find(entry.record_id, entry.id_checksum)) {
      AttachmentRefEntry reused = stored_.at(*found);
      if (reused.content_checksum != entry.content_checksum) {
        const std::optional<std::u16string> name = NewContentName();
        if (!name) return E_FAIL;
        // Changed content goes into a stream of its own, so the one that the opened run refers to
        // is not overwritten.
        SetFixedText(reused.content_name, *name);
        reused.content_checksum = entry.content_checksum;
        // The stored reference stays as it was until the new content is in place.
        RETURN_IF_FAILED(WriteContent(attachment, reader, ContentNameOf(reused)));
      }
      // Taking it keeps a second attachment with the same identifier from reusing it, and keeps
      // Close from adding it to current_ again.
      stored_.Take(*found);
      AppendCurrent(reused);
      return kOk;
    }
  }

  const std::optional<std::u16string> name = NewContentName();
  if (!name) return E_FAIL;
  SetFixedText(entry.content_name, *name);
  RETURN_IF_FAILED(WriteContent(attachment, reader, ContentNameOf(entry)));
  AppendCurrent(entry);
  return kOk;
}

// Reads from the start until a read gives no bytes, and hands each part to `take` with the read's result. Stops at a
// failed read, and at a content larger than any size tag can say.
Result SyncSummaryAttachmentsManagerImpl::ReadContent(
    IAttachmentData& reader, const std::function<Result(std::span<const uint8_t>, Result)>& take) {
  RETURN_IF_FAILED(reader.Rewind());
  uint64_t total = 0;
  for (;;) {
    auto length = static_cast<uint32_t>(chunk_.size());
    const Result read = reader.Read(&length, chunk_.data());
    // Despite its name, SE_E_NO_ATTACHMENT_CONTENT comes with valid bytes: the buffer was filled
    // and more may follow. Only a read of no bytes ends the loop.
    if (Failed(read) && read != SE_E_NO_ATTACHMENT_CONTENT) return read;
    // Keeps the span inside chunk_ even if the reader reports more than it was given room for.
    length = std::min<uint32_t>(length, static_cast<uint32_t>(chunk_.size()));
    total += length;
    if (total > kMaxContentSize) return E_FAIL;
    // The part is handed on before its length is tested, so `take` also sees the final empty one.
    // SummarizeContent's checksums depend on that.
    const Result taken = take({chunk_.data(), length}, read);
    if (Failed(taken)) return taken;
    if (taken == kStopReading || length == 0) return kOk;
  }
}

// The last, empty read is fed to the hasher too, so the value is not always the content's plain CRC-32. Stored
// checksums were made this way and are compared only with each other.
Result SyncSummaryAttachmentsManagerImpl::SummarizeContent(IAttachment& attachment, IAttachmentData& reader,
                                                           ContentSummary* summary) {
  const OpenedContent opened(reader, attachment);
  RETURN_IF_FAILED(opened.result());
  bool first = true;
  RETURN_IF_FAILED(ReadContent(reader, [&](std::span<const uint8_t> part, Result read) {
    summary->size += part.size();
    const bool filled = part.size() == chunk_.size();
    // With parts of 32768 bytes, an empty content gives 0. One of 100 bytes gets its plain CRC-32
    // here, and the empty read that follows, a kLast step, complements it. One of exactly 32768
    // bytes leaves the raw register after kFirst, and the empty read turns that into the plain
    // CRC-32. One of 40000 bytes is completed by its second part and complemented by the empty
    // read. Changing the part size or these steps would make stored checksums stop matching.
    if (first && !filled) {
      summary->checksum = hasher_.Compute(part);
    } else if (first) {
      hasher_.Update(part, &summary->checksum, Crc32Step::kFirst);
    } else {
      const bool more = filled && read == SE_E_NO_ATTACHMENT_CONTENT;
      hasher_.Update(part, &summary->checksum, more ? Crc32Step::kMore : Crc32Step::kLast);
    }
    first = false;
    // Nothing is stored beyond the limit, so there is no need to read on.
    return max_size_ != 0 && summary->size > max_size_ ? kStopReading : kOk;
  }));
  return reader.Rewind();
}

Result SyncSummaryAttachmentsManagerImpl::WriteContent(IAttachment& attachment, IAttachmentData& reader,
                                                       const std::string& name) {
  const platform::Storage& contents = root_->contents();
  Result result = kOk;
  {
    // This block ends the stream and closes the reader before the Destroy below, which would
    // otherwise meet a stream still in use.
    const OpenedContent opened(reader, attachment);
    RETURN_IF_FAILED(opened.result());
    platform::Stream stream;
    RETURN_IF_FAILED(contents.CreateStream(name, &stream));
    // The content starts after this count, and CSyncSummaryAttachXfer::Rewind skips the same
    // number of bytes.
    const ContentReferenceCount no_references = 0;
    result = stream.Write(&no_references, sizeof(no_references));
    if (Succeeded(result)) {
      result = ReadContent(reader, [&](std::span<const uint8_t> part, Result) {
        return part.empty() ? kOk : stream.Write(part.data(), part.size());
      });
    }
    if (Succeeded(result)) result = reader.Rewind();
  }
  if (Failed(result)) IgnoreFailure(contents.Destroy(name), "the copy already failed; its remains are never read");
  return result;
}

// ---- References ----

Result SyncSummaryAttachmentsManagerImpl::RenameReference(int32_t old_id, int32_t new_id) {
  return Guarded([&] {
    // Stored references come first: a record that has any was not rewritten in full, and they move
    // to current_ at once, so Close will not add them under the old number. The current ones are
    // renamed only when there were none.
    std::vector<AttachmentRefEntry> renamed = stored_.TakeRecord(static_cast<uint32_t>(old_id));
    for (AttachmentRefEntry& entry : renamed) {
      entry.record_id = static_cast<uint32_t>(new_id);
      AppendCurrent(entry);
    }
    if (!renamed.empty()) return kOk;

    const auto current = current_by_record_.find(static_cast<uint32_t>(old_id));
    if (current == current_by_record_.end() || old_id == new_id) return kOk;
    // Moved out before the erase, which destroys the list and ends the iterator.
    std::vector<size_t> positions = std::move(current->second);
    current_by_record_.erase(current);
    for (const size_t position : positions) current_[position].record_id = static_cast<uint32_t>(new_id);
    std::vector<size_t>& target = current_by_record_[static_cast<uint32_t>(new_id)];
    target.insert(target.end(), positions.begin(), positions.end());
    // Restores ascending order. Renaming a record with positions {1, 4} to one that has {2} gives
    // {2, 1, 4}, and then {1, 2, 4}.
    std::sort(target.begin(), target.end());
    return kOk;
  });
}

Result SyncSummaryAttachmentsManagerImpl::RemoveReference(int32_t record_id) {
  // Only the index and the entries change. The content's stream stays in the store, and current
  // references are not touched.
  stored_.TakeRecord(static_cast<uint32_t>(record_id));
  return kOk;
}

Result SyncSummaryAttachmentsManagerImpl::OpenAttachmentContent(int32_t record_id, const char* content_id,
                                                                platform::Stream* stream) {
  if (!content_id || !stream) return SE_E_NULL_POINTER;
  return Guarded([&] {
    // The identifier comes as UTF-8 but was checksummed as UTF-16 when stored, so it is converted
    // first.
    const uint32_t checksum = TextChecksum(platform::Utf8ToUtf16(content_id));
    const std::optional<size_t> found = stored_.Find(static_cast<uint32_t>(record_id), checksum);
    if (!found || !root_) return SE_E_CODE_15395;
    if (Failed(root_->contents().OpenStream(ContentNameOf(stored_.at(*found)), stream)) || !stream->is_open()) {
      return SE_E_CODE_15395;
    }
    return kOk;
  });
}

// The pointer refers to the member itself, so later calls that store, rename or open change what
// the caller sees through it.
const AttachmentRefList* SyncSummaryAttachmentsManagerImpl::GetReferenceList(const AttachmentRefList** list) {
  if (list) *list = &current_;
  return &current_;
}

}  // namespace zrbond
