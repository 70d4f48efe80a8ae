/*
 * Turns systems, field lists and field maps into single runs of bytes, a head followed directly by
 * its entries, and back again. Join does the writing for each RecordBytes, and the Parse functions
 * read the same layout in the same order. The remaining functions compare fields and reshape field
 * maps, in which an entry's position is the source field and its value the target field. No
 * function here keeps state between calls.
 */
#include "tables/whole_records.h"

#include <algorithm>
#include <utility>

namespace zrbond {
namespace {

template <typename Head, typename Entry>
Bytes Join(const Head& head, const std::vector<Entry>& entries) {
  ByteWriter writer;
  writer.Write(head);
  writer.WriteArray(entries);
  return writer.Take();
}

}  // namespace

Bytes RecordBytes(const System& system) {
  // Works on a copy of the head, so the caller's system keeps its old count and only the bytes
  // carry the size of the vector.
  SystemRecord head = system.head;
  head.section_count = static_cast<int16_t>(system.sections.size());
  return Join(head, system.sections);
}

Bytes RecordBytes(const FieldList& list) {
  FieldListRecord head = list.head;
  head.COUNT = static_cast<int16_t>(list.fields.size());
  return Join(head, list.fields);
}

Bytes RecordBytes(const FieldMap& map) { return Join(map.head, map.entries); }

std::optional<System> ParseSystem(ByteSpan bytes) {
  ByteReader reader(bytes);
  const auto head = reader.Read<SystemRecord>();
  if (!head) return std::nullopt;
  auto sections = reader.ReadArray<SectionRecord>(head->section_count);
  if (!sections) return std::nullopt;
  return System{*head, std::move(*sections)};
}

std::optional<FieldList> ParseFieldList(ByteSpan bytes) {
  ByteReader reader(bytes);
  const auto head = reader.Read<FieldListRecord>();
  if (!head) return std::nullopt;
  auto fields = reader.ReadArray<FieldRecord>(head->COUNT);
  if (!fields) return std::nullopt;
  return FieldList{*head, std::move(*fields)};
}

std::optional<FieldMap> ParseFieldMap(ByteSpan bytes) {
  ByteReader reader(bytes);
  const auto head = reader.Read<FieldMapRecord>();
  if (!head) return std::nullopt;
  // The head gives no count here, so the entries take up whatever is left: 7 remaining bytes make
  // 3 entries and the odd byte is dropped. Since the count never exceeds what remains, the array
  // can be dereferenced below without a check.
  const auto count = static_cast<int64_t>(reader.remaining() / sizeof(uint16_t));
  return FieldMap{*head, *reader.ReadArray<uint16_t>(count)};
}

const SectionRecord* FindSection(const System& system, int section_type, int sub_type) {
  for (const SectionRecord& section : system.sections) {
    if (section.SectionType == section_type && section.SectionSubType == sub_type) return &section;
  }
  return nullptr;
}

bool IsSameField(const FieldRecord& a, const FieldRecord& b) {
  return a.MapCode == b.MapCode && a.ItemNo == b.ItemNo && FixedText(a.Label) == FixedText(b.Label);
}

void ClearMapLinks(FieldList* list) {
  for (FieldRecord& field : list->fields) field.map_link = kNoMapLink;
}

std::vector<uint16_t> MapEntriesFromLinks(const FieldList& source) {
  std::vector<uint16_t> entries;
  // One entry per field in list order, whatever the link holds; links are not compared with a
  // target list here, which is what FitFieldMap does.
  for (const FieldRecord& field : source.fields) entries.push_back(static_cast<uint16_t>(field.map_link));
  return entries;
}

void FitFieldMap(size_t source_field_count, size_t target_field_count, FieldMap* map) {
  // Cuts surplus entries or pads with kUnmapped. With 3 source and 4 target fields, {4, 1} becomes
  // {kUnmapped, 1, kUnmapped}.
  map->entries.resize(source_field_count, kUnmapped);
  for (uint16_t& entry : map->entries) {
    if (entry >= target_field_count) entry = kUnmapped;
  }
}

// With 3 target fields, {2, 0, 2} becomes {1, kUnmapped, 0}: source 0 takes target 2 before source
// 2 asks for it, and nothing points to target 1.
FieldMap InvertFieldMap(const FieldMap& map, size_t target_field_count) {
  FieldMap inverted{map.head, std::vector<uint16_t>(target_field_count, kUnmapped)};
  inverted.head.source_list = map.head.target_list;
  inverted.head.target_list = map.head.source_list;
  // A source index equal to kUnmapped could not be told from an empty entry once stored, so the
  // walk stops before it.
  const size_t source_count = std::min<size_t>(map.entries.size(), kUnmapped);
  for (size_t source = 0; source < source_count; ++source) {
    const uint16_t target = map.entries[source];
    if (target < target_field_count && inverted.entries[target] == kUnmapped) {
      inverted.entries[target] = static_cast<uint16_t>(source);
    }
  }
  return inverted;
}

}  // namespace zrbond
