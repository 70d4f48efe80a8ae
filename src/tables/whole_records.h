// A table record together with the entries that follow its head: a system with its sections, a field list with its
// fields, a field map with its entries. The vector is the truth: storing a record sets the head's count from it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/bytes.h"
#include "tables/table_records.h"

namespace zrbond {

struct System {
  SystemRecord head{};
  std::vector<SectionRecord> sections;
};

struct FieldList {
  FieldListRecord head{};
  std::vector<FieldRecord> fields;
};

struct FieldMap {
  FieldMapRecord head{};
  std::vector<uint16_t> entries;  // for each source field the index of its target field, or kUnmapped
};

// The record in one piece, as it is stored and as outside modules expect it.
Bytes RecordBytes(const System& system);
Bytes RecordBytes(const FieldList& list);
Bytes RecordBytes(const FieldMap& map);

// The reverse. Nothing when the bytes hold no whole head, or fewer entries than the head counts.
std::optional<System> ParseSystem(ByteSpan bytes);
std::optional<FieldList> ParseFieldList(ByteSpan bytes);
std::optional<FieldMap> ParseFieldMap(ByteSpan bytes);

// The first section of that type and sub-type, or null.
const SectionRecord* FindSection(const System& system, int section_type, int sub_type);

// Whether two records describe the same field: equal in MapCode, Label and ItemNo.
bool IsSameField(const FieldRecord& a, const FieldRecord& b);

// Whether two field lists belong to the same section of the same system.
inline bool IsSameSection(const FieldListRecord& a, const FieldListRecord& b) {
  return a.APP == b.APP && a.SECID == b.SECID && a.SECTYPE == b.SECTYPE;
}

// Sets every field's map link to kNoMapLink.
void ClearMapLinks(FieldList* list);

// The map entries that the map links of a source list stand for.
std::vector<uint16_t> MapEntriesFromLinks(const FieldList& source);

// Gives the map exactly one entry for each source field, and unmaps the entries that point outside the target list.
void FitFieldMap(size_t source_field_count, size_t target_field_count, FieldMap* map);

// The same pairs from target to source. Where several source fields share a target field, the first keeps it.
FieldMap InvertFieldMap(const FieldMap& map, size_t target_field_count);

}  // namespace zrbond
