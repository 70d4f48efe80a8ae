#include "tables/transfer/table_renumber.h"

#include "runtime/errors/guard.h"
#include "tables/table_walks.h"

namespace zrbond {
namespace {

TableError AddListWithMark(TableDatabase& tables, int index, const FieldList& list, int mark) {
  RETURN_IF_ERROR(ZRTBAddFieldList(tables, index, list));
  return mark != 0 ? ZRTBSetFieldListMark(tables, index) : kTableOk;
}

// Deletes and adds, because a rewrite would clear the map links.
TableError GiveListToSystem(TableDatabase& tables, int index, uint16_t system_id) {
  FieldList list;
  RETURN_IF_ERROR(ZRTBReadFieldList(tables, index, &list));
  list.head.APP = system_id;
  const int mark = ZRTBGetFieldListMark(tables, index);
  RETURN_IF_ERROR(ZRTBDeleteFieldList(tables, index));
  return AddListWithMark(tables, index, list, mark);
}

TableError RepointSystem(TableDatabase& tables, MapConfigRecord config, int old_id, uint16_t new_id) {
  if (config.source.system != old_id && config.target.system != old_id) return kTableOk;
  if (config.source.system == old_id) config.source.system = new_id;
  if (config.target.system == old_id) config.target.system = new_id;
  return ZRTBWriteFieldMap(tables, config.map_id, &config, nullptr);
}

TableError RepointList(TableDatabase& tables, int map_id, int from, uint16_t to) {
  FieldMap map;
  RETURN_IF_ERROR(ZRTBReadFieldMap(tables, map_id, nullptr, &map));
  if (map.head.source_list != from && map.head.target_list != from) return kTableOk;
  if (map.head.source_list == from) map.head.source_list = to;
  if (map.head.target_list == from) map.head.target_list = to;
  return ZRTBWriteFieldMap(tables, map_id, nullptr, &map);
}

}  // namespace

TableError ChangeSystemId(TableDatabase& tables, int old_id, int new_id) {
  if (!ZRTBIsSystemValid(tables, old_id) || !CanAddSystem(tables, new_id)) return kTableIdConflict;
  System system;
  RETURN_IF_ERROR(ZRTBReadSystem(tables, old_id, &system));
  system.head.SysID = static_cast<int16_t>(new_id);
  RETURN_IF_ERROR(ZRTBAddSystem(tables, new_id, system));
  RETURN_IF_ERROR(ZRTBDeleteSystem(tables, old_id));

  const auto id = static_cast<uint16_t>(new_id);
  for (const int index : FieldListIndexesOf(tables, old_id)) RETURN_IF_ERROR(GiveListToSystem(tables, index, id));
  for (const MapConfigRecord& config : FieldMapConfigs(tables)) {
    RETURN_IF_ERROR(RepointSystem(tables, config, old_id, id));
  }
  return kTableOk;
}

TableError MoveFieldList(TableDatabase& tables, int from, int to) {
  if (!ZRTBIsFieldListValid(tables, from) || !CanAddFieldList(tables, to)) return kTableIdConflict;
  FieldList list;
  RETURN_IF_ERROR(ZRTBReadFieldList(tables, from, &list));
  RETURN_IF_ERROR(AddListWithMark(tables, to, list, ZRTBGetFieldListMark(tables, from)));
  RETURN_IF_ERROR(ZRTBDeleteFieldList(tables, from));

  const MapEnd section = MakeMapEnd(list.head.APP, list.head.SECID);
  for (const MapConfigRecord& config : FieldMapConfigs(tables)) {
    if (!HasSectionType(config, list.head.SECTYPE) || (config.source != section && config.target != section)) continue;
    RETURN_IF_ERROR(RepointList(tables, config.map_id, from, static_cast<uint16_t>(to)));
  }
  return kTableOk;
}

}  // namespace zrbond
