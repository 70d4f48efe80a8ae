// What the operations on the four kinds of table share. Those that return an error number also make it the last error.
#pragma once

#include <cstdint>
#include <limits>
#include <span>

#include "runtime/errors/guard.h"
#include "tables/table_database.h"
#include "tables/table_database_access.h"
#include "tables/table_operations.h"

namespace zrbond {

// The parts of a handle that the operations change.
inline TableDatabaseAccess::State& StateOf(TableDatabase& tables) { return TableDatabaseAccess::Of(tables); }
inline const TableDatabaseAccess::State& StateOf(const TableDatabase& tables) {
  return TableDatabaseAccess::Of(tables);
}
inline RecordFile& FileOf(TableDatabase& tables) { return TableDatabaseAccess::FileOf(tables); }
inline const RecordFile& FileOf(const TableDatabase& tables) { return tables.file(); }

// Capacities and the counts inside records are stored as int16_t.
constexpr size_t kMaxStoredCount = std::numeric_limits<int16_t>::max();

// Returns 0 when the condition holds, else `error`. Both arguments are worked out before the call, in no set order: a
// cause that the call behind `condition` records is read only after that call, in a statement of its own.
inline TableError Require(TableDatabase& tables, bool condition, TableError error) {
  return ZRTBSetLastError(tables, condition ? kTableOk : error);
}

inline TableError RequireWritable(TableDatabase& tables) {
  return Require(tables, StateOf(tables).writable, kTableReadOnly);
}

// For the operations that tell whether an id is valid or free. Returns `holds`.
inline bool CheckId(TableDatabase& tables, bool holds) { return Require(tables, holds, kTableBadId) == kTableOk; }

// Ends a successful change: the tables are to be written back. Returns 0.
TableError NoteChange(TableDatabase& tables);

template <typename Slot>
TableError GrowTable(TableDatabase& tables, SharedVector<Slot>& table, size_t capacity) {
  RETURN_IF_ERROR(Require(tables, capacity <= kMaxStoredCount, kTableBadId));
  RETURN_IF_ERROR(Require(tables, TryResize(table, capacity), kTableOutOfMemory));
  return NoteChange(tables);
}

// Whether adding under `id` grows the table first. An id equal to the capacity does, also where ids start at 1.
template <typename Slot>
bool AddGrowsTable(const SharedVector<Slot>& table, int id, int id_limit) {
  return id >= static_cast<int>(table.size()) && id < id_limit;
}

// The system table and the character-map table are both offsets by id - 1.
inline bool IsIdUsed(const SharedVector<int32_t>& offsets, int id) {
  return InRange(int64_t{id} - 1, offsets) && offsets[id - 1] != 0;
}

inline bool IsIdFree(const SharedVector<int32_t>& offsets, int id) {
  return InRange(int64_t{id} - 1, offsets) && offsets[id - 1] == 0;
}

inline bool IsFieldMapUsed(const TableDatabase& tables, int id) {
  return InRange(int64_t{id} - 1, StateOf(tables).field_maps) && InRange(id, FileOf(tables).key_offsets()) &&
         FileOf(tables).key_offsets()[id] != 0;
}

// For a handle that is closed or opened anew: the next search for a free field-map id begins at 1.
void ForgetFreeFieldMapSearch(const TableDatabase& tables);

// ZRTBDeleteFieldMapAndCopies with the ids of the other maps whose descriptor names `id`, in ascending order, known
// beforehand; those that are gone already are passed over.
TableError DeleteFieldMapWithCopies(TableDatabase& tables, int id, std::span<const int> copies);

// The descriptor of a used map.
MapConfigRecord ConfigOfFieldMap(const TableDatabase& tables, int id);

inline bool HoldsAnsiText(const TableDatabase& tables) { return StateOf(tables).header.version == kTableVersionAnsi; }

// Hands out as much of a stored record as fits, with its first `converted_size` bytes taken from `converted`.
void CopyRecordOut(ByteSpan stored, ByteSpan converted, size_t converted_size, WritableByteSpan buffer);

}  // namespace zrbond
