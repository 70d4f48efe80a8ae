/*
 * Moves a run's records between memory and nested storages whose data sits in record streams.
 * Reading walks a path of storages to such a stream, takes its bytes whole and parses them in
 * sequence; writing builds the bytes first and creates missing storages on the way down. Both
 * halves must keep the same order of values, since nothing in a stream names its parts. A failed
 * step ends the work with its status, which can leave a run partly read or partly written.
 */
#include "status_store/run_storage.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "platform/bytes.h"
#include "platform/return_if.h"
#include "platform/text.h"
#include "status_store/status_store.h"

namespace zrbond {
namespace {

using platform::Storage;

constexpr char kSystemsInfo[] = "SystemsInfo";
constexpr char kCounts[] = "SyncResult";
constexpr char kLists[] = "SyncResultRecs";
constexpr char kConflicts[] = "Conflicts";
constexpr char kConflictItems[] = "ConflictItems";
constexpr char kConflictFields[] = "ConflictFields";
constexpr char kAttachmentsInfo[] = "AttachmentsInfo";

// The two storage names of one side and the outcome member they belong to, so that ReadRun and
// WriteRun can treat both sides in one loop.
struct SideElements {
  const char* counts;
  const char* lists;
  SideOutcome SectionOutcomeRecord::* side;
};
constexpr SideElements kSides[] = {
    {"MainOutcomes", "MainRecords", &SectionOutcomeRecord::main},
    {"OtherOutcomes", "OtherRecords", &SectionOutcomeRecord::other},
};

// An item holds the number of its fields but no offset to them. They follow the fields of the
// items before it, so both streams must keep the order of the conflicts.
struct ConflictItem {
  uint32_t first_code;
  uint32_t second_code;
  uint32_t field_count;
  uint32_t record_id;
  uint32_t ignored;  // some writers leave an address here
};
static_assert(sizeof(ConflictItem) == 20);

// Storages, each inside the one before.
using StoragePath = std::initializer_list<std::string_view>;

// ---- Reading ----

StatusError ReadRecordStream(Storage storage, StoragePath path, Bytes* bytes) {
  // `storage` is the function's own handle and moves one level down with each name. An empty path
  // reads the record stream of the storage passed in.
  for (const std::string_view name : path) {
    if (Failed(storage.OpenStorage(name, &storage))) return kStatusReadWriteFailed;
  }
  platform::Stream stream;
  if (Failed(storage.OpenStream(kRecordStreamName, &stream))) return kStatusReadWriteFailed;
  return Failed(stream.ReadAll(bytes)) ? kStatusReadWriteFailed : kStatusOk;
}

template <PlainData Record>
StatusError ReadRecord(const Storage& run, StoragePath path, Record* record) {
  Bytes bytes;
  RETURN_IF_ERROR(ReadRecordStream(run, path, &bytes));
  *record = ByteReader(bytes).ReadOver(Record{});
  return kStatusOk;
}

template <PlainData Item>
StatusError ReadItems(ByteReader& reader, uint32_t count, std::vector<Item>* items) {
  auto read = reader.ReadArray<Item>(count);
  if (!read) return kStatusReadWriteFailed;
  *items = std::move(*read);
  return kStatusOk;
}

// Gives 0 at the end of the stream, so lists missing from its tail read as empty ones.
uint32_t ReadCount(ByteReader& reader) { return reader.ReadOver<uint32_t>(0); }

StatusError ReadHeader(const Storage& run, SectionOutcomeRecord* outcome) {
  Bytes bytes;
  RETURN_IF_ERROR(ReadRecordStream(run, {}, &bytes));
  ByteReader reader(bytes);
  outcome->time = reader.ReadOver(platform::SystemTime{});
  const uint32_t name_size = ReadCount(reader);
  // HeaderBytes counts the NUL in this size, which leaves 259 bytes for the name. A larger size is
  // a failure, while a stream that ends within the name gives a shorter one.
  if (name_size > kHistoryNameSize) return kStatusReadWriteFailed;
  outcome->history_name = platform::CodePage::Ansi().ToUtf8(UpToNul(AsText(reader.TakeUpTo(name_size))));
  return kStatusOk;
}

StatusError ReadLists(const Storage& run, const char* element, OutcomeRecordLists* lists) {
  Bytes bytes;
  RETURN_IF_ERROR(ReadRecordStream(run, {element, kLists}, &bytes));
  ByteReader reader(bytes);
  // ReadCount is an argument and so runs before ReadItems takes anything: each count is read just
  // ahead of its list. The order of the lists is that of ListBytes.
  RETURN_IF_ERROR(ReadItems(reader, ReadCount(reader), &lists->added));
  RETURN_IF_ERROR(ReadItems(reader, ReadCount(reader), &lists->changed));
  RETURN_IF_ERROR(ReadItems(reader, ReadCount(reader), &lists->changed_from));
  RETURN_IF_ERROR(ReadItems(reader, ReadCount(reader), &lists->deleted));
  return ReadItems(reader, ReadCount(reader), &lists->other);
}

StatusError ReadConflicts(const Storage& run, ConflictList* conflicts) {
  uint32_t count = 0;
  Bytes item_bytes;
  Bytes field_bytes;
  RETURN_IF_ERROR(ReadRecord(run, {kConflicts}, &count));
  RETURN_IF_ERROR(ReadRecordStream(run, {kConflicts, kConflictItems}, &item_bytes));
  RETURN_IF_ERROR(ReadRecordStream(run, {kConflicts, kConflictFields}, &field_bytes));

  ByteReader item_reader(item_bytes);
  ByteReader field_reader(field_bytes);
  std::vector<ConflictItem> items;
  RETURN_IF_ERROR(ReadItems(item_reader, count, &items));
  // The field records are dealt out in sequence: with field counts of 2 and 1, the first conflict
  // takes records 0 and 1, the second record 2. A count beyond the end of the stream fails the
  // whole read.
  for (const ConflictItem& item : items) {
    conflicts->push_back({.first_code = item.first_code, .second_code = item.second_code, .record_id = item.record_id});
    RETURN_IF_ERROR(ReadItems(field_reader, item.field_count, &conflicts->back().fields));
  }
  return kStatusOk;
}

// ---- Writing ----

// `failure` is the answer when an element cannot be made.
StatusError WriteRecordStream(Storage storage, StoragePath path, ByteSpan bytes,
                              StatusError failure = kStatusReadWriteFailed) {
  for (const std::string_view name : path) {
    if (Failed(storage.OpenOrCreateStorage(name, &storage))) return failure;
  }
  return Failed(storage.WriteStream(kRecordStreamName, bytes.data(), bytes.size())) ? failure : kStatusOk;
}

template <PlainData Item>
void WriteCountedItems(const std::vector<Item>& items, ByteWriter& writer) {
  writer.Write(static_cast<uint32_t>(items.size()));
  writer.WriteArray(items);
}

Bytes HeaderBytes(const SectionOutcomeRecord& outcome) {
  // The NUL is part of the stored size: "ab" is written as 3 and three bytes.
  const std::string name = platform::CodePage::Ansi().FromUtf8(outcome.history_name) + '\0';
  ByteWriter writer;
  writer.Write(outcome.time);
  writer.Write(static_cast<uint32_t>(name.size()));
  writer.WriteText(name);
  return writer.Take();
}

Bytes ListBytes(const OutcomeRecordLists& lists) {
  ByteWriter writer;
  WriteCountedItems(lists.added, writer);
  WriteCountedItems(lists.changed, writer);
  WriteCountedItems(lists.changed_from, writer);
  WriteCountedItems(lists.deleted, writer);
  WriteCountedItems(lists.other, writer);
  return writer.Take();
}

StatusError WriteConflicts(const Storage& run, const ConflictList& conflicts) {
  ByteWriter items;
  ByteWriter fields;
  for (const StoredConflict& conflict : conflicts) {
    // `ignored` is not named here and so becomes 0.
    items.Write(ConflictItem{.first_code = conflict.first_code,
                             .second_code = conflict.second_code,
                             .field_count = static_cast<uint32_t>(conflict.fields.size()),
                             .record_id = conflict.record_id});
    fields.WriteArray(conflict.fields);
  }
  const auto count = static_cast<uint32_t>(conflicts.size());
  // This write also creates the storage that the next two go into, and its failure gives
  // kStatusCreateFailed instead of kStatusReadWriteFailed.
  RETURN_IF_ERROR(WriteRecordStream(run, {kConflicts}, BytesOf(count), kStatusCreateFailed));
  RETURN_IF_ERROR(WriteRecordStream(run, {kConflicts, kConflictItems}, items.bytes()));
  return WriteRecordStream(run, {kConflicts, kConflictFields}, fields.bytes());
}

}  // namespace

// `stored` should be new: conflicts are appended to those it holds, and a failure leaves in it
// what was read so far.
StatusError ReadRun(const Storage& run, StoredRun* stored) {
  RETURN_IF_ERROR(ReadSystemsInfo(run, &stored->systems));
  RETURN_IF_ERROR(ReadHeader(run, &stored->outcome));
  for (const SideElements& elements : kSides) {
    SideOutcome& side = stored->outcome.*elements.side;
    RETURN_IF_ERROR(ReadRecord(run, {elements.counts, kCounts}, &side.counts));
    RETURN_IF_ERROR(ReadLists(run, elements.lists, &side.records));
  }
  return ReadConflicts(run, &stored->outcome.conflicts);
}

StatusError ReadSystemsInfo(const Storage& run, SystemsInfoRecord* systems) {
  return ReadRecord(run, {kSystemsInfo}, systems);
}

StatusError ReadHistoryName(const Storage& run, std::string* name) {
  SectionOutcomeRecord outcome;
  RETURN_IF_ERROR(ReadHeader(run, &outcome));
  *name = std::move(outcome.history_name);
  return kStatusOk;
}

StatusError ReadAttachmentsInfo(const Storage& run, AttachmentRefList* references) {
  references->clear();
  Storage info;
  if (run.OpenStorage(kAttachmentsInfo, &info) == platform::kStorageNotFound) return kStatusOk;
  Bytes bytes;
  RETURN_IF_ERROR(ReadRecordStream(info, {}, &bytes));
  ByteReader reader(bytes);
  const uint32_t claimed = ReadCount(reader);
  // Only whole entries count, and a claim beyond them is cut down rather than refused as in the
  // other lists: with 200 bytes left, 88 to an entry, a claim of 5 gives 2 references.
  const auto whole = static_cast<uint32_t>(reader.remaining() / sizeof(AttachmentRefEntry));
  return ReadItems(reader, std::min(claimed, whole), references);
}

// The attachment references are not part of this; WriteAttachmentsInfo stores them, and a run
// without their storage reads back with an empty list.
StatusError WriteRun(const Storage& run, const SystemsInfoRecord& systems, const SectionOutcomeRecord& outcome) {
  RETURN_IF_ERROR(WriteRecordStream(run, {kSystemsInfo}, BytesOf(systems)));
  RETURN_IF_ERROR(WriteRecordStream(run, {}, HeaderBytes(outcome)));
  for (const SideElements& elements : kSides) {
    const SideOutcome& side = outcome.*elements.side;
    RETURN_IF_ERROR(WriteRecordStream(run, {elements.counts, kCounts}, BytesOf(side.counts)));
    RETURN_IF_ERROR(WriteRecordStream(run, {elements.lists, kLists}, ListBytes(side.records)));
  }
  return WriteConflicts(run, outcome.conflicts);
}

StatusError WriteAttachmentsInfo(const Storage& run, const AttachmentRefList& references) {
  ByteWriter writer;
  WriteCountedItems(references, writer);
  return WriteRecordStream(run, {kAttachmentsInfo}, writer.bytes());
}

}  // namespace zrbond
