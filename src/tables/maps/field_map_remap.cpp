#include "tables/maps/field_map_remap.h"

#include <algorithm>
#include <vector>

#include "runtime/errors/guard.h"
#include "tables/maps/map_rebuild.h"
#include "tables/maps/map_search.h"
#include "tables/table_walks.h"
#include "tables/transfer/table_renumber.h"

namespace zrbond {
namespace {

struct StoredMap {
  MapConfigRecord config{};
  FieldMap map;
};

using StoredMaps = std::vector<StoredMap>;

uint32_t WithBitsFrom(uint32_t value, uint32_t other, uint32_t bits) { return (value & ~bits) | (other & bits); }

// Sections go by type and sub-type, as a connector may renumber them. The id only tells apart those that share both.
const SectionRecord* FindPredecessor(const System& old_system, const SectionRecord& section) {
  for (const SectionRecord& old : old_system.sections) {
    const bool same_kind = old.SectionType == section.SectionType && old.SectionSubType == section.SectionSubType;
    if (same_kind && old.SectionID == section.SectionID) return &old;
  }
  return FindSection(old_system, section.SectionType, section.SectionSubType);
}

void KeepUserChoices(const System& old_system, System* system) {
  system->head.SysAttrib = WithBitsFrom(system->head.SysAttrib, old_system.head.SysAttrib, kSystemEnabled);
  for (SectionRecord& section : system->sections) {
    if (const SectionRecord* old = FindPredecessor(old_system, section)) {
      section.SectionAttrib = WithBitsFrom(section.SectionAttrib, old->SectionAttrib, kSectionEnabled);
    }
  }
}

// One call of RemapFieldMaps.
class RemapContext {
 public:
  RemapContext(TableDatabase& main_tables, TableDatabase& new_tables, int system_id)
      : main_(main_tables), new_(new_tables), system_id_(system_id) {}

  TableError Run() {
    // All reading comes first: until then a failure costs nothing, and no map has lost the record that it shares.
    System system;
    RETURN_IF_ERROR(ReadNewSystem(&system));
    RETURN_IF_ERROR(ReadAndRebuildMaps());

    RETURN_IF_ERROR(UnshareRecordsOfRebuiltMaps());
    for (const StoredMap& rebuilt : rebuilt_) RETURN_IF_ERROR(ZRTBDeleteFieldMap(main_, rebuilt.config.map_id));
    for (const int index : FieldListIndexesOf(new_, system_id_)) RETURN_IF_ERROR(ReplaceFieldList(index));
    if (ZRTBIsSystemValid(main_, system_id_)) RETURN_IF_ERROR(ZRTBDeleteSystem(main_, system_id_));
    RETURN_IF_ERROR(ZRTBAddSystem(main_, system_id_, system));
    return StoreRebuiltMaps();
  }

 private:
  TableError ReadNewSystem(System* system) {
    RETURN_IF_ERROR(ZRTBReadSystem(new_, system_id_, system));
    if (!ZRTBIsSystemValid(main_, system_id_)) return kTableOk;
    System old_system;
    RETURN_IF_ERROR(ZRTBReadSystem(main_, system_id_, &old_system));
    KeepUserChoices(old_system, system);
    return kTableOk;
  }

  TableError ReadAndRebuildMaps() {
    for (const int id : UsedFieldMapIds(main_)) {
      if (ZRTBGetFieldMapLength(main_, id) == 0) return ZRTBGetLastError(main_);
      StoredMap stored;
      RETURN_IF_ERROR(ZRTBReadFieldMap(main_, id, &stored.config, &stored.map));
      StoredMap rebuilt = stored;
      if (Rebuild(stored.config, &rebuilt.map)) {
        rebuilt_.push_back(rebuilt);
      } else {
        unchanged_.push_back(stored);
      }
    }
    return kTableOk;
  }

  // False for a map that has no end with a new list, or whose lists cannot be read.
  bool Rebuild(const MapConfigRecord& config, FieldMap* map) {
    if (config.source.system != system_id_ && config.target.system != system_id_) return false;
    FieldList source;
    FieldList target;
    if (ZRTBReadFieldList(main_, map->head.source_list, &source) != kTableOk) return false;
    if (ZRTBReadFieldList(main_, map->head.target_list, &target) != kTableOk) return false;
    FitFieldMap(source.fields.size(), target.fields.size(), map);

    FieldList new_source;
    FieldList new_target;
    const bool source_changes = FindNewList(config.source, source, &new_source);
    const bool target_changes = FindNewList(config.target, target, &new_target);
    if (target_changes) RebuildTargetSide(source, target, new_target, map);
    if (source_changes) RebuildSourceSide(source, new_source, target_changes ? new_target : target, map);
    return source_changes || target_changes;
  }

  bool FindNewList(MapEnd end, const FieldList& old_list, FieldList* new_list) {
    return end.system == system_id_ &&
           FindFieldList(new_, system_id_, old_list.head.SECTYPE, end.list_number, new_list) != kNoTableId;
  }

  bool IsRebuilt(int id) const {
    return std::ranges::any_of(rebuilt_, [id](const StoredMap& rebuilt) { return rebuilt.config.map_id == id; });
  }

  // A map that stays must not go on using the record of one that is about to be deleted.
  TableError UnshareRecordsOfRebuiltMaps() {
    for (StoredMap& stored : unchanged_) {
      if (!IsRebuilt(stored.config.config_id)) continue;
      stored.config.config_id = stored.config.map_id;
      RETURN_IF_ERROR(ZRTBWriteFieldMap(main_, stored.config.map_id, &stored.config, &stored.map));
    }
    return kTableOk;
  }

  TableError ReplaceFieldList(int new_index) {
    FieldList list;
    RETURN_IF_ERROR(ZRTBReadFieldList(new_, new_index, &list));
    FieldList old_list;
    const int old_index = FindFieldList(main_, system_id_, list.head.SECTYPE, list.head.SECID, &old_list);
    if (old_index != kNoTableId) return ZRTBWriteFieldList(main_, old_index, list);
    if (CanAddFieldList(main_, new_index)) return ZRTBAddFieldList(main_, new_index, list);

    const int free_index = FindFieldListFreeInBoth(main_, new_, 0);
    if (free_index == kNoTableId) return kTableIdConflict;
    RETURN_IF_ERROR(MoveFieldList(new_, new_index, free_index));
    return ZRTBAddFieldList(main_, free_index, list);
  }

  // One map that cannot be stored does not cost the others.
  TableError StoreRebuiltMaps() {
    TableError first_error = kTableOk;
    for (const StoredMap& rebuilt : rebuilt_) {
      const bool stored = AddFieldMapUnderFreeId(main_, rebuilt.config, rebuilt.map) != kNoTableId;
      if (!stored && first_error == kTableOk) first_error = ZRTBGetLastError(main_);
    }
    return first_error;
  }

  TableDatabase& main_;
  TableDatabase& new_;
  const int system_id_;
  StoredMaps rebuilt_;
  StoredMaps unchanged_;
};

}  // namespace

TableError RemapFieldMaps(TableDatabase& main_tables, TableDatabase& new_tables, int system_id) {
  return RemapContext(main_tables, new_tables, system_id).Run();
}

}  // namespace zrbond
