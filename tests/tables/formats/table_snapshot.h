// All records of open tables, to compare tables that went through a table file with those they came from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tables/table_database.h"
#include "tables/whole_records.h"

namespace zrbond::test {

struct TableSnapshot {
  std::vector<System> systems;
  std::vector<FieldList> field_lists;  // by index
  std::vector<int> field_list_indexes;
  std::vector<MapConfigRecord> map_configs;
  std::vector<FieldMap> maps;
  std::vector<CharMapRecord> char_maps;
  int16_t main_system = 0;
  int16_t main_class = 0;
  uint32_t product_id = 0;
  int16_t bundled_flag = 0;
};

TableSnapshot TakeSnapshot(TableDatabase& tables);

// What a format keeps of tables; the rest it drops.
enum class Carried {
  kEverything,  // a binary tables file
  kText4,       // table text and RC2 of version 4, and the split form
  kText3,       // without the SYSTEMEX lines and the header values
  kText2,       // and without section ids in field lists and map codes
  kXml,         // systems and field lists only
};

// The snapshot as it comes back from a format.
TableSnapshot Kept(TableSnapshot snapshot, Carried carried);

// The first difference, or empty.
std::string Difference(const TableSnapshot& expected, const TableSnapshot& actual);

// Reads a table file into new tables.
TableSnapshot ReadSnapshot(const std::string& path, int type);

}  // namespace zrbond::test
