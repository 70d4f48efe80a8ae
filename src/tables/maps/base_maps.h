// What the two ways of making default maps share. Callers outside this folder use map_search.h.
#pragma once

#include <cstdint>
#include <vector>

#include "tables/table_operations.h"

namespace zrbond {

// The descriptors of the base maps, by id.
std::vector<MapConfigRecord> BaseMapConfigs(const TableDatabase& tables);

// Whether the map joins the two, in either direction.
bool JoinsSystems(const MapConfigRecord& config, int system_a, int system_b);
bool JoinsSections(const MapConfigRecord& config, MapEnd a, MapEnd b);

// Stores the map as a template map under a free id; 0 or kTableIoFailed.
TableError AddTemplateMap(TableDatabase& tables, MapConfigRecord config, FieldMap map);

// For the operations that return an id: sets the last error and returns kNoTableId.
inline int FailWithoutId(TableDatabase& tables, TableError error) {
  static_cast<void>(ZRTBSetLastError(tables, error));  // the caller's answer is the missing id
  return kNoTableId;
}

}  // namespace zrbond
