/*
 * Keeps each pair as two indices, one in either list, so a change on one side must be matched on
 * the other. PairFields frees both fields, links them and then unpairs whatever in their groups
 * would clash. ApplyMapEntries lays a stored map over two lists, and ReplaceFields carries the
 * links over when one list gets new fields. Callers must pass the two lists that belong together,
 * as a link means nothing without the other list.
 */
#include "connectors/field_map/field_pairing.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "connectors/fields/connector_field.h"
#include "runtime/errors/guard.h"

namespace zrbond {
namespace {

constexpr char kTextType = 'A';
constexpr std::string_view kTypesThatTakeNoText = "DTNBY";
// A type that is neither text nor listed here, such as T, pairs with nothing when it is on side A.
constexpr std::string_view kTypesThatTakeTheirOwn = "BDNPTY";

bool HasTypeAmong(const FieldRecord& field, std::string_view letters) {
  return std::any_of(letters.begin(), letters.end(), [&](char letter) { return field.Type == letter; });
}

bool IsMapped(const FieldRecord& field) { return field.map_link != kNoMapLink; }
bool StartsGroup(const FieldRecord& field) { return field.ItemNo == kGroupHeadItem; }
bool StandsForGroup(const FieldRecord& field) { return (field.Attribs & kFieldCombined) != 0; }

// The index after the last item that follows the field at `index` in its group.
size_t GroupEnd(const FieldList& list, size_t index) {
  // With heads at 0 and 3, the group of 0 ends at 3 and its items are 1 and 2. The last group ends
  // at the list's size.
  return std::find_if(list.fields.begin() + index + 1, list.fields.end(), StartsGroup) - list.fields.begin();
}

// Former partners are not told, so both fields must be free beforehand. Indices have to fit in 16
// signed bits.
void Link(FieldList& list, size_t index, FieldList& other, size_t partner) {
  list.fields[index].map_link = static_cast<int16_t>(partner);
  other.fields[partner].map_link = static_cast<int16_t>(index);
}

// A head that stands for its group and the group's single items are never mapped together; the field at `index` wins.
void ResolveGroupConflicts(FieldList& list, size_t index, FieldList& other) {
  if (StandsForGroup(list.fields[index])) {
    for (size_t item = index + 1, end = GroupEnd(list, index); item < end; ++item) UnpairField(list, item, other);
    return;
  }
  // The walk may stop at index 0 without having found a head, hence the second test. A head that
  // does not stand for its group stops at itself, and nothing is unpaired.
  size_t start = index;
  while (start > 0 && !StartsGroup(list.fields[start])) --start;
  if (StartsGroup(list.fields[start]) && StandsForGroup(list.fields[start])) UnpairField(list, start, other);
}

bool IsMappedThroughItem(const FieldList& list, size_t index) {
  const auto fields = list.fields.begin();
  return StandsForGroup(list.fields[index]) &&
         std::any_of(fields + index + 1, fields + GroupEnd(list, index), IsMapped);
}

}  // namespace

std::optional<size_t> FindField(const FieldList& list, const FieldRecord& field) {
  for (size_t index = 0; index < list.fields.size(); ++index) {
    if (IsSameField(list.fields[index], field)) return index;
  }
  return std::nullopt;
}

bool AreTypesCompatible(const FieldRecord& a, const FieldRecord& b) {
  if (a.Type != kTextType) return HasTypeAmong(a, kTypesThatTakeTheirOwn) && a.Type == b.Type;
  return !HasTypeAmong(b, kTypesThatTakeNoText) && IsAttachmentsMapCode(a.MapCode) == IsAttachmentsMapCode(b.MapCode) &&
         (a.Attribs & kFieldSpecialText) == (b.Attribs & kFieldSpecialText);
}

// With A2-B5 and A3-B7 paired, pairing A2 with B7 first frees B5 and A3. The group checks touch
// only other fields of the two groups, so the new link survives them.
void PairFields(FieldList& list_a, size_t a, FieldList& list_b, size_t b) {
  UnpairField(list_a, a, list_b);
  UnpairField(list_b, b, list_a);
  Link(list_a, a, list_b, b);
  ResolveGroupConflicts(list_b, b, list_a);
  ResolveGroupConflicts(list_a, a, list_b);
}

void UnpairField(FieldList& list, size_t index, FieldList& other) {
  const int16_t partner = list.fields[index].map_link;
  if (InRange(partner, other.fields)) other.fields[partner].map_link = kNoMapLink;
  list.fields[index].map_link = kNoMapLink;
}

void ApplyMapEntries(const std::vector<uint16_t>& entries, FieldList& list_a, FieldList& list_b) {
  ClearMapLinks(&list_a);
  ClearMapLinks(&list_b);
  // With three fields in B, the entries 2, 2, 9 give only A0-B2: the second finds B2 taken, and 9
  // is out of range.
  for (size_t a = 0; a < std::min(entries.size(), list_a.fields.size()); ++a) {
    const uint16_t b = entries[a];
    if (InRange(b, list_b.fields) && !IsMapped(list_b.fields[b])) Link(list_a, a, list_b, b);
  }
}

bool FieldsDiffer(const std::vector<FieldRecord>& first, const std::vector<FieldRecord>& second) {
  // `x` is a copy, so its link can be made equal before the bytes are compared. Order counts as a
  // difference too.
  return !std::equal(first.begin(), first.end(), second.begin(), second.end(), [](FieldRecord x, const FieldRecord& y) {
    x.map_link = y.map_link;
    return std::memcmp(&x, &y, sizeof(FieldRecord)) == 0;
  });
}

void ReplaceFields(FieldList& list, std::vector<FieldRecord> fields, FieldList& other) {
  // The links in `other` still count the former fields, so those are kept for the lookup. If B3
  // pointed to former field 1, now at 4, it is linked to 4; if that field is gone, B3 stays
  // unpaired.
  const std::vector<FieldRecord> former = std::exchange(list.fields, std::move(fields));
  ClearMapLinks(&list);
  for (size_t index = 0; index < other.fields.size(); ++index) {
    const int16_t former_partner = other.fields[index].map_link;
    other.fields[index].map_link = kNoMapLink;
    if (!InRange(former_partner, former)) continue;
    const auto partner = FindField(list, former[former_partner]);
    if (partner && !IsMapped(list.fields[*partner])) Link(other, index, list, *partner);
  }
}

bool IsListComplete(const FieldList& list, const std::function<bool(const FieldRecord&)>& is_excused) {
  for (size_t index = 0; index < list.fields.size(); ++index) {
    const FieldRecord& field = list.fields[index];
    // Items inside a group are not demanded singly; only their head or a field outside the groups
    // can be missing.
    const bool missing = field.ItemNo <= kGroupHeadItem && (field.Attribs & kFieldMustMap) && !IsMapped(field);
    if (missing && !IsMappedThroughItem(list, index) && !is_excused(field)) return false;
  }
  // A list without a single pair is incomplete, even if no field must be mapped.
  return std::any_of(list.fields.begin(), list.fields.end(), IsMapped);
}

}  // namespace zrbond
