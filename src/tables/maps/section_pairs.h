// Which sections of two systems belong together.
#pragma once

#include <cstdint>
#include <vector>

#include "tables/table_database.h"

namespace zrbond {

struct SectionPair {
  uint16_t section_type;
  uint16_t section_a;  // SectionIDs
  uint16_t section_b;

  bool operator==(const SectionPair&) const = default;
};

// Pairs the enabled sections by type and sub-type. Sub-type 0 is the general section of its type: it stands in for the
// sub-types that its own system lacks. Empty, with the last error set, on failure or when nothing pairs.
std::vector<SectionPair> ZRTBListSectionPairs(TableDatabase& tables, int system_a, int system_b);

}  // namespace zrbond
