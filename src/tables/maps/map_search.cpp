/*
 * Lists, finds and stores field maps by filtering the descriptors that FieldMapConfigs reads from
 * the tables. Two systems or two sections match whichever of them is the source, so a map comes
 * back in its stored direction. Listing ordinary maps makes them when there are none and then
 * reads the descriptors again, so even ZRTBFindFieldMap may write, while looking for a base map
 * just reads. Creation goes through the hub or directly, as lacks_hub() decides, and AddBaseMap
 * and AddTemplateMap both store through AddFieldMapUnderFreeId.
 */
#include "tables/maps/map_search.h"

#include <utility>

#include "runtime/errors/guard.h"
#include "tables/database/table_internals.h"
#include "tables/maps/base_maps.h"
#include "tables/table_walks.h"

namespace zrbond {
namespace {

std::vector<MapConfigRecord> OrdinaryMapsBetween(const TableDatabase& tables, int system_a, int system_b) {
  std::vector<MapConfigRecord> configs = FieldMapConfigs(tables);
  std::erase_if(configs, [&](const MapConfigRecord& config) {
    return (config.flags & kMapConfigBase) || !JoinsSystems(config, system_a, system_b);
  });
  // The returned copies carry the map's id in config_id too; the stored descriptors are not
  // changed.
  for (MapConfigRecord& config : configs) config.config_id = config.map_id;
  return configs;
}

bool AreSystemsValid(TableDatabase& tables, int system_a, int system_b) {
  return ZRTBIsSystemValid(tables, system_a) && ZRTBIsSystemValid(tables, system_b);
}

}  // namespace

std::vector<MapConfigRecord> BaseMapConfigs(const TableDatabase& tables) {
  std::vector<MapConfigRecord> configs = FieldMapConfigs(tables);
  std::erase_if(configs, [&](const MapConfigRecord& config) {
    // The flag alone is not enough: with last_base_map at 40, a flagged map 41 is left out.
    return !(config.flags & kMapConfigBase) || config.map_id > tables.header().last_base_map;
  });
  return configs;
}

bool JoinsSystems(const MapConfigRecord& config, int system_a, int system_b) {
  return (config.source.system == system_a && config.target.system == system_b) ||
         (config.source.system == system_b && config.target.system == system_a);
}

bool JoinsSections(const MapConfigRecord& config, MapEnd a, MapEnd b) {
  return (config.source == a && config.target == b) || (config.source == b && config.target == a);
}

std::vector<MapConfigRecord> ZRTBListFieldMaps(TableDatabase& tables, int system_a, int system_b) {
  if (!AreSystemsValid(tables, system_a, system_b)) return {};
  std::vector<MapConfigRecord> configs = OrdinaryMapsBetween(tables, system_a, system_b);
  if (configs.empty()) {
    if (ZRTBCreateDefaultMapsForSystems(tables, system_a, system_b) != kTableOk) return {};
    // The first list was read before the maps were made, so it has to be read again. If it is
    // still empty, the check below sets the error.
    configs = OrdinaryMapsBetween(tables, system_a, system_b);
  }
  static_cast<void>(Require(tables, !configs.empty(), kTableNoFieldMap));  // the answer tells; this sets the last error
  return configs;
}

int ZRTBFindFieldMap(TableDatabase& tables, int system_a, int list_a, int system_b, int list_b,
                     MapDirection* direction) {
  const MapEnd a = MakeMapEnd(system_a, list_a);
  for (const MapConfigRecord& config : ZRTBListFieldMaps(tables, system_a, system_b)) {
    if (!JoinsSections(config, a, MakeMapEnd(system_b, list_b))) continue;
    // Written only on a match, so the caller's variable keeps its value when 0 is returned. A map
    // whose source is not `a` was stored from B to A.
    if (direction) *direction = config.source == a ? MapDirection::kAToB : MapDirection::kBToA;
    return config.map_id;
  }
  // Replaces whatever error a failed listing may have left.
  static_cast<void>(ZRTBSetLastError(tables, kTableNoFieldMap));  // the answer tells; this sets the last error
  return 0;
}

int ZRTBFindBaseMap(TableDatabase& tables, int system_x, int system_y, int list_x, int list_y) {
  // Cleared first, so that an earlier error is not taken for the reason when the answer is 0.
  static_cast<void>(ZRTBSetLastError(tables, kTableOk));  // the answer tells; this sets the last error
  for (const MapConfigRecord& config : BaseMapConfigs(tables)) {
    if (JoinsSections(config, MakeMapEnd(system_x, list_x), MakeMapEnd(system_y, list_y))) return config.map_id;
  }
  return 0;
}

int ZRTBCreateDefaultMapForLists(TableDatabase& tables, int section_type, int system_a, int list_a, int system_b,
                                 int list_b) {
  const auto create = tables.lacks_hub() ? ZRTBCreateDefaultMap : ZRTBCreateHubDefaultMap;
  return create(tables, section_type, system_a, list_a, system_b, list_b);
}

TableError ZRTBCreateDefaultMapsForSystems(TableDatabase& tables, int system_a, int system_b) {
  RETURN_IF_ERROR(RequireWritable(tables));
  if (!AreSystemsValid(tables, system_a, system_b)) return kTableBadId;
  const auto create = tables.lacks_hub() ? ZRTBCreateSystemMaps : ZRTBCreateHubSystemMaps;
  return create(tables, system_a, system_b);
}

std::optional<FieldMap> ZRTBCreateTemplateMap(TableDatabase& tables, int section_type, int system_a, int list_a,
                                              int system_b, int list_b, MapConfigRecord* config) {
  if (RequireWritable(tables) != kTableOk || !AreSystemsValid(tables, system_a, system_b)) return std::nullopt;
  const int base_id = ZRTBCreateDefaultMapForLists(tables, section_type, system_a, list_a, system_b, list_b);
  FieldMap map;
  // The base map stays stored although the template made from it is not. This read fills `config`,
  // which is not touched when the base map could not be made.
  if (base_id == kNoTableId || ZRTBReadFieldMap(tables, base_id, config, &map) != kTableOk) return std::nullopt;
  MakeTemplateMap(config, &map);
  return map;
}

void MakeTemplateMap(MapConfigRecord* config, FieldMap* map) {
  SetFixedText(map->head.name, "Template");
  // Clears the base bit and sets the template bit, and the other flags survive. The descriptor has
  // to change as well: OrdinaryMapsBetween drops one that still has kMapConfigBase, so the copy
  // would not be listed once stored.
  map->head.flags = (map->head.flags & ~kMapRecordBase) | kMapRecordTemplate;
  config->flags = (config->flags & ~kMapConfigBase) | kMapConfigTemplate;
}

// `config` is taken by value, so a change that the add makes through the pointer does not reach
// the caller.
int AddFieldMapUnderFreeId(TableDatabase& tables, MapConfigRecord config, const FieldMap& map) {
  const int id = ZRTBFindFreeFieldMapId(tables);
  return id != kNoTableId && ZRTBAddFieldMap(tables, id, &config, &map) == kTableOk ? id : kNoTableId;
}

int AddBaseMap(TableDatabase& tables, int section_type, MapEnd source, MapEnd target, FieldMap map,
               uint16_t second_id) {
  SetFixedText(map.head.name, "Default");
  // Assigned, not merged: unlike in MakeTemplateMap, the flags that came with the map are dropped.
  map.head.flags = kMapRecordBase;
  const MapConfigRecord config{.section_type = static_cast<uint16_t>(section_type),
                               .source = source,
                               .target = target,
                               .second_id = second_id,
                               .flags = kMapConfigBase | kMapConfigDefault};
  const int id = AddFieldMapUnderFreeId(tables, config, map);
  return id != kNoTableId ? id : FailWithoutId(tables, kTableIoFailed);
}

TableError AddTemplateMap(TableDatabase& tables, MapConfigRecord config, FieldMap map) {
  MakeTemplateMap(&config, &map);
  return Require(tables, AddFieldMapUnderFreeId(tables, config, map) != kNoTableId, kTableIoFailed);
}

}  // namespace zrbond
