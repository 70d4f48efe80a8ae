// A field list in table text: one line for each value of its head, then one FIELD line for each field.
#include "runtime/errors/guard.h"
#include "tables/formats/text/record_readers.h"
#include "tables/table_operations.h"
#include "tables/text_utilities.h"

namespace zrbond {
namespace {

constexpr int16_t kMaxFields = 198;  // keeps the record below 32 KiB

int ReadIndex(TextReader& reader) {
  const int index = reader.Line("LISTID", "field list LISTID").Short();
  reader.Require(index >= reader.sequences().field_lists_read, "Field list ID out of sequence");
  ++reader.sequences().field_lists_read;
  return index;
}

FieldListRecord ReadHead(TextReader& reader) {
  FieldListRecord head{};
  const int16_t system = reader.Line("APP").Short();
  reader.Require(system != 0, "Invalid application ID");
  if (!ZRTBIsSystemValid(reader.tables(), system)) {
    reader.Refuse("***Error: System " + std::to_string(system) + " is undefined");
  }
  head.APP = static_cast<uint16_t>(system);
  if (std::optional<RecordLine> line = reader.OptionalLine("SECID")) head.SECID = static_cast<uint16_t>(line->Short());
  head.SECTYPE = static_cast<uint16_t>(reader.Line("SECTYPE").Short());
  StoreText(head.NAME, reader.Line("NAME").Rest());
  head.COUNT = reader.Line("COUNT").Short();
  reader.Require(head.COUNT >= 1, "Invalid COUNT record");
  reader.Require(head.COUNT <= kMaxFields, "Insufficient memory for field list");
  return head;
}

void ReadLabelAndName(TextReader& reader, RecordLine& line, FieldRecord* field) {
  reader.StoreName(field->Label, CopyUnquoted(line.Text("field label")), "Field label");
  const std::string_view name = CopyUnquoted(line.Text("field name"));
  reader.StoreName(field->Name, name, "Field name");
  StoreText(field->Name, RestoreCommas(name));  // the warning shows the name as it was written
}

int16_t ReadItemNumber(TextReader& reader, RecordLine& line) {
  const int16_t item = line.Short();
  int& last_item = reader.sequences().last_item_number;
  reader.Require(item == kGroupHeadItem || item == last_item + 1, "Item number out of sequence");
  last_item = item;
  return item;
}

int16_t ReadType(TextReader& reader, RecordLine& line) {
  const std::string_view type = line.Text();
  reader.Require(type.size() == 1, "Invalid field type");
  return type.empty() ? int16_t{0} : int16_t{static_cast<int8_t>(type.front())};
}

int32_t ReadMapCode(TextReader& reader, RecordLine& line) {
  if (reader.version() < kTextVersionWithMapCodes) return 0;
  if (!line.HasMore()) reader.Note(kTableLogWarning, "Missing field mapping code, using zero.");
  return TextToInt(line.Rest());
}

// `number` counts from 1.
FieldRecord ZRTBUGetText3Field(TextReader& reader, int number) {
  RecordLine line = reader.Line("FIELD");
  FieldRecord field{};
  field.map_link = kNoMapLink;
  reader.Require(line.Short() == number, "Field out of sequence");
  ReadLabelAndName(reader, line, &field);
  reader.Note(kTableLogField, "      Field " + std::to_string(number) + ": " + field.Name);
  field.ItemNo = ReadItemNumber(reader, line);
  field.Type = ReadType(reader, line);
  field.Width = line.Decimal();
  field.Delimit = line.Short("field terminator character");
  StoreText(field.Prefix, line.Text());
  StoreText(field.TypeDescription, line.Text());
  field.Attribs = line.Hexadecimal("field attributes");
  field.associated_field = line.Short("associated field index");
  field.MapCode = ReadMapCode(reader, line);
  return field;
}

TableError DeleteEarlierList(TextReader& reader, int index, const FieldListRecord& head) {
  FieldList earlier;
  if (ZRTBReadFieldList(reader.tables(), index, &earlier) != kTableOk || !IsSameSection(earlier.head, head)) {
    return reader.CheckStored(kTableTextRefused, "duplicate field list index " + std::to_string(index));
  }
  return reader.CheckStored(ZRTBDeleteFieldList(reader.tables(), index),
                            "deleting old field list record" + std::to_string(head.APP));
}

TableError Store(TextReader& reader, int index, const FieldList& list) {
  TableDatabase& tables = reader.tables();
  if (ZRTBIsFieldListValid(tables, index)) RETURN_IF_ERROR(DeleteEarlierList(reader, index, list.head));

  reader.Note(kTableLogRecord, "   Add Field LIST " + std::to_string(index) + ": " + list.head.NAME);
  if (reader.version() >= kTextVersionWithMapCodes && list.head.SECID == 0) {
    reader.Note(kTableLogRecord, "Missing section ID for field list " + std::to_string(index));
  }
  const std::string action = "adding new field list record" + std::to_string(list.head.APP);
  RETURN_IF_ERROR(reader.CheckStored(ZRTBAddFieldList(tables, index, list), action));
  return reader.CheckStored(ZRTBSetFieldListMark(tables, index), action);
}

}  // namespace

TableError ZRTBUGetText3FieldList(TextReader& reader) {
  const int index = ReadIndex(reader);
  FieldList list;
  list.head = ReadHead(reader);
  for (int number = 1; number <= list.head.COUNT && !reader.refused(); ++number) {
    list.fields.push_back(ZRTBUGetText3Field(reader, number));
  }
  return reader.refused() ? kTableTextRefused : Store(reader, index, list);
}

}  // namespace zrbond
