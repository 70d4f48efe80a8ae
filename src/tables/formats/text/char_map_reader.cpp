// A character map in table text: its CHARMAP line, then 16 COL lines of 16 characters each.
#include <limits>

#include "runtime/errors/guard.h"
#include "tables/formats/text/record_readers.h"
#include "tables/table_operations.h"

namespace zrbond {
namespace {

constexpr uint32_t kColumnLength = 16;
constexpr uint32_t kColumnCount = kCharMapSize / kColumnLength;

int ReadId(TextReader& reader, RecordLine& line) {
  const int id = line.Short("CharMap ID");
  reader.Require(id > 0, "Invalid CharMap ID");
  reader.Require(id > reader.sequences().last_char_map_id, "CharMap ID out of sequence");
  reader.sequences().last_char_map_id = id;
  return id;
}

void ReadColumn(TextReader& reader, uint32_t column, CharMapRecord* map) {
  RecordLine line = reader.Line("COL");
  reader.Require(line.Hexadecimal("column number") == column, "Column number invalid or not in sequence");
  for (uint32_t i = 0; i < kColumnLength; ++i) {
    const uint32_t code = line.Hexadecimal("character value");
    reader.Require(code <= std::numeric_limits<uint8_t>::max(), "Invalid character code");
    map->table[column * kColumnLength + i] = static_cast<uint8_t>(code);
  }
}

TableError Store(TextReader& reader, int id, CharMapRecord* map) {
  TableDatabase& tables = reader.tables();
  const std::string id_text = std::to_string(id);
  if (ZRTBIsCharMapValid(tables, id)) {
    RETURN_IF_ERROR(reader.CheckStored(ZRTBDeleteCharMap(tables, id), "deleting old CharMap record " + id_text));
  }
  reader.Note(kTableLogRecord, "   Add character Map: " + id_text + ' ' + map->name);
  return reader.CheckStored(ZRTBAddCharMap(tables, id, map), "adding new CharMap record " + id_text);
}

}  // namespace

TableError ZRTBUGetText3CharMap(TextReader& reader) {
  CharMapRecord map{};
  RecordLine line = reader.Line("CHARMAP");
  const int id = ReadId(reader, line);
  StoreText(map.name, line.Text("CharMap name"));
  map.flags = static_cast<uint16_t>(line.Hexadecimal("CharMap flags field"));
  reader.Require(line.Short("CharMap character count") >= kCharMapSize, "Invalid CharMap character count");
  for (uint32_t column = 0; column < kColumnCount; ++column) ReadColumn(reader, column, &map);
  return reader.refused() ? kTableTextRefused : Store(reader, id, &map);
}

}  // namespace zrbond
