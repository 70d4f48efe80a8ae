// A field map in table text. It is stored as the base map between its two field lists.
#include "runtime/errors/guard.h"
#include "tables/formats/text/record_readers.h"
#include "tables/table_operations.h"
#include "tables/text_utilities.h"

namespace zrbond {
namespace {

constexpr int16_t kMaxSectionType = 9;

// The SOURCE or the TARGET line.
struct Side {
  MapEnd end;
  int list_index;
};

uint16_t ReadMapId(TextReader& reader) {
  const int16_t id = reader.Line("MAPID").Short();
  reader.Require(id > 0, "Invalid map ID");
  reader.Require(id > reader.sequences().last_map_id, "Map ID out of sequence");
  reader.sequences().last_map_id = id;
  return static_cast<uint16_t>(id);
}

uint16_t ReadSectionType(TextReader& reader) {
  const int16_t type = reader.Line("SECTYPE", "SECTION").Short();  // the message is fixed, though it names another key
  reader.Require(type >= 0 && type <= kMaxSectionType, "Invalid section type");
  return static_cast<uint16_t>(type);
}

Side ReadSide(TextReader& reader, std::string_view key, const std::string& name) {
  RecordLine line = reader.Line(key);
  const int16_t system = line.Short();
  reader.Require(ZRTBIsSystemValid(reader.tables(), system), "Invalid " + name + " system ID");
  const std::string_view index_text = line.Text();
  const int16_t index = static_cast<int16_t>(TextToInt(index_text));
  reader.Require(!index_text.empty() && ZRTBIsFieldListValid(reader.tables(), index),
                 "Invalid " + name + " field list ID");
  return {.end = MakeMapEnd(system, line.Short()), .list_index = index};
}

// The text counts target fields from 1, and has 0 for none.
uint16_t ReadEntry(TextReader& reader, RecordLine& line, int target_count) {
  const std::string_view text = line.Text();
  const int16_t number = static_cast<int16_t>(TextToInt(text));
  if (number >= 1 && number <= target_count) return static_cast<uint16_t>(number - 1);
  if (text.empty() || number != 0) reader.Note(kTableLogWarning, "***WARNING: Invalid map index reset to unmapped");
  return kUnmapped;
}

std::vector<uint16_t> ReadEntries(TextReader& reader, const Side& source, const Side& target) {
  const int count = reader.Line("COUNT").Short();
  reader.Require(count == ZRTBGetFieldListFieldCount(reader.tables(), source.list_index),
                 "Field count conflicts with source field list");
  const int target_count = ZRTBGetFieldListFieldCount(reader.tables(), target.list_index);
  RecordLine line = reader.Line("MAP");
  std::vector<uint16_t> entries;
  for (int i = 0; i < count && !reader.refused(); ++i) entries.push_back(ReadEntry(reader, line, target_count));
  return entries;
}

TableError Store(TextReader& reader, const MapConfigRecord& config, const FieldMap& map) {
  TableDatabase& tables = reader.tables();
  const int id = config.map_id;
  const std::string id_text = std::to_string(id);
  if (ZRTBIsFieldMapValid(tables, id)) {
    RETURN_IF_ERROR(reader.CheckStored(ZRTBDeleteFieldMap(tables, id), "deleting old field map record" + id_text));
  }
  reader.Note(kTableLogRecord, "   Add field MAP " + id_text);
  return reader.CheckStored(ZRTBAddFieldMap(tables, id, &config, &map), "adding new field map record" + id_text);
}

}  // namespace

TableError ZRTBUGetText3FieldMap(TextReader& reader) {
  FieldMap map;
  const uint16_t id = ReadMapId(reader);
  const uint16_t section_type = ReadSectionType(reader);
  StoreText(map.head.name, reader.Line("NAME").Rest());
  const Side source = ReadSide(reader, "SOURCE", "source");
  const Side target = ReadSide(reader, "TARGET", "target");
  map.entries = ReadEntries(reader, source, target);
  if (reader.refused()) return kTableTextRefused;

  map.head.source_list = static_cast<uint16_t>(source.list_index);
  map.head.target_list = static_cast<uint16_t>(target.list_index);
  map.head.flags = kMapRecordBase;
  const MapConfigRecord config = {.map_id = id,
                                  .section_type = section_type,
                                  .source = source.end,
                                  .target = target.end,
                                  .config_id = id,
                                  .second_id = kNoSecondMapId,
                                  .flags = kMapConfigBase | kMapConfigDefault};
  return Store(reader, config, map);
}

}  // namespace zrbond
