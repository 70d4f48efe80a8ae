// Reading a field list that the translator engine hands over.
#pragma once

#include <cstdint>
#include <vector>

#include "tables/table_records.h"

namespace zrbond {

// The entries of a field list that the translator engine hands over: as many as its head counts and its bytes hold.
std::vector<FieldRecord> ReadPeerFieldList(const void* field_list, uint32_t size);

}  // namespace zrbond
