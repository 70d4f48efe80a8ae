// Describing fields in a line each, and reading records the way a host does. For programs that link the records.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "peers/record_interfaces.h"
#include "platform/bytes.h"
#include "support/getters.h"
#include "tables/whole_records.h"
#include "zrbond/owned.h"
#include "zrbond/result_codes.h"

namespace zrbond::test {

struct SampleField {
  std::string_view label;
  std::string_view name;
  int16_t item_no = 1;
  char type = 'A';
  int32_t map_code = 0;
  uint32_t attribs = 0;
  int16_t mapped_index = kNoFieldIndex;
};

// `Definition` is FieldDefinition or LegacyFieldDefinition.
template <typename Definition = FieldDefinition>
std::vector<Definition> DefinitionsOf(const std::vector<SampleField>& fields) {
  std::vector<Definition> definitions;
  for (const SampleField& field : fields) {
    Definition definition{.ItemNo = field.item_no,
                          .Type = field.type,
                          .MapCode = field.map_code,
                          .Attribs = field.attribs,
                          .mapped_index = field.mapped_index};
    SetFixedText(definition.Label, field.label);
    SetFixedText(definition.Name, field.name);
    definitions.push_back(definition);
  }
  return definitions;
}

// A field list in one piece, with the fields' labels, names and item numbers.
inline Bytes FieldListBytesOf(const std::vector<SampleField>& fields) {
  FieldList list;
  for (const SampleField& field : fields) {
    FieldRecord record{.ItemNo = field.item_no};
    SetFixedText(record.Label, field.label);
    SetFixedText(record.Name, field.name);
    list.fields.push_back(record);
  }
  return RecordBytes(list);
}

// Nothing when the field has no text.
inline std::optional<std::u16string> FieldText(IRecordField& field) {
  int32_t size = 0;
  if (field.GetText(nullptr, &size) != SE_E_BUFFER_TOO_SMALL) return std::nullopt;
  std::u16string text(size, u'?');
  EXPECT_EQ(field.GetText(text.data(), &size), kOk);
  text.pop_back();
  return text;
}

inline std::u16string FieldName(IConnectorField& field) { return GotText(field, &IConnectorField::GetName); }

inline Owned<IRecordField> FieldAt(IRecordBase& record, int32_t index) {
  Owned<IRecordField> field;
  EXPECT_EQ(record.GetField(index, Out(field)), kOk);
  return field;
}

}  // namespace zrbond::test
