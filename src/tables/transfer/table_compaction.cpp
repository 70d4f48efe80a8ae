#include "tables/transfer/table_compaction.h"

#include <string_view>

#include "platform/file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "runtime/errors/guard.h"
#include "tables/record_file.h"
#include "tables/table_database.h"

namespace zrbond {
namespace {

constexpr uint16_t kOldestCopiedVersion = 3;  // too old to open, but laid out alike

// One of the four tables on its way into the copy.
template <typename Slot>
struct CopiedTable {
  SharedVector<Slot> slots;
  int32_t offset = 0;  // in the copy
};

// Copies at the level of records, so the texts and everything else stay byte for byte.
class TableCopier {
 public:
  TableCopier(RecordFile& source, RecordFile& destination) : source_(source), destination_(destination) {}

  TableError CopyAll() {
    RETURN_IF_ERROR(CopyTableRecords());
    for (int32_t key = kTableHeaderKey + 1; key < source_.header().key_capacity; ++key) {
      int32_t offset = 0;
      RETURN_IF_ERROR(RecordFileGetKeyOffset(source_, key, &offset));
      if (offset == 0) continue;
      RETURN_IF_ERROR(CopyRecord(&offset));
      RETURN_IF_ERROR(LinkKey(key, offset));
    }
    return kTableOk;
  }

 private:
  // The header, the four tables, and the records that only they reach.
  TableError CopyTableRecords() {
    TableHeader header{};
    RETURN_IF_ERROR(ReadHeader(&header));
    int32_t header_offset = 0;
    RETURN_IF_ERROR(Append(BytesOf(header), &header_offset));

    CopiedTable<int32_t> systems;
    CopiedTable<FieldListSlot> lists;
    CopiedTable<FieldMapSlot> maps;
    CopiedTable<int32_t> char_maps;
    RETURN_IF_ERROR(CopyTable(header.system_table_offset, header.system_capacity, &systems));
    RETURN_IF_ERROR(CopyTable(header.field_list_table_offset, header.field_list_capacity, &lists));
    RETURN_IF_ERROR(CopyTable(header.field_map_table_offset, header.field_map_capacity, &maps));
    if (header.char_map_capacity != 0) {
      RETURN_IF_ERROR(CopyTable(header.char_map_table_offset, header.char_map_capacity, &char_maps));
    }
    RETURN_IF_ERROR(CopyRecordsOf(&systems));
    RETURN_IF_ERROR(CopyRecordsOf(&lists));
    if (header.char_map_capacity != 0) RETURN_IF_ERROR(CopyRecordsOf(&char_maps));

    header.system_table_offset = systems.offset;
    header.field_list_table_offset = lists.offset;
    header.field_map_table_offset = maps.offset;
    header.char_map_table_offset = char_maps.offset;
    RETURN_IF_ERROR(RewriteInPlace(header_offset, BytesOf(header)));
    return LinkKey(kTableHeaderKey, header_offset);
  }

  TableError ReadHeader(TableHeader* header) {
    int32_t offset = 0;
    if (RecordFileGetKeyOffset(source_, kTableHeaderKey, &offset) != kTableOk || !IsRecordOffset(offset)) {
      return kTableBadHeader;
    }
    const Bytes stored = RecordFileReadAll(source_, offset);
    if (stored.empty()) return kTableIoFailed;
    *header = ByteReader(stored).ReadOver(TableHeader{});
    const bool known = stored.size() == sizeof(TableHeader) && header->magic == kTableMagic &&
                       header->version >= kOldestCopiedVersion && header->version <= kTableVersionUtf8;
    return known ? kTableOk : kTableBadHeader;
  }

  template <typename Slot>
  TableError CopyTable(int32_t offset, int16_t capacity, CopiedTable<Slot>* table) {
    if (capacity <= 0) return kTableBadHeader;
    if (!TryResize(table->slots, capacity)) return kTableOutOfMemory;
    const WritableByteSpan bytes = WritableItemBytes(table->slots);
    if (RecordFileRead(source_, offset, bytes) != std::ssize(bytes)) return kTableIoFailed;
    return Append(bytes, &table->offset);
  }

  template <typename Slot>
  TableError CopyRecordsOf(CopiedTable<Slot>* table) {
    for (Slot& slot : table->slots) RETURN_IF_ERROR(CopyRecord(&slot));
    return RewriteInPlace(table->offset, ItemBytes(table->slots));
  }

  // Replaces the record's offset by that of its copy. 0 is no record.
  TableError CopyRecord(int32_t* offset) {
    if (*offset == 0) return kTableOk;
    const Bytes record = RecordFileReadAll(source_, *offset);
    return record.empty() ? kTableIoFailed : Append(record, offset);
  }

  TableError CopyRecord(FieldListSlot* slot) {
    int32_t offset = slot->offset;
    RETURN_IF_ERROR(CopyRecord(&offset));
    slot->offset = offset;
    return kTableOk;
  }

  TableError Append(ByteSpan record, int32_t* offset) {
    return AsWriteResult(RecordFileAppend(destination_, record, offset));
  }

  TableError RewriteInPlace(int32_t offset, ByteSpan record) {
    int32_t placed = offset;
    RETURN_IF_ERROR(AsWriteResult(RecordFileRewrite(destination_, &placed, record)));
    return placed == offset ? kTableOk : kTableIoFailed;
  }

  TableError LinkKey(int32_t key, int32_t offset) {
    return AsWriteResult(RecordFileLinkKey(destination_, key, offset));
  }

  RecordFile& source_;
  RecordFile& destination_;
};

}  // namespace

TableError CompactTableFile(const std::string& path) {
  const std::string temporary = platform::WithExtension(path, kCompactionCopyExtension);
  const std::string backup = platform::WithExtension(path, kCompactionBackupExtension);
  if (platform::EqualsIgnoreCase(path, temporary) || platform::EqualsIgnoreCase(path, backup)) return kTableNotOpened;

  // Leftovers of an earlier compaction go first.
  IgnoreFailure(platform::RemoveFile(temporary), "one that stays makes the copy below fail");
  RETURN_IF_ERROR(CopyTableFile(path, temporary));
  IgnoreFailure(platform::RemoveFile(backup), "one that stays makes the renaming below fail");
  // A failed renaming hands up the system's own number.
  if (const platform::Error error = platform::RenameFile(path, backup); error != platform::Error::kOk) {
    return TableErrorFromPlatform(error);
  }
  const platform::Error error = platform::RenameFile(temporary, path);
  if (error != platform::Error::kOk) {
    IgnoreFailure(platform::RenameFile(backup, path),
                  "a backup that cannot be moved back stays on disk, as the only good copy");
  }
  return TableErrorFromPlatform(error);
}

TableError CopyTableFile(const std::string& source_path, const std::string& destination_path) {
  RecordFile source;
  RecordFile destination;
  RETURN_IF_ERROR(RecordFileOpen(source, source_path, kRecordFileRead));
  RETURN_IF_ERROR(RecordFileCreate(destination_path, source.header().key_capacity));
  RETURN_IF_ERROR(RecordFileOpen(destination, destination_path, kRecordFileReadWrite));
  RETURN_IF_ERROR(TableCopier(source, destination).CopyAll());
  const TableError written = RecordFileClose(destination);
  if (written != kTableOk) return AsWriteResult(written);
  return RecordFileClose(source) == kTableOk ? kTableOk : kTableIoFailed;
}

}  // namespace zrbond
