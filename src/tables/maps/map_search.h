// Finding the field map between two sections, and making maps where there are none.
//
// A base map ("Default") is the correspondence that a connector ships or that was computed; a template map is the copy
// of it that the user goes on to edit. Tables that hold system 1 use it as a hub: default maps are composed from each
// system's map to it. Other tables compute them from the field lists (default_field_map.h).
//
// A section is named by its system and its SectionID. A map comes back as it is stored, which may be from B to A:
// OrientFieldMap turns it round. After a failure the handle's last error tells the cause.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "tables/table_operations.h"

namespace zrbond {

enum class MapDirection : int16_t { kAToB = 0, kBToA = 1 };

// The descriptors of all maps between two systems that are not base maps, by id. Writes: when there is none at all, it
// first makes those of every section pair. Empty on failure.
std::vector<MapConfigRecord> ZRTBListFieldMaps(TableDatabase& tables, int system_a, int system_b);

// The id of the first of those maps that joins the two sections, or 0. `direction` may be null.
int ZRTBFindFieldMap(TableDatabase& tables, int system_a, int list_a, int system_b, int list_b,
                     MapDirection* direction);

// The id of the base map between two sections, or 0. Mind the order of the arguments.
int ZRTBFindBaseMap(TableDatabase& tables, int system_x, int system_y, int list_x, int list_y);

// The id of the base map between two sections, made and stored when there is none; kNoTableId on failure. The first
// chooses between the other two: computed from the field lists, or composed through the hub.
int ZRTBCreateDefaultMapForLists(TableDatabase& tables, int section_type, int system_a, int list_a, int system_b,
                                 int list_b);
int ZRTBCreateDefaultMap(TableDatabase& tables, int section_type, int system_a, int list_a, int system_b, int list_b);
int ZRTBCreateHubDefaultMap(TableDatabase& tables, int section_type, int system_a, int list_a, int system_b,
                            int list_b);

// A template copy of that base map. The copy is not stored, and its descriptor still has the base map's ids.
std::optional<FieldMap> ZRTBCreateTemplateMap(TableDatabase& tables, int section_type, int system_a, int list_a,
                                              int system_b, int list_b, MapConfigRecord* config);

// Stores a template map for every pair of sections of two systems. The first chooses between the other two.
TableError ZRTBCreateDefaultMapsForSystems(TableDatabase& tables, int system_a, int system_b);
TableError ZRTBCreateSystemMaps(TableDatabase& tables, int system_a, int system_b);
TableError ZRTBCreateHubSystemMaps(TableDatabase& tables, int system_a, int system_b);

// Turns a map from X to the hub into one from X to Y, given Y's map to the same list of the hub.
TableError ZRTBComposeHubMaps(TableDatabase& tables, FieldMap* x_to_hub, const FieldMap& y_to_hub);

// The index of a section's field list. A section without one gets a marked copy of the system's last list of the same
// type. kNoTableId when there is none of that type either.
int ZRTBFindOrCopyFieldList(TableDatabase& tables, int section_type, int system, int section_id);

// Names and flags a map as a template map.
void MakeTemplateMap(MapConfigRecord* config, FieldMap* map);

// Stores a map with its own record under a free id, which it returns; kNoTableId on failure.
int AddFieldMapUnderFreeId(TableDatabase& tables, MapConfigRecord config, const FieldMap& map);

// Names and flags the record as a base map and stores it with its descriptor, as AddFieldMapUnderFreeId does.
int AddBaseMap(TableDatabase& tables, int section_type, MapEnd source, MapEnd target, FieldMap map,
               uint16_t second_id = kNoSecondMapId);

}  // namespace zrbond
