// The field definitions by which the results of a run describe a section's records.
#pragma once

#include <cstdint>
#include <vector>

#include "peers/field_definition.h"
#include "tables/table_database.h"
#include "zrbond/base.h"

namespace zrbond {

// One definition for each field of the system's section, linked by Label and ItemNo.
//
// Unless `other_system` is kNoSystemId, the mapped indexes follow the field map from the main system to it: they point
// into the main system's fields when `system` is the other system, else into the other system's. Without such a map
// they stay as the fields have them.
//
// SE_E_CONNECTOR_MISMATCH when the section has no field list and SE_E_NOT_FOUND when that cannot be read. Tables
// without any field list give no definitions, and succeed.
[[nodiscard]] Result BuildFieldDefinitions(TableDatabase& tables, int16_t system, int16_t other_system, int32_t type,
                                           int32_t subtype, std::vector<FieldDefinition>* definitions);

}  // namespace zrbond
