/*
 * Links the fields of two lists of one section type, so that a default map can be read from the
 * links. BuildDefaultFieldMap runs the steps in a fixed order: section rules, equal codes, free
 * fields, rules for pairs of connectors, and a tidying of groups. Each step leaves its result in
 * the map_link values, where the next one finds it. A list is one flat vector in which a group is
 * a head followed by its sub-items, and a reversed ListPair lets a one-way step serve the other
 * direction.
 */
#include "tables/maps/default_field_map.h"

#include <algorithm>
#include <optional>

#include "runtime/errors/guard.h"
#include "runtime/log/logging.h"
#include "tables/maps/field_links.h"
#include "tables/maps/map_codes.h"
#include "tables/maps/section_rules.h"

namespace zrbond {
namespace {

constexpr LogSource kLog("fldutil");

// The ItemNo of a group's first sub-item, which stands right after the head.
constexpr int16_t kFirstSubItem = 2;

// Two fields that mean the same only between two particular connectors.
struct SystemPairRule {
  uint16_t section_type;
  uint16_t first_system;
  int32_t first_code;
  uint16_t second_system;
  int32_t second_code;
};

constexpr SystemPairRule kSystemPairRules[] = {
    {kSectionTypeAppointments, 104, map_code::appointment::kEventType, 108, map_code::appointment::kBillingInfo},
    {kSectionTypeAppointments, 69, map_code::appointment::kEventType, 108, map_code::appointment::kBillingInfo},
};

// The three codes excluded here do not say what a field means, so two fields that share one cannot
// be matched by it.
bool HasStandardCode(const FieldRecord& field) {
  return field.MapCode != map_code::kNone && field.MapCode != map_code::kApplicationSpecific &&
         field.MapCode != map_code::kFreeField;
}

bool IsDescription(const FieldRecord& field) {
  return field.MapCode == map_code::appointment::kTexts.description ||
         field.MapCode == map_code::todo::kTexts.description || field.MapCode == map_code::expense::kTexts.description;
}

bool IsHiddenAndOptional(const FieldRecord& field) {
  return (field.Attribs & kFieldHidden) && !(field.Attribs & kFieldMustMap);
}

bool IsUnlinkedFreeField(const FieldRecord& field) { return field.MapCode == map_code::kFreeField && !IsLinked(field); }

bool AnyLinked(const FieldList& list, size_t begin, size_t end) {
  // An empty range gives false; begin must not exceed end, nor end the number of fields.
  return std::ranges::any_of(std::span(list.fields).subspan(begin, end - begin), IsLinked);
}

// Clears links of x that point outside y. Links within range stay and count as made in the later
// steps.
void DropStrayLinks(ListPair lists) {
  for (FieldRecord& field : lists.x.fields) {
    if (!InRange(field.map_link, lists.y.fields)) field.map_link = kNoMapLink;
  }
}

// Judged by the head and the first field alone. The head holds APP, so lists of two systems are never identical.
bool AreIdentical(const FieldList& a, const FieldList& b) {
  // The test for empty lists has to come first, as the last comparison reads fields[0].
  return !a.fields.empty() && a.fields.size() == b.fields.size() &&
         std::ranges::equal(BytesOf(a.head), BytesOf(b.head)) &&
         std::ranges::equal(BytesOf(a.fields[0]), BytesOf(b.fields[0]));
}

// Links by code, or by position when the lists are identical and a field has no standard code.
void MatchCodes(ListPair lists) {
  const bool identical = AreIdentical(lists.x, lists.y);
  bool skip_sub_items = true;  // before the first head, and below a Description that is linked as a whole
  for (size_t index = 0; index < lists.x.fields.size(); ++index) {
    const FieldRecord& field = lists.x.fields[index];
    if (IsHiddenAndOptional(field)) continue;
    // Skipping carries over from field to field. A linked Description is passed over with its
    // sub-items until the next head switches matching on again. This test stands before the one
    // for heads, which would switch it on at once.
    if (IsDescription(field)) {
      skip_sub_items = IsLinked(field);
    } else if (IsGroupHead(field)) {
      skip_sub_items = false;
    }
    if (skip_sub_items) continue;

    if (HasStandardCode(field)) {
      lists.LinkToCode(index, field.MapCode);
    } else if (identical) {
      lists.Link(index, index);
    }
  }
}

std::optional<size_t> HeadOf(const FieldList& list, size_t index) {
  // Counting from index + 1 keeps the unsigned value from passing below zero. The search starts at
  // index itself, so a head is its own answer.
  for (size_t after = index + 1; after > 0; --after) {
    if (IsGroupHead(list.fields[after - 1])) return after - 1;
  }
  return std::nullopt;
}

// A group is linked either as a whole or by its sub-items. So that `free_field` can be used, the partner of its group's
// head moves to the group's last field. False when it cannot.
bool MakeRoomInGroup(ListPair lists, size_t free_field) {
  const auto head = HeadOf(lists.y, free_field);
  if (!head) return false;
  // With no link on the head there is nothing to move.
  if (!IsLinked(lists.y.fields[*head])) return true;

  const size_t end = GroupAt(lists.y, *head).end;
  const size_t last = end < lists.y.fields.size() ? end - 1 : free_field;
  // The head's partner cannot go to the field that is being freed, nor to one already linked.
  if (last == free_field || IsLinked(lists.y.fields[last])) return false;

  // Read before Unlink, while the head still holds its link. If x field 2 is linked to head 4 of a
  // group whose last field is 7, it ends up linked to 7, and free field 5 can be used.
  const auto partner = static_cast<size_t>(lists.y.fields[*head].map_link);
  lists.Reversed().Unlink(*head);
  return lists.Link(partner, last);
}

void PlaceIntoFreeFields(FieldDefinitionSelection* selection, ListPair lists) {
  for (size_t index = 0; index < lists.x.fields.size(); ++index) {
    const FieldRecord& field = lists.x.fields[index];
    if (IsLinked(field) || !HasStandardCode(field) || IsHiddenAndOptional(field)) continue;
    if (!HasDefinitionFlag(selection, field.MapCode, kDefinitionFitsFreeField)) continue;
    // Searched anew for each field, since a link made in an earlier round takes a free field out
    // of the choice.
    const auto free_field = FindField(lists.y, IsUnlinkedFreeField);
    if (free_field && MakeRoomInGroup(lists, *free_field)) lists.Link(index, *free_field);
  }
}

void PairFreeFields(ListPair lists) {
  for (size_t index = 0; index < lists.x.fields.size(); ++index) {
    if (!IsUnlinkedFreeField(lists.x.fields[index])) continue;
    const auto partner = FindField(lists.y, IsUnlinkedFreeField);
    // No free field left in y means that none of the remaining fields of x can be paired either.
    if (!partner) return;
    if (IsGroupHead(lists.x.fields[index]) && IsGroupHead(lists.y.fields[*partner])) lists.Link(index, *partner);
  }
}

// Called for both directions, so the table needs each pair of systems in one order only: 104 in x
// with 108 in y matches going forward, and the swapped lists match going backward.
void ApplySystemPairRules(ListPair lists) {
  for (const SystemPairRule& rule : kSystemPairRules) {
    if (rule.section_type == lists.x.head.SECTYPE && rule.first_system == lists.x.head.APP &&
        rule.second_system == lists.y.head.APP) {
      lists.LinkCodes(rule.first_code, rule.second_code);
    }
  }
}

// Sub-item links win over the link of their head, so that a group is not mapped twice.
void UnlinkHeadsOfLinkedSubItems(ListPair lists) {
  for (const FieldGroup& group : GroupsOf(lists.x)) {
    if (AnyLinked(lists.x, group.head + 1, group.end)) lists.Unlink(group.head);
  }
}

// The combined group of y to whose first sub-item that of `group` is linked.
std::optional<FieldGroup> CombinedPartnerGroup(ListPair lists, FieldGroup group) {
  if (group.end == group.head + 1) return std::nullopt;
  const FieldRecord& first = lists.x.fields[group.head + 1];
  // Besides unlinked fields this rules out a link to field 0, which has no field before it for the
  // partner - 1 below.
  if (first.ItemNo != kFirstSubItem || first.map_link < 1) return std::nullopt;
  const auto partner = static_cast<size_t>(first.map_link);
  if (lists.y.fields[partner].ItemNo != kFirstSubItem) return std::nullopt;
  if (!(lists.y.fields[partner - 1].Attribs & kFieldCombined)) return std::nullopt;
  return GroupAt(lists.y, partner - 1);
}

// Whether the sub-items are linked to each other in order, with those left over in the longer group unlinked.
bool SubItemsRunParallel(ListPair lists, FieldGroup x_group, FieldGroup y_group) {
  size_t x_index = x_group.head + 1;
  size_t y_index = y_group.head + 1;
  for (; x_index < x_group.end && y_index < y_group.end; ++x_index, ++y_index) {
    if (lists.x.fields[x_index].map_link != static_cast<int>(y_index)) return false;
    if (lists.y.fields[y_index].map_link != static_cast<int>(x_index)) return false;
  }
  return !AnyLinked(lists.x, x_index, x_group.end) && !AnyLinked(lists.y, y_index, y_group.end);
}

// One link between the heads carries the whole of both groups, however long each is.
void LinkParallelGroupsByHead(ListPair lists) {
  for (const FieldGroup& group : GroupsOf(lists.x)) {
    if (!(lists.x.fields[group.head].Attribs & kFieldCombined)) continue;
    const auto partner = CombinedPartnerGroup(lists, group);
    // Link stands last in the condition, so it is tried only when the groups qualify. A group that
    // fails keeps its sub-item links.
    if (!partner || !SubItemsRunParallel(lists, group, *partner) || !lists.Link(group.head, partner->head)) continue;
    for (size_t index = group.head + 1; index < group.end; ++index) lists.Unlink(index);
  }
}

}  // namespace

TableError BuildDefaultFieldMap(FieldDefinitionSelection* selection, FieldList* a, FieldList* b) {
  if (a->head.SECTYPE != b->head.SECTYPE) return kLog.ErrorS("Field list section types do not match", kMapBuildFailed);
  if (SelectFieldDefinitionTable(selection, a->head.SECTYPE) != kTableOk) {
    return kLog.ErrorS("Invalid section type", kMapBuildFailed);
  }
  // Both views work on the caller's lists, so links made through one are seen through the other.
  const ListPair forward{*a, *b};
  const ListPair backward = forward.Reversed();
  DropStrayLinks(forward);
  DropStrayLinks(backward);

  // These links come first because MatchCodes depends on them: it leaves out a Description that is
  // already linked.
  if (const TableError error = ApplySectionRules(selection, forward); error != kTableOk) return kLog.Error(error);
  MatchCodes(forward);
  PlaceIntoFreeFields(selection, forward);
  PlaceIntoFreeFields(selection, backward);
  PairFreeFields(forward);
  ApplySystemPairRules(forward);
  ApplySystemPairRules(backward);
  UnlinkHeadsOfLinkedSubItems(forward);
  UnlinkHeadsOfLinkedSubItems(backward);
  // One direction is enough, since both groups must be combined and their links are compared from
  // both sides.
  LinkParallelGroupsByHead(forward);
  return kTableOk;
}

}  // namespace zrbond
