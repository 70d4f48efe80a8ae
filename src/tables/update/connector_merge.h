// Carries a connector's systems from the tables that it supplied into a configuration's tables.
#pragma once

#include <cstdint>

#include "tables/table_database.h"
#include "zrbond/base.h"
#include "zrbond/category_mask.h"

namespace zrbond {

// Takes the systems of `working` that name the class and match the mask. One that the tables already hold is replaced
// under its id there, and the field maps follow its lists. A new one is added with its field lists and character maps,
// under other numbers where its own are taken. The connector's own field maps are not taken.
//
// Both must be open for writing, since `working` is renumbered. Returns 0 or the first error, which is logged and may
// leave the tables half changed: kUpdateNullClass, kTableIdConflict when no number is free, or an error of the tables.
TableError MergeConnectorSystem(const Guid& class_id, TableDatabase& working, TableDatabase& tables,
                                const CategoryMask& mask);

}  // namespace zrbond
