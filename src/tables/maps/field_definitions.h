// The built-in tables of the standard fields of each section type.
#pragma once

#include <cstddef>
#include <cstdint>

#include <span>
#include "tables/table_errors.h"

namespace zrbond {

// The one error number of the map builder.
constexpr TableError kMapBuildFailed{-1};

// FieldDefinitionRow::flags that the map builder acts on. The other bits only describe the field.
constexpr uint32_t kDefinitionFitsFreeField = 0x4;
constexpr uint32_t kDefinitionKeyField = 0x200;
constexpr uint32_t kDefinitionDataField = 0x400;

struct FieldDefinitionRow {
  int32_t map_code;
  const char* name;
  uint32_t flags = 0;
  uint32_t attributes = 0;
  char type = 'A';
};

// One of the tables, and a current row in it. It holds no table until SelectFieldDefinitionTable succeeds.
struct FieldDefinitionSelection {
  static constexpr uint16_t kNoSectionType = 65535;

  std::span<const FieldDefinitionRow> rows;
  size_t current_row = 0;
  uint16_t section_type = kNoSectionType;
};

// 0, or kMapBuildFailed for a section type that has no table.
TableError SelectFieldDefinitionTable(FieldDefinitionSelection* selection, int section_type);

// Makes the row of that map code the current one and returns it; null when there is none.
const FieldDefinitionRow* FindFieldDefinitionRow(FieldDefinitionSelection* selection, int32_t map_code);

// A code without a row has no flags.
bool HasDefinitionFlag(FieldDefinitionSelection* selection, int32_t map_code, uint32_t flag);

}  // namespace zrbond
