// Links the free-text fields of appointments, to-dos and expenses so that as little text as possible is lost.
#pragma once

#include <cstdint>

#include "tables/maps/field_links.h"
#include "tables/maps/map_codes.h"
#include "tables/table_errors.h"

namespace zrbond {

// Returns 0, or kMapBuildFailed when a list has no Description or a link cannot be made.
TableError ApplyDescriptionRules(const map_code::DescriptionCodes& codes, ListPair lists);

}  // namespace zrbond
