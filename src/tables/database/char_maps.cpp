// The character-map table.
#include "runtime/errors/guard.h"
#include "tables/database/table_internals.h"
#include "tables/table_operations.h"

namespace zrbond {
namespace {

constexpr int kCharMapTableGrowth = 64;

}  // namespace

bool ZRTBIsCharMapValid(TableDatabase& tables, int id) {
  return CheckId(tables, IsIdUsed(StateOf(tables).char_map_offsets, id));
}

bool ZRTBIsCharMapFree(TableDatabase& tables, int id) {
  return CheckId(tables, IsIdFree(StateOf(tables).char_map_offsets, id));
}

int32_t ZRTBGetCharMapLength(TableDatabase& tables, int id) {
  if (!ZRTBIsCharMapValid(tables, id)) return 0;
  const int32_t length = RecordFileGetLength(FileOf(tables), StateOf(tables).char_map_offsets[id - 1]);
  static_cast<void>(Require(tables, length > 0, kTableIoFailed));  // the length of 0 tells the caller
  return length;
}

TableError ZRTBReadCharMap(TableDatabase& tables, int id, CharMapRecord* map) {
  if (!ZRTBIsCharMapValid(tables, id)) return kTableBadId;
  const Bytes stored = RecordFileReadAll(FileOf(tables), StateOf(tables).char_map_offsets[id - 1]);
  const auto record = ByteReader(stored).Read<CharMapRecord>();
  RETURN_IF_ERROR(Require(tables, record.has_value(), kTableIoFailed));
  *map = *record;
  return kTableOk;
}

TableError ZRTBReadCharMap(TableDatabase& tables, int id, WritableByteSpan buffer) {
  if (!ZRTBIsCharMapValid(tables, id)) return kTableBadId;
  return Require(tables, RecordFileRead(FileOf(tables), StateOf(tables).char_map_offsets[id - 1], buffer) > 0,
                 kTableIoFailed);
}

TableError ZRTBAddCharMap(TableDatabase& tables, int id, CharMapRecord* map) {
  RETURN_IF_ERROR(RequireWritable(tables));
  if (AddGrowsTable(StateOf(tables).char_map_offsets, id, kCharMapIdLimit)) {
    RETURN_IF_ERROR(GrowTable(tables, StateOf(tables).char_map_offsets, id + kCharMapTableGrowth));
  }
  if (!ZRTBIsCharMapFree(tables, id)) return kTableBadId;
  map->character_count = kCharMapSize;
  int32_t offset = 0;
  const TableError appended = RecordFileAppend(FileOf(tables), BytesOf(*map), &offset);
  RETURN_IF_ERROR(Require(tables, appended == kTableOk, AsWriteResult(appended)));
  StateOf(tables).char_map_offsets[id - 1] = offset;
  ++StateOf(tables).header.char_map_count;
  return NoteChange(tables);
}

TableError ZRTBDeleteCharMap(TableDatabase& tables, int id) {
  RETURN_IF_ERROR(RequireWritable(tables));
  if (!ZRTBIsCharMapValid(tables, id)) return kTableBadId;
  RETURN_IF_ERROR(
      ZRTBSetLastError(tables, RecordFileFreeRecord(FileOf(tables), StateOf(tables).char_map_offsets[id - 1])));
  StateOf(tables).char_map_offsets[id - 1] = 0;
  --StateOf(tables).header.char_map_count;
  return NoteChange(tables);
}

}  // namespace zrbond
