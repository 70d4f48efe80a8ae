// Default maps for tables with a hub: composed from each system's base map to the hub system.
#include <algorithm>
#include <optional>

#include "runtime/errors/guard.h"
#include "tables/database/table_internals.h"
#include "tables/maps/base_maps.h"
#include "tables/maps/field_links.h"
#include "tables/maps/map_search.h"
#include "tables/table_walks.h"

namespace zrbond {
namespace {

using Configs = std::vector<MapConfigRecord>;

Configs BaseMapsToHub(const TableDatabase& tables, int system) {
  Configs configs = BaseMapConfigs(tables);
  std::erase_if(configs, [system](const MapConfigRecord& config) {
    return config.source.system != system || config.target.system != kHubSystemId;
  });
  return configs;
}

Configs WithTarget(Configs configs, MapEnd target) {
  std::erase_if(configs, [target](const MapConfigRecord& config) { return config.target != target; });
  return configs;
}

// The map of that very list, or else the first of its section type.
std::optional<MapConfigRecord> ChooseMap(const Configs& configs, int list_number, int section_type) {
  for (const MapConfigRecord& config : configs) {
    if (config.source.list_number == list_number) return config;
  }
  for (const MapConfigRecord& config : configs) {
    if (HasSectionType(config, section_type)) return config;
  }
  return std::nullopt;
}

// A combined group is mapped either as a whole or by its sub-items. The whole is kept only when nothing is lost by it.
void TidyCombinedGroups(const FieldList& source, std::vector<uint16_t>* entries) {
  for (const FieldGroup& group : GroupsOf(source)) {
    uint16_t& head_entry = (*entries)[group.head];
    if (head_entry == kUnmapped || !(source.fields[group.head].Attribs & kFieldCombined)) continue;
    const std::span sub_items = std::span(*entries).subspan(group.head + 1, group.end - group.head - 1);
    const auto unmapped = std::ranges::count(sub_items, kUnmapped);
    if (unmapped == 0) {
      std::ranges::fill(sub_items, kUnmapped);
    } else if (unmapped < std::ssize(sub_items)) {
      head_entry = kUnmapped;
    }
  }
}

TableError ReadComposed(TableDatabase& tables, const MapConfigRecord& x, const MapConfigRecord& y, FieldMap* composed) {
  FieldMap y_to_hub;
  RETURN_IF_ERROR(ZRTBReadFieldMap(tables, x.map_id, nullptr, composed));
  RETURN_IF_ERROR(ZRTBReadFieldMap(tables, y.map_id, nullptr, &y_to_hub));
  return ZRTBComposeHubMaps(tables, composed, y_to_hub);
}

TableError AddTemplateCopy(TableDatabase& tables, const MapConfigRecord& base) {
  FieldMap map;
  RETURN_IF_ERROR(ZRTBReadFieldMap(tables, base.map_id, nullptr, &map));
  return AddTemplateMap(tables, base, map);
}

// Adds a template map from the source of `to_hub` to each list of system B that meets it in the hub, unless the two
// have a base map of their own.
TableError AddComposedTemplates(TableDatabase& tables, const MapConfigRecord& to_hub, int system_b, int* added) {
  for (const MapConfigRecord& other : WithTarget(BaseMapsToHub(tables, system_b), to_hub.target)) {
    if (ZRTBFindBaseMap(tables, to_hub.source.system, system_b, to_hub.source.list_number, other.source.list_number)) {
      continue;
    }
    FieldMap map;
    RETURN_IF_ERROR(ReadComposed(tables, to_hub, other, &map));
    MapConfigRecord config = to_hub;
    config.target = other.source;
    RETURN_IF_ERROR(AddTemplateMap(tables, config, map));
    ++*added;
  }
  return kTableOk;
}

}  // namespace

TableError ZRTBComposeHubMaps(TableDatabase& tables, FieldMap* x_to_hub, const FieldMap& y_to_hub) {
  FieldList source;
  RETURN_IF_ERROR(ZRTBReadFieldList(tables, x_to_hub->head.source_list, &source));
  RETURN_IF_ERROR(Require(tables, source.fields.size() == x_to_hub->entries.size(), kTableBadHeader));
  if (!ZRTBIsFieldListValid(tables, y_to_hub.head.source_list)) return kTableBadId;

  const FieldMap hub_to_y = InvertFieldMap(tables, y_to_hub);
  for (uint16_t& entry : x_to_hub->entries) {
    entry = InRange(entry, hub_to_y.entries) ? hub_to_y.entries[entry] : kUnmapped;
  }
  TidyCombinedGroups(source, &x_to_hub->entries);
  x_to_hub->head.target_list = y_to_hub.head.source_list;
  return ZRTBSetLastError(tables, kTableOk);
}

int ZRTBCreateHubDefaultMap(TableDatabase& tables, int section_type, int system_a, int list_a, int system_b,
                            int list_b) {
  if (const int existing = ZRTBFindBaseMap(tables, system_a, system_b, list_a, list_b)) return existing;

  const auto from_a = ChooseMap(BaseMapsToHub(tables, system_a), list_a, section_type);
  if (!from_a) return FailWithoutId(tables, kTableNoFieldMap);
  const auto from_b = ChooseMap(WithTarget(BaseMapsToHub(tables, system_b), from_a->target), list_b, section_type);
  if (!from_b) return FailWithoutId(tables, kTableNoFieldMap);

  FieldMap map;
  if (ReadComposed(tables, *from_a, *from_b, &map) != kTableOk) return kNoTableId;
  return AddBaseMap(tables, from_a->section_type, MakeMapEnd(system_a, list_a), MakeMapEnd(system_b, list_b), map,
                    from_a->second_id);
}

TableError ZRTBCreateHubSystemMaps(TableDatabase& tables, int system_a, int system_b) {
  int added = 0;
  for (const MapConfigRecord& base : BaseMapConfigs(tables)) {
    const bool joins_hub = JoinsSystems(base, system_a, kHubSystemId);
    if (JoinsSystems(base, system_a, system_b) || (joins_hub && base.target.system != kHubSystemId)) {
      RETURN_IF_ERROR(AddTemplateCopy(tables, base));
      ++added;
    } else if (joins_hub && base.source.system == system_a) {
      RETURN_IF_ERROR(AddComposedTemplates(tables, base, system_b, &added));
    }
  }
  return Require(tables, added > 0, kTableNoFieldMap);
}

}  // namespace zrbond
