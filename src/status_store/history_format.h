// The stored layout of a history file: a data file whose records hold the field values of one section pair's records.
//
// A descriptor table is a HistoryTableHeader and its descriptors. A history record is kHistoryRecordPrefixSize bytes of
// the writer's own, one HistoryValueEntry for each descriptor, and the values.
//
// A record is read for one of two sides. The system whose layout the file has (side 0) takes every value but those
// whose name starts with '_'. Its partner (side 1) takes every value but those whose name starts with kOwnSideMark, and
// so has a value only for the fields whose Label is such a name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/abi.h"
#include "platform/bytes.h"

namespace zrbond {

// Descriptor i of the first table describes value i of every record. For side 0, the descriptors of the second table,
// which may be missing, stand in for those that they name.
inline constexpr int32_t kDescriptorTableRecord = 0;
inline constexpr int32_t kReplacementTableRecord = 1;
inline constexpr int32_t kFirstHistoryRecord = 2;
// The results cut a record's number to 16 bits.
inline constexpr int32_t kLastHistoryRecord = 0xFFFF;

// Starts the name of a value that is for side 0 alone. The time of last modification is the other way round: with the
// mark it is side 1's, and without it side 0's.
inline constexpr char kOwnSideMark = '\x01';

// Stands for a line break in a text value.
inline constexpr char kHistoryLineBreak = '\x1F';

// Beside kFieldFlagFixedList (the value is a key of the field's value map) and kFieldFlagGroupHead (its lines are the
// values of the further items).
inline constexpr uint32_t kHistoryAttribMultiLine = 0x2000;
inline constexpr uint32_t kHistoryAttribExAttachments = 0x40;

inline constexpr int16_t kReplacesNone = -1;
inline constexpr size_t kHistoryRecordPrefixSize = 8;

ZRBOND_BEGIN_STORED

struct HistoryTableHeader {
  uint8_t writer_0[2];
  int16_t count;
  uint8_t writer_4[2];
};

struct HistoryFieldDescriptor {
  uint8_t writer_0[4];
  char name[40];  // the field's Label, in UTF-8
  char type;      // its type letter
  uint8_t writer_45[62];
  uint32_t Attribs;
  uint32_t AttribsEx;
  uint8_t writer_115[4];
  int16_t replaces;  // in the second table: an index into the first
  uint8_t writer_121[39];
};

struct HistoryValueEntry {
  uint32_t offset;  // from the start of the record
  uint32_t length;
};

ZRBOND_END_STORED

static_assert(sizeof(HistoryTableHeader) == 6 && sizeof(HistoryValueEntry) == 8);
static_assert(sizeof(HistoryFieldDescriptor) == 160);
static_assert(offsetof(HistoryFieldDescriptor, type) == 44 && offsetof(HistoryFieldDescriptor, Attribs) == 107);
static_assert(offsetof(HistoryFieldDescriptor, replaces) == 119);

// Nothing when the bytes do not hold as many descriptors as they claim.
inline std::optional<std::vector<HistoryFieldDescriptor>> ParseDescriptorTable(ByteSpan table) {
  ByteReader reader(table);
  const auto header = reader.Read<HistoryTableHeader>();
  return header ? reader.ReadArray<HistoryFieldDescriptor>(header->count) : std::nullopt;
}

// Nothing when the value, or its entry, lies outside the record.
inline std::optional<ByteSpan> HistoryValue(ByteSpan record, size_t index) {
  ByteReader reader(record);
  if (!reader.Seek(kHistoryRecordPrefixSize + index * sizeof(HistoryValueEntry))) return std::nullopt;
  const auto entry = reader.Read<HistoryValueEntry>();
  return entry && reader.Seek(entry->offset) ? reader.Take(entry->length) : std::nullopt;
}

}  // namespace zrbond
