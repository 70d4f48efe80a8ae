#include "tables/database/table_internals.h"

#include <algorithm>

namespace zrbond {

TableError NoteChange(TableDatabase& tables) {
  StateOf(tables).dirty = true;
  StateOf(tables).header.system_capacity = static_cast<int16_t>(StateOf(tables).system_offsets.size());
  StateOf(tables).header.field_list_capacity = static_cast<int16_t>(StateOf(tables).field_lists.size());
  StateOf(tables).header.field_map_capacity = static_cast<int16_t>(StateOf(tables).field_maps.size());
  StateOf(tables).header.char_map_capacity = static_cast<int16_t>(StateOf(tables).char_map_offsets.size());
  return ZRTBSetLastError(tables, kTableOk);
}

MapConfigRecord ConfigOfFieldMap(const TableDatabase& tables, int id) {
  const FieldMapSlot& slot = StateOf(tables).field_maps[id - 1];
  return {.map_id = static_cast<uint16_t>(id),
          .section_type = slot.section_type,
          .source = MakeMapEnd(slot.source_system, slot.source_list_number),
          .target = MakeMapEnd(slot.target_system, slot.target_list_number),
          .config_id = slot.config_id,
          .second_id = slot.second_id,
          .flags = slot.flags};
}

void CopyRecordOut(ByteSpan stored, ByteSpan converted, size_t converted_size, WritableByteSpan buffer) {
  std::copy_n(stored.begin(), std::min(stored.size(), buffer.size()), buffer.begin());
  std::copy_n(converted.begin(), std::min({converted.size(), converted_size, buffer.size()}), buffer.begin());
}

}  // namespace zrbond
