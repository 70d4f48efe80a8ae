#include "tables/table_database.h"

#include <span>

#include "platform/file.h"
#include "platform/paths.h"
#include "platform/temporary_file.h"
#include "runtime/errors/guard.h"
#include "tables/database/table_internals.h"
#include "tables/text_utilities.h"

namespace zrbond {
namespace {

constexpr int16_t kNewSystemCapacity = 64;
constexpr int16_t kNewFieldListCapacity = 256;
constexpr int16_t kNewFieldMapCapacity = 512;
constexpr int16_t kNewCharMapCapacity = 64;

constexpr uint16_t kChecksumFactor = 31;

// Closes the file and frees the tables. Returns the result of that close.
TableError Release(TableDatabase& tables) {
  const TableError closed = RecordFileClose(FileOf(tables));
  StateOf(tables) = {};
  return closed;
}

// Read and read-write are the file's own; any other number reaches the file, which refuses it.
RecordFileMode FileModeOf(TableOpenMode mode) { return static_cast<RecordFileMode>(static_cast<int32_t>(mode)); }

TableError ZRTBFail(TableDatabase& tables, TableError error) {
  ZRTBAbandon(tables);
  return ZRTBSetLastError(tables, error);
}

// Stores the table over its record at `offset`, or appends it when the file does not hold it yet (offset 0), and sets
// `placed` to where it now lies. (The offsets live in the packed header, so they are passed by value.)
template <typename Slot>
TableError StoreTable(RecordFile& file, int32_t offset, const SharedVector<Slot>& table, int32_t* placed) {
  *placed = offset;
  return AsWriteResult(offset == 0 ? RecordFileAppend(file, ItemBytes(table), placed)
                                   : RecordFileRewrite(file, placed, ItemBytes(table)));
}

// kTableDiskFull when the disk was full; any other failure is kTableIoFailed.
TableError StoreTables(TableDatabase& tables) {
  RecordFile& file = FileOf(tables);
  TableDatabaseAccess::State& state = StateOf(tables);
  TableHeader& header = state.header;
  int32_t placed = 0;
  RETURN_IF_ERROR(StoreTable(file, header.system_table_offset, state.system_offsets, &placed));
  header.system_table_offset = placed;
  RETURN_IF_ERROR(StoreTable(file, header.field_list_table_offset, state.field_lists, &placed));
  header.field_list_table_offset = placed;
  RETURN_IF_ERROR(StoreTable(file, header.field_map_table_offset, state.field_maps, &placed));
  header.field_map_table_offset = placed;
  if (!state.char_map_offsets.empty()) {
    RETURN_IF_ERROR(StoreTable(file, header.char_map_table_offset, state.char_map_offsets, &placed));
    header.char_map_table_offset = placed;
  }
  int32_t header_offset = 0;
  RETURN_IF_ERROR(AsWriteResult(RecordFileGetKeyOffset(file, kTableHeaderKey, &header_offset)));
  const int32_t stored_at = header_offset;
  RETURN_IF_ERROR(AsWriteResult(RecordFileRewrite(file, &header_offset, BytesOf(header))));
  // The header is the first record and never grows, so it stays where its key points.
  return header_offset == stored_at ? kTableOk : kTableIoFailed;
}

template <typename Slot>
TableError LoadTable(RecordFile& file, int32_t offset, int16_t capacity, SharedVector<Slot>* table) {
  if (capacity < 0) return kTableInconsistent;
  if (!TryResize(*table, static_cast<size_t>(capacity))) return kTableOutOfMemory;
  const WritableByteSpan bytes = WritableItemBytes(*table);
  const int32_t count = RecordFileRead(file, offset, bytes);
  if (count == 0) return kTableIoFailed;
  return static_cast<size_t>(count) == bytes.size() ? kTableOk : kTableInconsistent;
}

TableError LoadHeader(RecordFile& file, TableHeader* header) {
  int32_t offset = 0;
  RETURN_IF_ERROR(RecordFileGetKeyOffset(file, kTableHeaderKey, &offset));
  if (RecordFileGetLength(file, offset) != sizeof(TableHeader)) return kTableBadHeader;
  if (RecordFileRead(file, offset, WritableBytesOf(*header)) != sizeof(TableHeader)) return kTableIoFailed;
  const bool known_version = header->version == kTableVersionAnsi || header->version == kTableVersionUtf8;
  return header->magic == kTableMagic && known_version ? kTableOk : kTableBadHeader;
}

TableError LoadTables(TableDatabase& tables) {
  RecordFile& file = FileOf(tables);
  TableDatabaseAccess::State& state = StateOf(tables);
  TableHeader& header = state.header;
  RETURN_IF_ERROR(LoadHeader(file, &header));
  RETURN_IF_ERROR(LoadTable(file, header.system_table_offset, header.system_capacity, &state.system_offsets));
  RETURN_IF_ERROR(LoadTable(file, header.field_list_table_offset, header.field_list_capacity, &state.field_lists));
  RETURN_IF_ERROR(LoadTable(file, header.field_map_table_offset, header.field_map_capacity, &state.field_maps));
  if (header.char_map_capacity == 0) {  // a file may have no character-map table at all
    header.char_map_table_offset = 0;
    return kTableOk;
  }
  return LoadTable(file, header.char_map_table_offset, header.char_map_capacity, &state.char_map_offsets);
}

TableError StartNewTables(TableDatabase& tables) {
  TableDatabaseAccess::State& state = StateOf(tables);
  state.header.magic = kTableMagic;
  state.header.version = kTableVersionUtf8;
  RETURN_IF_ERROR(GrowTable(tables, state.system_offsets, kNewSystemCapacity));
  RETURN_IF_ERROR(GrowTable(tables, state.field_lists, kNewFieldListCapacity));
  RETURN_IF_ERROR(GrowTable(tables, state.field_maps, kNewFieldMapCapacity));
  RETURN_IF_ERROR(GrowTable(tables, state.char_map_offsets, kNewCharMapCapacity));
  int32_t offset = 0;
  RETURN_IF_ERROR(AsWriteResult(RecordFileAppend(FileOf(tables), BytesOf(state.header), &offset)));
  return RecordFileLinkKey(FileOf(tables), kTableHeaderKey, offset);
}

}  // namespace

// A destructor has no one to tell; the close logs a failure, and leaves the stored file as it was before the opening.
TableDatabase::~TableDatabase() { static_cast<void>(ZRTBClose(*this)); }

// Made whole beside its place: a file under the name that does not hold the tables yet would block every later run.
TableError ZRTBCreate(const std::string& path) {
  platform::TemporaryFile made;
  if (const platform::Error error = made.CreateIn(platform::FolderOf(path), "~"); IsFailure(error)) {
    return WriteFailureOf(error, kTableNotCreated);
  }
  TableDatabase tables;
  RETURN_IF_ERROR(RecordFileCreate(made.path(), kNewFieldMapCapacity + 1));
  RETURN_IF_ERROR(RecordFileOpen(FileOf(tables), made.path(), kRecordFileReadWrite));
  if (const TableError error = StartNewTables(tables); error != kTableOk) return ZRTBFail(tables, error);
  RETURN_IF_ERROR(ZRTBClose(tables));
  if (const platform::Error error = platform::InstallFile(made.path(), path); IsFailure(error)) {
    return WriteFailureOf(error);
  }
  made.Release();
  return kTableOk;
}

TableError ZRTBOpen(TableDatabase& tables, const std::string& path, TableOpenMode mode) {
  static_cast<void>(ZRTBClose(tables));  // an open handle is let go; its close logs any failure
  if (mode == kTablesWriteIfAllowed) {
    uint32_t attributes = 0;
    if (IsFailure(GetFileAttributesUtf8(path, &attributes))) return ZRTBFail(tables, kTableNotOpened);
    mode = attributes & platform::kAttributeReadOnly ? kTablesRead : kTablesReadWrite;
  }
  if (const TableError error = RecordFileOpen(FileOf(tables), path, FileModeOf(mode)); error != kTableOk)
    return ZRTBFail(tables, error);
  if (const TableError error = LoadTables(tables); error != kTableOk) return ZRTBFail(tables, error);
  TableDatabaseAccess::State& state = StateOf(tables);
  state.writable = mode == kTablesReadWrite;
  state.no_hub = !IsIdUsed(state.system_offsets, kHubSystemId);
  return ZRTBSetLastError(tables, kTableOk);
}

void ZRTBAbandon(TableDatabase& tables) {
  RecordFileAbandon(FileOf(tables));
  static_cast<void>(Release(tables));  // nothing is left open to fail
}

TableError ZRTBCommit(TableDatabase& tables) {
  if (!ZRTBIsOpen(tables) || !tables.is_writable()) return ZRTBSetLastError(tables, kTableOk);  // the close tells
  if (StateOf(tables).dirty) {
    if (const TableError error = StoreTables(tables); error != kTableOk) return ZRTBFail(tables, error);
  }
  StateOf(tables).dirty = false;
  if (const TableError error = RecordFileCommit(FileOf(tables)); error != kTableOk) return ZRTBFail(tables, error);
  return ZRTBSetLastError(tables, kTableOk);
}

TableError ZRTBClose(TableDatabase& tables) {
  ForgetFreeFieldMapSearch(tables);
  if (StateOf(tables).dirty) {
    if (const TableError error = StoreTables(tables); error != kTableOk) return ZRTBFail(tables, error);
  }
  return ZRTBSetLastError(tables, Release(tables));
}

TableError ZRTBSetMainSystem(TableDatabase& tables, int system_id) {
  StateOf(tables).header.MAINSYSTEM = static_cast<int16_t>(system_id);
  return NoteChange(tables);
}

TableError ZRTBSetMainClass(TableDatabase& tables, int system_class) {
  StateOf(tables).header.MAINCLASS = static_cast<int16_t>(system_class);
  return NoteChange(tables);
}

TableError ZRTBSetProductId(TableDatabase& tables, uint32_t product_id) {
  StateOf(tables).header.PRODUCTID = product_id;
  return NoteChange(tables);
}

TableError ZRTBSetBundledFlag(TableDatabase& tables, int flag) {
  StateOf(tables).header.BUNDLEDFLAG = static_cast<int16_t>(flag);
  return NoteChange(tables);
}

uint16_t ZRTBChecksum(ByteSpan bytes) {
  uint16_t sum = 0;
  for (const uint8_t byte : bytes) sum = static_cast<uint16_t>(sum * kChecksumFactor + static_cast<int8_t>(byte));
  return sum;
}

}  // namespace zrbond
