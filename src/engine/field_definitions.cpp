#include "engine/field_definitions.h"

#include <optional>

#include "connectors/fields/field_definitions.h"
#include "engine/system_lookup.h"
#include "runtime/errors/guard.h"
#include "tables/maps/map_search.h"
#include "tables/table_walks.h"

namespace zrbond {
namespace {

constexpr int kNoSectionId = -1;

int FindSectionId(TableDatabase& tables, int16_t system_id, int32_t type, int32_t subtype) {
  System system;
  if (ZRTBReadSystem(tables, system_id, &system) != kTableOk) return kNoSectionId;
  const SectionRecord* const section = FindSection(system, type, subtype);
  return section ? section->SectionID : kNoSectionId;
}

// The map from system A to system B, in whichever direction it is stored.
std::optional<FieldMap> FindFieldMap(TableDatabase& tables, int16_t system_a, int16_t system_b, int32_t type,
                                     int32_t subtype) {
  const int section_a = FindSectionId(tables, system_a, type, subtype);
  const int section_b = FindSectionId(tables, system_b, type, subtype);
  if (section_a < 1 || section_b < 1) return std::nullopt;
  const int id = ZRTBFindFieldMap(tables, system_a, section_a, system_b, section_b, nullptr);
  FieldMap map;
  if (id < 1 || ReadOrientedFieldMap(tables, id, MakeMapEnd(system_a, section_a), nullptr, &map) != kTableOk) {
    return std::nullopt;
  }
  return map;
}

// The section's own list, or else the system's first list of that type.
[[nodiscard]] Result ReadSectionFields(TableDatabase& tables, int16_t system, int32_t type, int32_t subtype,
                                       FieldList* fields) {
  const int section_id = FindSectionId(tables, system, type, subtype);
  const std::vector<int> indexes = FieldListIndexesOf(tables, system, type);
  for (const int index : indexes) {
    FieldList list;
    if (ZRTBReadFieldList(tables, index, &list) != kTableOk) return SE_E_NOT_FOUND;
    const bool is_own = list.head.SECID == section_id;
    if (is_own || index == indexes.front()) *fields = std::move(list);
    if (is_own) break;
  }
  return indexes.empty() ? SE_E_CONNECTOR_MISMATCH : kOk;
}

void LinkSourceFields(const FieldMap& map, std::vector<FieldDefinition>& definitions) {
  for (size_t source = 0; source < map.entries.size() && source < definitions.size(); ++source) {
    definitions[source].mapped_index = static_cast<int16_t>(map.entries[source]);
  }
}

void LinkTargetFields(const FieldMap& map, std::vector<FieldDefinition>& definitions) {
  for (size_t source = 0; source < map.entries.size(); ++source) {
    const uint16_t target = map.entries[source];
    if (InRange(target, definitions)) definitions[target].mapped_index = static_cast<int16_t>(source);
  }
}

}  // namespace

Result BuildFieldDefinitions(TableDatabase& tables, int16_t system, int16_t other_system, int32_t type, int32_t subtype,
                             std::vector<FieldDefinition>* definitions) {
  definitions->clear();
  if (ZRTBGetFieldListCount(tables) == 0) return kOk;
  FieldList list;
  RETURN_IF_FAILED(ReadSectionFields(tables, system, type, subtype, &list));
  *definitions = MakeFieldDefinitions(list.fields);
  if (other_system == kNoSystemId) return kOk;

  const std::optional<FieldMap> map = FindFieldMap(tables, ZRTBGetMainSystem(tables), other_system, type, subtype);
  if (!map) return kOk;
  if (system == other_system) {
    LinkTargetFields(*map, *definitions);
  } else {
    LinkSourceFields(*map, *definitions);
  }
  return kOk;
}

}  // namespace zrbond
