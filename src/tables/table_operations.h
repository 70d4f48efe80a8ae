// Adding, reading, rewriting and deleting the records of an open tables file.
//
// Every operation leaves its error number (table_errors.h) as the handle's last error, and returns it unless it says
// what else it returns. One that changes something gives kTableReadOnly unless the tables are open for writing; an id
// that is not used (for an add: not free) gives kTableBadId. A read gives kTableIoFailed for a record that is cut
// short or counts more entries than it has, and then leaves its output alone. Text is always UTF-8 to the caller.
//
// Each kind has two reads: one of the whole record with its entries, and one of the stored bytes into a buffer.
#pragma once

#include <cstdint>
#include <string_view>

#include "tables/table_database.h"
#include "tables/whole_records.h"

namespace zrbond {

// An add grows its table to reach an id or index below these.
constexpr int kSystemIdLimit = 255;
constexpr int kFieldListIndexLimit = 1000;
constexpr int kFieldMapIdLimit = 10000;
constexpr int kCharMapIdLimit = 1000;

// What an operation that returns an id or index gives when it has none.
constexpr int kNoTableId = -1;

// Systems: ids from 1. An id beyond the table's capacity is neither valid nor free (but see CanAddSystem).

bool ZRTBIsSystemValid(TableDatabase& tables, int id);
bool ZRTBIsSystemFree(TableDatabase& tables, int id);
// 0 when there is no such system.
int32_t ZRTBGetSystemLength(TableDatabase& tables, int id);
// The lowest free id from 2 on (1 is kept for the hub system); grows the table when it is full.
int ZRTBFindFreeSystemId(TableDatabase& tables);
TableError ZRTBReadSystem(TableDatabase& tables, int id, System* system);
// Reads as much as fits.
TableError ZRTBReadSystem(TableDatabase& tables, int id, WritableByteSpan buffer);
TableError ZRTBAddSystem(TableDatabase& tables, int id, const System& system);
TableError ZRTBWriteSystem(TableDatabase& tables, int id, const System& system);
TableError ZRTBDeleteSystem(TableDatabase& tables, int id);
// Also deletes the system's field lists and every map from or to it. What was deleted before a failure stays deleted.
TableError ZRTBDeleteSystemAndMaps(TableDatabase& tables, int id);

// The SysID of the system with that braced connector or companion class, or with that SystemCode, in any letter case.
// kTableNotFound when there is none, kTableIoFailed when a system cannot be read.
TableError FindSystemByClsid(TableDatabase& tables, std::string_view clsid, uint16_t* id);
TableError FindSystemByCode(TableDatabase& tables, std::string_view code, uint16_t* id);

// Field lists: indexes from 0.

constexpr int kNoFieldListValue = 65535;
constexpr int kFieldListMarked = '1';

bool ZRTBIsFieldListValid(TableDatabase& tables, int index);
bool ZRTBIsFieldListFree(TableDatabase& tables, int index);
// 0 when there is no such list.
int32_t ZRTBGetFieldListLength(TableDatabase& tables, int index);
// These two give kNoFieldListValue when there is no such list,
int ZRTBGetFieldListSystemId(TableDatabase& tables, int index);
int ZRTBGetFieldListSectionType(TableDatabase& tables, int index);
// and these three -1. The mark is 0 or kFieldListMarked; adding or rewriting a list clears it.
int ZRTBGetFieldListFieldCount(TableDatabase& tables, int index);
int ZRTBGetFieldListChecksum(TableDatabase& tables, int index);
int ZRTBGetFieldListMark(TableDatabase& tables, int index);
TableError ZRTBSetFieldListMark(TableDatabase& tables, int index);
// The lowest free index; grows the table when it is full.
int ZRTBFindFreeFieldList(TableDatabase& tables);
TableError ZRTBReadFieldList(TableDatabase& tables, int index, FieldList* list);
// Reads as much as fits.
TableError ZRTBReadFieldList(TableDatabase& tables, int index, WritableByteSpan buffer);
// An add stores the map links as given; a rewrite stores them all as kNoMapLink.
TableError ZRTBAddFieldList(TableDatabase& tables, int index, const FieldList& list);
TableError ZRTBWriteFieldList(TableDatabase& tables, int index, const FieldList& list);
TableError ZRTBDeleteFieldList(TableDatabase& tables, int index);

// Field maps: ids from 1. A map either has a record of its own or uses that of the map its config_id names.

bool ZRTBIsFieldMapValid(TableDatabase& tables, int id);
bool ZRTBIsFieldMapFree(TableDatabase& tables, int id);
// The id of the map whose record this one uses.
int ZRTBResolveMapConfig(TableDatabase& tables, int id);
// 0 when there is no record.
int32_t ZRTBGetFieldMapLength(TableDatabase& tables, int id);
// The lowest free id; grows the table when it is full.
int ZRTBFindFreeFieldMapId(TableDatabase& tables);
// Either output may be null. The entries come as stored, whether or not they fit the lists (see OrientFieldMap).
TableError ZRTBReadFieldMap(TableDatabase& tables, int id, MapConfigRecord* config, FieldMap* map);
// `buffer` is empty or exactly as long as the record.
TableError ZRTBReadFieldMap(TableDatabase& tables, int id, MapConfigRecord* config, WritableByteSpan buffer);
// Either input may be null. A map is stored with one entry for each field of its source list, which must exist
// (kTableBadFieldMap): cut, or padded with kUnmapped. Added without a record, it uses that of `config->config_id`.
TableError ZRTBAddFieldMap(TableDatabase& tables, int id, const MapConfigRecord* config, const FieldMap* map);
TableError ZRTBWriteFieldMap(TableDatabase& tables, int id, const MapConfigRecord* config, const FieldMap* map);
TableError ZRTBDeleteFieldMap(TableDatabase& tables, int id);
// Also deletes the maps that use this one's record.
TableError ZRTBDeleteFieldMapAndCopies(TableDatabase& tables, int id);

// Character maps: ids from 1. To change one, delete it and add it again.

bool ZRTBIsCharMapValid(TableDatabase& tables, int id);
bool ZRTBIsCharMapFree(TableDatabase& tables, int id);
// 0 when there is no such map.
int32_t ZRTBGetCharMapLength(TableDatabase& tables, int id);
TableError ZRTBReadCharMap(TableDatabase& tables, int id, CharMapRecord* map);
// Reads as much as fits.
TableError ZRTBReadCharMap(TableDatabase& tables, int id, WritableByteSpan buffer);
// Sets the record's character count to kCharMapSize.
TableError ZRTBAddCharMap(TableDatabase& tables, int id, CharMapRecord* map);
TableError ZRTBDeleteCharMap(TableDatabase& tables, int id);

}  // namespace zrbond
