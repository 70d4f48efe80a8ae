// Default maps for tables without a hub: computed from the two field lists.
#include <string>

#include "runtime/errors/guard.h"
#include "runtime/log/logging.h"
#include "tables/database/table_internals.h"
#include "tables/maps/base_maps.h"
#include "tables/maps/default_field_map.h"
#include "tables/maps/map_search.h"
#include "tables/maps/section_pairs.h"
#include "tables/table_walks.h"

namespace zrbond {
namespace {

constexpr LogSource kLog("zrtbase2");

// Stores the list under a free index as that of section_id and marks it. The parameter is a copy,
// so the caller's list keeps its name and section.
int AddCopyOfFieldList(TableDatabase& tables, FieldList list, int section_id) {
  SetFixedText(list.head.NAME, std::string(FixedText(list.head.NAME)) + " <Copy>");
  list.head.SECID = static_cast<uint16_t>(section_id);
  const int index = ZRTBFindFreeFieldList(tables);
  if (index == kNoTableId) return FailWithoutId(tables, kTableIoFailed);
  const bool stored =
      ZRTBAddFieldList(tables, index, list) == kTableOk && ZRTBSetFieldListMark(tables, index) == kTableOk;
  return stored ? index : kNoTableId;
}

// Returns the list's index.
int ReadListForBuilding(TableDatabase& tables, int section_type, int system, int section_id, FieldList* list) {
  // This may add a list to the tables, when the section has none of its own.
  const int index = ZRTBFindOrCopyFieldList(tables, section_type, system, section_id);
  if (index == kNoTableId || ZRTBReadFieldList(tables, index, list) != kTableOk) return kNoTableId;
  // Links stored with the list would otherwise count as made already, since BuildDefaultFieldMap
  // drops only those that are out of range.
  ClearMapLinks(list);
  return index;
}

}  // namespace

int ZRTBFindOrCopyFieldList(TableDatabase& tables, int section_type, int system, int section_id) {
  // No field lists at all and none for this system and type are told apart by their errors.
  if (UsedFieldListIndexes(tables).empty()) return FailWithoutId(tables, kTableInconsistent);
  const std::vector<int> indexes = FieldListIndexesOf(tables, system, section_type);
  if (indexes.empty()) return FailWithoutId(tables, kTableNoFieldMap);
  FieldList list;
  for (const int index : indexes) {
    if (ZRTBReadFieldList(tables, index, &list) != kTableOk) return kNoTableId;
    if (list.head.SECID == section_id) return index;
  }
  // Here list still holds the last one read, and there was at least one. With lists for sections 1
  // and 4 and a request for 7, the list of 4 is copied and given section 7.
  return AddCopyOfFieldList(tables, list, section_id);
}

// Both list_a and list_b are section ids; the positions of the field lists are index_a and
// index_b.
int ZRTBCreateDefaultMap(TableDatabase& tables, int section_type, int system_a, int list_a, int system_b, int list_b) {
  if (const int existing = ZRTBFindBaseMap(tables, system_a, system_b, list_a, list_b)) return existing;

  FieldList a;
  FieldList b;
  const int index_a = ReadListForBuilding(tables, section_type, system_a, list_a, &a);
  if (index_a == kNoTableId) return kNoTableId;
  const int index_b = ReadListForBuilding(tables, section_type, system_b, list_b, &b);
  if (index_b == kNoTableId) return kNoTableId;

  FieldDefinitionSelection selection;
  if (SelectFieldDefinitionTable(&selection, section_type) != kTableOk)
    return FailWithoutId(tables, kTableInconsistent);
  if (BuildDefaultFieldMap(&selection, &a, &b) != kTableOk) return FailWithoutId(tables, kTableNoFieldMap);

  // The entries come from the links of a alone, which makes a the source and b the target.
  const FieldMap map{{.source_list = static_cast<uint16_t>(index_a), .target_list = static_cast<uint16_t>(index_b)},
                     MapEntriesFromLinks(a)};
  return AddBaseMap(tables, section_type, MakeMapEnd(system_a, list_a), MakeMapEnd(system_b, list_b), map);
}

TableError ZRTBCreateSystemMaps(TableDatabase& tables, int system_a, int system_b) {
  const std::vector<SectionPair> pairs = ZRTBListSectionPairs(tables, system_a, system_b);
  if (pairs.empty()) return ZRTBSetLastError(tables, kLog.Error(kTableNoFieldMap));
  for (const SectionPair& pair : pairs) {
    const int base_id =
        ZRTBCreateDefaultMap(tables, pair.section_type, system_a, pair.section_a, system_b, pair.section_b);
    if (base_id == kNoTableId) {                                // the other sections can still be synchronized
      static_cast<void>(kLog.Error(ZRTBGetLastError(tables)));  // logged only
      continue;
    }
    MapConfigRecord config{};
    FieldMap map;
    // Unlike a pair that has no default map, a failure from here on ends the whole run, and
    // template maps added before it stay.
    RETURN_IF_ERROR(Require(tables, ZRTBReadFieldMap(tables, base_id, &config, &map) == kTableOk, kTableInconsistent));
    RETURN_IF_ERROR(AddTemplateMap(tables, config, map));
  }
  // Replaces an error left by a skipped pair, so skipped pairs do not make the call fail.
  return ZRTBSetLastError(tables, kTableOk);
}

}  // namespace zrbond
