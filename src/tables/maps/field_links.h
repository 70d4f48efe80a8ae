// The steps that the rules of the map builder are made of. Two fields are linked when each one's map link holds the
// index of the other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

#include "tables/whole_records.h"

namespace zrbond {

inline bool IsLinked(const FieldRecord& field) { return field.map_link != kNoMapLink; }
inline bool IsGroupHead(const FieldRecord& field) { return field.ItemNo == kGroupHeadItem; }

// The index of the first field that satisfies `matches`.
template <typename Predicate>
std::optional<size_t> FindField(const FieldList& list, Predicate matches) {
  for (size_t index = 0; index < list.fields.size(); ++index) {
    if (matches(list.fields[index])) return index;
  }
  return std::nullopt;
}

std::optional<size_t> FindFieldByCode(const FieldList& list, int32_t code);
inline bool HasCode(const FieldList& list, int32_t code) { return FindFieldByCode(list, code).has_value(); }

// The fields [head, end): a group's head and its sub-items.
struct FieldGroup {
  size_t head;
  size_t end;
};

// The group that starts at `head`, and all groups of a list. Fields before the first head are in none.
FieldGroup GroupAt(const FieldList& list, size_t head);
std::vector<FieldGroup> GroupsOf(const FieldList& list);

// Two lists being linked, seen from `x`. Every link must lie inside the other list. A Link operation links only two
// unlinked fields; otherwise it changes nothing and returns false.
struct ListPair {
  FieldList& x;
  FieldList& y;

  ListPair Reversed() const { return {y, x}; }

  bool Link(size_t x_index, size_t y_index) const;
  // These take the first field that has a code.
  bool LinkToCode(size_t x_index, int32_t y_code) const;
  bool LinkCodes(int32_t x_code, int32_t y_code) const;
  void LinkSameCodes(std::initializer_list<int32_t> codes) const;

  // Unlinks the field and its partner, if it has one.
  void Unlink(size_t x_index) const;
};

}  // namespace zrbond
