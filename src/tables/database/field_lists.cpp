// The field-list table.
#include <utility>

#include "runtime/errors/guard.h"
#include "tables/database/table_internals.h"
#include "tables/table_operations.h"
#include "tables/table_text.h"

namespace zrbond {
namespace {

constexpr int kFieldListTableGrowth = 64;

// What the slot's values read as when there is no list.
constexpr int kNoSlotValue = -1;

constexpr size_t FieldListLength(size_t field_count) {
  return sizeof(FieldListRecord) + field_count * sizeof(FieldRecord);
}

TableError LoadFieldList(TableDatabase& tables, int index, Bytes* stored, FieldList* list) {
  if (!ZRTBIsFieldListValid(tables, index)) return kTableBadId;
  *stored = RecordFileReadAll(FileOf(tables), StateOf(tables).field_lists[index].offset);
  std::optional<FieldList> parsed = ParseFieldList(*stored);
  RETURN_IF_ERROR(Require(tables, parsed.has_value(), kTableIoFailed));
  if (HoldsAnsiText(tables)) RETURN_IF_ERROR(ZRTBSetLastError(tables, ConvertTexts(ZRTBAnsiToUtf8InPlace, &*parsed)));
  *list = std::move(*parsed);
  return kTableOk;
}

// Turns the caller's copy into what is stored.
TableError PrepareForStoring(TableDatabase& tables, FieldList* list) {
  RETURN_IF_ERROR(RequireWritable(tables));
  RETURN_IF_ERROR(Require(tables, list->fields.size() <= kMaxStoredCount, kTableInconsistent));
  return HoldsAnsiText(tables) ? ZRTBSetLastError(tables, ConvertTexts(ZRTBUtf8ToAnsiInPlace, list)) : kTableOk;
}

// Appends the list when its slot is free, else rewrites it.
TableError StoreFieldList(TableDatabase& tables, int index, const FieldList& list) {
  FieldListSlot& slot = StateOf(tables).field_lists[index];
  const Bytes stored = RecordBytes(list);
  int32_t offset = slot.offset;
  const TableError stored_error = offset == 0 ? RecordFileAppend(FileOf(tables), stored, &offset)
                                              : RecordFileRewrite(FileOf(tables), &offset, stored);
  RETURN_IF_ERROR(Require(tables, stored_error == kTableOk, AsWriteResult(stored_error)));
  slot = {.system_id = list.head.APP,
          .section_type = list.head.SECTYPE,
          .field_count = static_cast<int16_t>(list.fields.size()),
          .checksum = ZRTBChecksum(stored),
          .offset = offset};
  return NoteChange(tables);
}

}  // namespace

bool ZRTBIsFieldListValid(TableDatabase& tables, int index) {
  return CheckId(tables, InRange(index, StateOf(tables).field_lists) && StateOf(tables).field_lists[index].offset != 0);
}

bool ZRTBIsFieldListFree(TableDatabase& tables, int index) {
  return CheckId(tables, InRange(index, StateOf(tables).field_lists) && StateOf(tables).field_lists[index].offset == 0);
}

int32_t ZRTBGetFieldListLength(TableDatabase& tables, int index) {
  const int field_count = ZRTBGetFieldListFieldCount(tables, index);
  return field_count < 0 ? 0 : static_cast<int32_t>(FieldListLength(field_count));
}

int ZRTBGetFieldListSystemId(TableDatabase& tables, int index) {
  return ZRTBIsFieldListValid(tables, index) ? StateOf(tables).field_lists[index].system_id : kNoFieldListValue;
}

int ZRTBGetFieldListSectionType(TableDatabase& tables, int index) {
  return ZRTBIsFieldListValid(tables, index) ? StateOf(tables).field_lists[index].section_type : kNoFieldListValue;
}

int ZRTBGetFieldListFieldCount(TableDatabase& tables, int index) {
  return ZRTBIsFieldListValid(tables, index) ? StateOf(tables).field_lists[index].field_count : kNoSlotValue;
}

int ZRTBGetFieldListChecksum(TableDatabase& tables, int index) {
  return ZRTBIsFieldListValid(tables, index) ? StateOf(tables).field_lists[index].checksum : kNoSlotValue;
}

int ZRTBGetFieldListMark(TableDatabase& tables, int index) {
  return ZRTBIsFieldListValid(tables, index) ? StateOf(tables).field_lists[index].mark : kNoSlotValue;
}

TableError ZRTBSetFieldListMark(TableDatabase& tables, int index) {
  RETURN_IF_ERROR(RequireWritable(tables));
  if (!ZRTBIsFieldListValid(tables, index)) return kTableBadId;
  StateOf(tables).field_lists[index].mark = kFieldListMarked;
  return NoteChange(tables);
}

int ZRTBFindFreeFieldList(TableDatabase& tables) {
  if (RequireWritable(tables) != kTableOk) return kNoTableId;
  int index = 0;
  while (ZRTBIsFieldListValid(tables, index)) ++index;
  if (ZRTBIsFieldListFree(tables, index)) return index;
  return GrowTable(tables, StateOf(tables).field_lists, index + kFieldListTableGrowth) == kTableOk ? index : kNoTableId;
}

TableError ZRTBReadFieldList(TableDatabase& tables, int index, FieldList* list) {
  Bytes stored;
  return LoadFieldList(tables, index, &stored, list);
}

TableError ZRTBReadFieldList(TableDatabase& tables, int index, WritableByteSpan buffer) {
  Bytes stored;
  FieldList list;
  RETURN_IF_ERROR(LoadFieldList(tables, index, &stored, &list));
  const size_t room_for_fields = buffer.size() - std::min(buffer.size(), sizeof(FieldListRecord));
  CopyRecordOut(stored, RecordBytes(list), FieldListLength(room_for_fields / sizeof(FieldRecord)), buffer);
  return kTableOk;
}

TableError ZRTBAddFieldList(TableDatabase& tables, int index, const FieldList& list) {
  FieldList copy = list;
  RETURN_IF_ERROR(PrepareForStoring(tables, &copy));
  if (AddGrowsTable(StateOf(tables).field_lists, index, kFieldListIndexLimit)) {
    RETURN_IF_ERROR(GrowTable(tables, StateOf(tables).field_lists, index + kFieldListTableGrowth));
  }
  if (!ZRTBIsFieldListFree(tables, index)) return kTableBadId;
  RETURN_IF_ERROR(StoreFieldList(tables, index, copy));
  ++StateOf(tables).header.field_list_count;
  return kTableOk;
}

TableError ZRTBWriteFieldList(TableDatabase& tables, int index, const FieldList& list) {
  FieldList copy = list;
  RETURN_IF_ERROR(PrepareForStoring(tables, &copy));
  if (!ZRTBIsFieldListValid(tables, index)) return kTableBadId;
  ClearMapLinks(&copy);
  return StoreFieldList(tables, index, copy);
}

TableError ZRTBDeleteFieldList(TableDatabase& tables, int index) {
  RETURN_IF_ERROR(RequireWritable(tables));
  if (!ZRTBIsFieldListValid(tables, index)) return kTableBadId;
  RETURN_IF_ERROR(
      ZRTBSetLastError(tables, RecordFileFreeRecord(FileOf(tables), StateOf(tables).field_lists[index].offset)));
  StateOf(tables).field_lists[index] = {};
  --StateOf(tables).header.field_list_count;
  return NoteChange(tables);
}

}  // namespace zrbond
