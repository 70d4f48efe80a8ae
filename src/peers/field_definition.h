// The two descriptions of a field that travel between the engine, the records, the results and the translator engine.
// connectors/fields/field_definitions.h converts between them and the tables' FieldRecord.
//
// Texts are UTF-8. Read them with FixedText, since a peer's may lack the NUL.
#pragma once

#include <cstdint>

#include "platform/abi.h"

namespace zrbond {

// A link or mapped index that names no field.
inline constexpr int16_t kNoFieldIndex = -1;

ZRBOND_BEGIN_STORED

// The links and `associated_index` are positions in the array that holds the definition; `mapped_index` is a position
// in the other connector's array.
struct FieldDefinition {
  char Label[32];
  char Name[64];
  int16_t ItemNo;
  char Type;  // the type letter
  uint32_t Width;
  int16_t Delimit;
  char Prefix[17];
  char TypeDescription[17];
  int32_t MapCode;
  int16_t associated_index;
  uint32_t Attribs;
  int16_t third_link;  // carried along, never read
  int16_t next;        // in the order of Label, then ItemNo
  int16_t previous;
  int16_t mapped_index;
};

// The translator engine's form, with a shorter Label and Name.
struct LegacyFieldDefinition {
  char Label[31];
  char Name[31];
  int16_t ItemNo;
  char Type;
  uint32_t Width;
  int16_t Delimit;
  char Prefix[17];
  char TypeDescription[17];
  int32_t MapCode;
  int16_t associated_index;
  uint32_t Attribs;
  int16_t third_link;
  int16_t next;
  int16_t previous;
  int16_t mapped_index;
};

ZRBOND_END_STORED

static_assert(sizeof(FieldDefinition) == 157);
static_assert(offsetof(FieldDefinition, ItemNo) == 96);
static_assert(offsetof(FieldDefinition, MapCode) == 139);
static_assert(offsetof(FieldDefinition, Attribs) == 145);
static_assert(offsetof(FieldDefinition, next) == 151);
static_assert(offsetof(FieldDefinition, mapped_index) == 155);

static_assert(sizeof(LegacyFieldDefinition) == 123);
static_assert(offsetof(LegacyFieldDefinition, ItemNo) == 62);
static_assert(offsetof(LegacyFieldDefinition, MapCode) == 105);
static_assert(offsetof(LegacyFieldDefinition, Attribs) == 111);
static_assert(offsetof(LegacyFieldDefinition, next) == 117);
static_assert(offsetof(LegacyFieldDefinition, mapped_index) == 121);

}  // namespace zrbond
