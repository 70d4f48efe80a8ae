// Computes which fields of two lists correspond, from the lists alone.
#pragma once

#include <cstdint>

#include "tables/maps/field_definitions.h"
#include "tables/whole_records.h"

namespace zrbond {

// Records the result in the map links of both lists, which must come in cleared (ClearMapLinks). Selects the table of
// the lists' section type in `selection`. Returns 0, or -1 when the section types differ or are unknown or a rule that
// the type depends on cannot be met; the links made until then stay.
TableError BuildDefaultFieldMap(FieldDefinitionSelection* selection, FieldList* a, FieldList* b);

}  // namespace zrbond
