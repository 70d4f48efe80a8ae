// Rebuilds the entries of one field map after the field list at one of its ends has changed.
#pragma once

#include "tables/whole_records.h"

namespace zrbond {

// A field keeps its partner wherever it has moved, unless its type no longer suits. A must-map field that had none is
// given the likeliest. The map must fit the old list and the other one (FitFieldMap).
void RebuildTargetSide(const FieldList& source, const FieldList& old_target, const FieldList& new_target,
                       FieldMap* map);
void RebuildSourceSide(const FieldList& old_source, const FieldList& new_source, const FieldList& target,
                       FieldMap* map);

}  // namespace zrbond
