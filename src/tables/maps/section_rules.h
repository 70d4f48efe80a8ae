// The rules of the map builder that know what the fields of one section type mean.
#pragma once

#include <cstdint>

#include "tables/maps/field_definitions.h"
#include "tables/maps/field_links.h"

namespace zrbond {

// Applies the rules of the selected section type, if it has any. A link that cannot be made fails no rule, except that
// to-dos and expenses need their descriptions linked. Returns 0 or kMapBuildFailed.
TableError ApplySectionRules(FieldDefinitionSelection* selection, ListPair lists);

}  // namespace zrbond
