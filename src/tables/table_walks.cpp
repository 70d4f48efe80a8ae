/*
 * Lists the used ids and indexes of an open handle's tables, finds field lists and free places,
 * and turns field maps to start from a given end. The lists of ids are bounded by the in-memory
 * index tables, not by the header's counts, and are copies that later adds and deletes do not
 * change. Functions that need a record's content read it through the handle and so also change its
 * last error.
 */
#include "tables/table_walks.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "runtime/errors/guard.h"
#include "tables/database/table_internals.h"

namespace zrbond {
namespace {

// The numbers from `first` on, `count` of them, that satisfy `keep`.
template <typename Predicate>
std::vector<int> NumbersWhere(int first, size_t count, Predicate keep) {
  std::vector<int> numbers;
  // With a count of 3, a first of 1 tries 1, 2 and 3, and a first of 0 tries 0, 1 and 2.
  for (int number = first; number < first + static_cast<int>(count); ++number) {
    if (keep(number)) numbers.push_back(number);
  }
  return numbers;
}

std::vector<int> UsedIds(const SharedVector<int32_t>& offsets) {
  return NumbersWhere(1, offsets.size(), [&](int id) { return IsIdUsed(offsets, id); });
}

// Taken from the record itself, which is what the caller will index.
std::optional<size_t> FieldCountOf(TableDatabase& tables, int index) {
  // No value means an unreadable list, which callers must tell apart from a list with zero fields.
  FieldList list;
  if (ZRTBReadFieldList(tables, index, &list) != kTableOk) return std::nullopt;
  return list.fields.size();
}

// Without a readable source list the map's own length stands in, so fitting neither cuts nor pads
// its entries.
size_t SourceFieldCount(TableDatabase& tables, const FieldMap& map) {
  return FieldCountOf(tables, map.head.source_list).value_or(map.entries.size());
}

// Without a readable target list, the highest partner decides: entries 4, kUnmapped and 2 give 5,
// and a map with no partners gives 0.
size_t TargetFieldCount(TableDatabase& tables, const FieldMap& map) {
  if (const auto count = FieldCountOf(tables, map.head.target_list)) return *count;
  size_t count = 0;
  for (const uint16_t entry : map.entries) {
    if (entry != kUnmapped) count = std::max<size_t>(count, entry + 1);
  }
  return count;
}

}  // namespace

std::vector<int> UsedSystemIds(const TableDatabase& tables) { return UsedIds(tables.system_offsets()); }

std::vector<int> UsedFieldListIndexes(const TableDatabase& tables) {
  return NumbersWhere(0, tables.field_lists().size(),
                      [&](int index) { return tables.field_lists()[index].offset != 0; });
}

std::vector<int> UsedFieldMapIds(const TableDatabase& tables) {
  return NumbersWhere(1, tables.field_maps().size(), [&](int id) { return IsFieldMapUsed(tables, id); });
}

std::vector<int> UsedCharMapIds(const TableDatabase& tables) { return UsedIds(tables.char_map_offsets()); }

std::vector<MapConfigRecord> FieldMapConfigs(const TableDatabase& tables) {
  std::vector<MapConfigRecord> configs;
  for (const int id : UsedFieldMapIds(tables)) configs.push_back(ConfigOfFieldMap(tables, id));
  return configs;
}

std::vector<int> FieldListIndexesOf(const TableDatabase& tables, int system) {
  std::vector<int> indexes = UsedFieldListIndexes(tables);
  std::erase_if(indexes, [&](int index) { return tables.field_lists()[index].system_id != system; });
  return indexes;
}

std::vector<int> FieldListIndexesOf(const TableDatabase& tables, int system, int section_type) {
  std::vector<int> indexes = FieldListIndexesOf(tables, system);
  std::erase_if(indexes, [&](int index) { return tables.field_lists()[index].section_type != section_type; });
  return indexes;
}

// An id inside the table must be free; one beyond it passes if an add could grow the table that
// far.
bool CanAddSystem(const TableDatabase& tables, int id) {
  const SharedVector<int32_t>& offsets = tables.system_offsets();
  return IsIdFree(offsets, id) || (!IsIdUsed(offsets, id) && AddGrowsTable(offsets, id, kSystemIdLimit));
}

bool CanAddFieldList(const TableDatabase& tables, int index) {
  if (InRange(index, tables.field_lists())) return tables.field_lists()[index].offset == 0;
  return AddGrowsTable(tables.field_lists(), index, kFieldListIndexLimit);
}

// The two tables may differ in size, so an index can be a free slot in one and lie past the end of
// the other. Nothing is reserved by the search.
int FindFieldListFreeInBoth(const TableDatabase& a, const TableDatabase& b, int first) {
  for (int index = first; index < kFieldListIndexLimit; ++index) {
    if (CanAddFieldList(a, index) && CanAddFieldList(b, index)) return index;
  }
  return kNoTableId;
}

// An unreadable candidate does not end the search. If nothing matches, its error replaces
// kTableNotFound as the last error, and `list` is left untouched.
int FindFieldList(TableDatabase& tables, int system, int section_type, int section_id, FieldList* list) {
  TableError failure = kTableNotFound;
  for (const int index : FieldListIndexesOf(tables, system, section_type)) {
    FieldList candidate;
    if (const TableError error = ZRTBReadFieldList(tables, index, &candidate); error != kTableOk) {
      failure = error;
    } else if (candidate.head.SECID == section_id) {
      *list = std::move(candidate);
      return index;
    }
  }
  static_cast<void>(ZRTBSetLastError(tables, failure));  // the answer is the missing index
  return kNoTableId;
}

// Works on its own copy of the map. Three entries for a source list of five fields first gain two
// kUnmapped, so that each source field has an entry before the inversion.
FieldMap InvertFieldMap(TableDatabase& tables, FieldMap map) {
  map.entries.resize(SourceFieldCount(tables, map), kUnmapped);
  return InvertFieldMap(map, TargetFieldCount(tables, map));
}

void OrientFieldMap(TableDatabase& tables, MapEnd source, MapConfigRecord* config, FieldMap* map) {
  // The source is tested first, so a map that joins a list to itself is not inverted. A map with
  // neither end at `source` also keeps its direction and is only fitted to its lists.
  if (config->source == source || config->target != source) {
    FitFieldMap(SourceFieldCount(tables, *map), TargetFieldCount(tables, *map), map);
    return;
  }
  *map = InvertFieldMap(tables, *map);
  // The old source must move to the target before it is overwritten, or both ends would be the
  // same.
  config->target = config->source;
  config->source = source;
}

TableError ReadOrientedFieldMap(TableDatabase& tables, int id, MapEnd source, MapConfigRecord* config, FieldMap* map) {
  // Orientation needs the map's ends even when the caller passes no `config`. A failed read
  // returns before `config` is written.
  MapConfigRecord oriented{};
  RETURN_IF_ERROR(ZRTBReadFieldMap(tables, id, &oriented, map));
  OrientFieldMap(tables, source, &oriented, map);
  if (config) *config = oriented;
  return ZRTBSetLastError(tables, kTableOk);
}

}  // namespace zrbond
