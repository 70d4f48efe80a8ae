#include "tables/transfer/table_import.h"

#include <string>

#include "runtime/errors/guard.h"
#include "tables/table_walks.h"

namespace zrbond {
namespace {

using std::to_string;

std::string MapEndText(MapEnd end) { return to_string(end.system) + "/" + to_string(end.list_number); }

TableError ImportFieldList(TableDatabase& source, TableDatabase& destination, int index, const TableLogFn& log) {
  FieldList list;
  RETURN_IF_ERROR(ZRTBReadFieldList(source, index, &list));
  RETURN_IF_ERROR(ZRTBAddFieldList(destination, index, list));
  if (ZRTBGetFieldListMark(source, index) != 0) RETURN_IF_ERROR(ZRTBSetFieldListMark(destination, index));
  Report(log, kTableLogRecord,
         "Key: " + to_string(index) + " App: " + to_string(list.head.APP) + " Type: " + to_string(list.head.SECTYPE) +
             " Name: " + std::string(FixedText(list.head.NAME)));
  return kTableOk;
}

// Adding pads the map when the destination's source list is the longer one.
TableError ImportFieldMap(TableDatabase& source, TableDatabase& destination, int id, const TableLogFn& log) {
  MapConfigRecord config{};
  FieldMap map;
  RETURN_IF_ERROR(ZRTBReadFieldMap(source, id, &config, &map));
  RETURN_IF_ERROR(ZRTBAddFieldMap(destination, id, &config, &map));
  Report(log, kTableLogRecord,
         "MapID: " + to_string(id) + " Source: " + MapEndText(config.source) + " -> Target " +
             MapEndText(config.target) + " Type: " + to_string(config.section_type));
  return kTableOk;
}

}  // namespace

TableError ImportSystem(int id, TableDatabase& source, TableDatabase& destination, const TableLogFn& log) {
  System system;
  RETURN_IF_ERROR(ZRTBReadSystem(source, id, &system));
  if (ZRTBIsSystemValid(destination, id)) {
    Report(log, kTableLogProgress,
           "SystemID: " + to_string(id) + " Is being overwritten, all components being deleted.");
    RETURN_IF_ERROR(ZRTBDeleteSystemAndMaps(destination, id));
  }
  RETURN_IF_ERROR(ZRTBAddSystem(destination, id, system));
  Report(log, kTableLogProgress,
         "SystemID: " + to_string(system.head.SysID) + " Name: " + std::string(FixedText(system.head.SysName)));

  for (const int char_map_id : {+system.head.char_map_ids[0], +system.head.char_map_ids[1]}) {
    if (char_map_id == 0 || ZRTBIsCharMapValid(destination, char_map_id)) continue;
    RETURN_IF_ERROR(ImportCharMap(source, destination, char_map_id, log));
  }
  return kTableOk;
}

TableError ImportFieldLists(TableDatabase& source, TableDatabase& destination, const TableLogFn& log) {
  for (const int index : UsedFieldListIndexes(source)) {
    RETURN_IF_ERROR(ImportFieldList(source, destination, index, log));
  }
  return kTableOk;
}

TableError ImportFieldMaps(TableDatabase& source, TableDatabase& destination, const TableLogFn& log) {
  for (const int id : UsedFieldMapIds(source)) RETURN_IF_ERROR(ImportFieldMap(source, destination, id, log));
  return kTableOk;
}

TableError ImportCharMap(TableDatabase& source, TableDatabase& destination, int id, const TableLogFn& log) {
  CharMapRecord map{};
  RETURN_IF_ERROR(ZRTBReadCharMap(source, id, &map));
  RETURN_IF_ERROR(ZRTBAddCharMap(destination, id, &map));
  Report(log, kTableLogRecord,
         "   Import CharMap copied -- ID: " + to_string(id) + " Name: " + std::string(FixedText(map.name)));
  return kTableOk;
}

}  // namespace zrbond
