#include "tables/formats/table_snapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "tables/formats/read_tables.h"
#include "tables/formats/split/split_form.h"
#include "tables/formats/working_table.h"
#include "tables/table_operations.h"
#include "tables/table_walks.h"

namespace zrbond::test {
namespace {

template <typename Record>
bool SameBytes(const Record& a, const Record& b) {
  return std::memcmp(&a, &b, sizeof(Record)) == 0;
}

template <typename Record>
std::string CompareRecords(const std::string& what, const std::vector<Record>& expected,
                           const std::vector<Record>& actual) {
  if (expected.size() != actual.size()) {
    return what + ": " + std::to_string(expected.size()) + " expected, " + std::to_string(actual.size()) + " read";
  }
  for (size_t i = 0; i < expected.size(); ++i) {
    const Bytes a = RecordBytes(expected[i]);
    const Bytes b = RecordBytes(actual[i]);
    if (a == b) continue;
    const auto [at, _] = std::ranges::mismatch(a, b);
    return what + " " + std::to_string(i) + " differs from byte " + std::to_string(at - a.begin());
  }
  return {};
}

template <size_t N>
void Clear(char (&text)[N]) {
  std::memset(text, 0, N);
}

}  // namespace

TableSnapshot TakeSnapshot(TableDatabase& tables) {
  TableSnapshot snapshot;
  for (const int id : UsedSystemIds(tables)) {
    EXPECT_EQ(ZRTBReadSystem(tables, id, &snapshot.systems.emplace_back()), kTableOk);
  }
  for (const int index : UsedFieldListIndexes(tables)) {
    snapshot.field_list_indexes.push_back(index);
    EXPECT_EQ(ZRTBReadFieldList(tables, index, &snapshot.field_lists.emplace_back()), kTableOk);
  }
  for (const int id : UsedFieldMapIds(tables)) {
    EXPECT_EQ(ZRTBReadFieldMap(tables, id, &snapshot.map_configs.emplace_back(), &snapshot.maps.emplace_back()),
              kTableOk);
  }
  for (const int id : UsedCharMapIds(tables)) {
    EXPECT_EQ(ZRTBReadCharMap(tables, id, &snapshot.char_maps.emplace_back()), kTableOk);
  }
  snapshot.main_system = ZRTBGetMainSystem(tables);
  snapshot.main_class = ZRTBGetMainClass(tables);
  snapshot.product_id = ZRTBGetProductId(tables);
  snapshot.bundled_flag = ZRTBGetBundledFlag(tables);
  return snapshot;
}

TableSnapshot Kept(TableSnapshot snapshot, Carried carried) {
  if (carried == Carried::kEverything) return snapshot;
  for (System& system : snapshot.systems) {
    SystemRecord& head = system.head;
    head.SysAttribEx = 0;
    for (SectionRecord& section : system.sections) section.SectionAttribEx = 0;
    if (carried != Carried::kText4) {
      std::memset(head.ProductFlag, 0, sizeof(head.ProductFlag));
      head.nIDofSavedCopy = 0;
      head.nTBD1 = head.nTBD2 = head.nTBD3 = head.nTBD4 = 0;
      for (auto* text :
           {head.IConnectorCLSID, head.ICompanionCLSID, head.extra_text1, head.extra_text2, head.extra_text3}) {
        std::memset(text, 0, sizeof(head.extra_text1));
      }
      Clear(head.extra_text4);
      Clear(head.extra_text5);
    }
    if (carried == Carried::kXml) {
      head.extra_number = 0;
      head.char_map_ids[0] = head.char_map_ids[1] = 0;
      Clear(head.extra_name);
      // The reader of XML fills in the section types that the head keeps, which other readers leave alone.
      for (size_t i = 0; i < std::size(head.SectionType); ++i) {
        head.SectionType[i] = i < system.sections.size() ? static_cast<int16_t>(system.sections[i].SectionType) : 0;
      }
      for (SectionRecord& section : system.sections) {
        Clear(section.extra_text1);
        Clear(section.extra_text2);
        section.extra_character = 0;
      }
    }
  }
  for (FieldList& list : snapshot.field_lists) {
    for (FieldRecord& field : list.fields) {
      field.Order = 0;
      field.AttribsEx = 0;
      if (carried == Carried::kText2) field.MapCode = 0;
      if (carried == Carried::kXml) field.associated_field = 0;
    }
    if (carried == Carried::kText2) list.head.SECID = 0;
  }
  if (carried != Carried::kText4) {
    snapshot.main_system = snapshot.main_class = snapshot.bundled_flag = 0;
    snapshot.product_id = 0;
  }
  if (carried == Carried::kXml) {
    // Field lists are stored in the order of their systems and sections, each at the first free index.
    snapshot.field_list_indexes.clear();
    snapshot.map_configs.clear();
    snapshot.maps.clear();
    snapshot.char_maps.clear();
  }
  return snapshot;
}

std::string Difference(const TableSnapshot& expected, const TableSnapshot& actual) {
  for (const std::string& difference : {CompareRecords("system", expected.systems, actual.systems),
                                        CompareRecords("field list", expected.field_lists, actual.field_lists),
                                        CompareRecords("field map", expected.maps, actual.maps)}) {
    if (!difference.empty()) return difference;
  }
  if (!expected.field_list_indexes.empty() && expected.field_list_indexes != actual.field_list_indexes) {
    return "field list indexes differ";
  }
  if (expected.map_configs.size() != actual.map_configs.size()) return "map descriptors differ in number";
  for (size_t i = 0; i < expected.map_configs.size(); ++i) {
    if (!SameBytes(expected.map_configs[i], actual.map_configs[i])) return "map descriptor " + std::to_string(i);
  }
  if (expected.char_maps.size() != actual.char_maps.size()) return "character maps differ in number";
  for (size_t i = 0; i < expected.char_maps.size(); ++i) {
    if (!SameBytes(expected.char_maps[i], actual.char_maps[i])) return "character map " + std::to_string(i);
  }
  if (expected.main_system != actual.main_system || expected.main_class != actual.main_class ||
      expected.product_id != actual.product_id || expected.bundled_flag != actual.bundled_flag) {
    return "header values differ";
  }
  return {};
}

TableSnapshot ReadSnapshot(const std::string& path, int type) {
  WorkingTable working;
  EXPECT_EQ(working.Create(), kTableOk);
  EXPECT_EQ(working.Open(), kTableOk);
  const TableError result = ReadTableFile(working.tables(), path, static_cast<TableFileType>(type), nullptr);
  EXPECT_TRUE(result == kTableOk || result == kSplitFormReadOnly) << path << " as " << type << ": " << NumberOf(result);
  return TakeSnapshot(working.tables());
}

}  // namespace zrbond::test
