// What a host's CategoryMask selects. Its block holds `count` words, which may be fewer or more than the type declares.
#pragma once

#include <optional>
#include <vector>

#include "tables/table_records.h"
#include "zrbond/base.h"
#include "zrbond/category_mask.h"

namespace zrbond {

// The identifiers of the categories, lowest first. None for a count so large that they could not all be held.
std::optional<std::vector<Guid>> SelectedCategories(const CategoryMask& mask);

// Whether one of the system's product flags is selected. A mask of no words selects every system.
bool SystemMatchesMask(const SystemRecord& system, const CategoryMask& mask);

}  // namespace zrbond
