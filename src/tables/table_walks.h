// Going through the tables without trusting the counts and lengths that the file claims.
#pragma once

#include <cstdint>
#include <vector>

#include "tables/table_operations.h"

namespace zrbond {

// The ids or indexes in use, ascending. They are a snapshot, so the caller may add and delete while it walks.
std::vector<int> UsedSystemIds(const TableDatabase& tables);
std::vector<int> UsedFieldListIndexes(const TableDatabase& tables);
std::vector<int> UsedFieldMapIds(const TableDatabase& tables);
std::vector<int> UsedCharMapIds(const TableDatabase& tables);

// The descriptors of all maps, by id.
std::vector<MapConfigRecord> FieldMapConfigs(const TableDatabase& tables);

// The indexes of a system's field lists, ascending: all of them, or those of one section type.
std::vector<int> FieldListIndexesOf(const TableDatabase& tables, int system);
std::vector<int> FieldListIndexesOf(const TableDatabase& tables, int system, int section_type);

// Whether an add would find the place free: it is free now, or beyond the table's end but within its reach.
bool CanAddSystem(const TableDatabase& tables, int id);
bool CanAddFieldList(const TableDatabase& tables, int index);

// The lowest field-list index from `first` on that an add would find free in both tables, or kNoTableId.
int FindFieldListFreeInBoth(const TableDatabase& a, const TableDatabase& b, int first);

// Reads the field list of a system's section and returns its index. Lists that cannot be read are passed over. When
// none is found the result is kNoTableId, and the last error is that of such a read, or else kTableNotFound.
int FindFieldList(TableDatabase& tables, int system, int section_type, int section_id, FieldList* list);

// The next two go by the field lists that the record names, so that the result has one entry for each source field,
// each kUnmapped or a target field. A list that cannot be read counts as just long enough for the entries.

FieldMap InvertFieldMap(TableDatabase& tables, FieldMap map);

// Makes `source` the source of a map, in descriptor and record, by inverting a map that runs the other way.
void OrientFieldMap(TableDatabase& tables, MapEnd source, MapConfigRecord* config, FieldMap* map);

// ZRTBReadFieldMap followed by OrientFieldMap. `config` may be null.
TableError ReadOrientedFieldMap(TableDatabase& tables, int id, MapEnd source, MapConfigRecord* config, FieldMap* map);

}  // namespace zrbond
