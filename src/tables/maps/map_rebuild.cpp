#include "tables/maps/map_rebuild.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/maps/default_field_map.h"
#include "tables/maps/field_links.h"
#include "tables/maps/map_codes.h"

namespace zrbond {
namespace {

constexpr int16_t kTextType = 'A';  // takes a value of any type
constexpr std::string_view kUniqueIdLabel = "_UniqueID";

// What became of an old field.
enum class FieldStatus { kGone, kKept, kTypeChanged, kCodeChanged, kUnusedMustMap };

// One flag for each field of a list.
using FieldFlags = std::vector<bool>;

using Likeness = bool (*)(const FieldRecord&, const FieldRecord&);

bool SameCode(const FieldRecord& a, const FieldRecord& b) { return a.MapCode == b.MapCode; }
bool SameLabel(const FieldRecord& a, const FieldRecord& b) { return FixedText(a.Label) == FixedText(b.Label); }
bool SameName(const FieldRecord& a, const FieldRecord& b) { return FixedText(a.Name) == FixedText(b.Name); }

bool SameTellingCode(const FieldRecord& a, const FieldRecord& b) {
  return SameCode(a, b) && a.MapCode != map_code::kApplicationSpecific;
}

constexpr Likeness kVerySame[] = {IsSameField};
constexpr Likeness kSuccessor[] = {SameTellingCode, SameLabel, SameName};
constexpr Likeness kPartner[] = {SameCode, SameLabel, SameName};

// The first field of `list` that is not excluded and is like `field`, by the first likeness that finds one.
std::optional<size_t> FindAlike(const FieldRecord& field, const FieldList& list, std::span<const Likeness> likenesses,
                                const FieldFlags& excluded = {}) {
  for (const Likeness alike : likenesses) {
    for (size_t index = 0; index < list.fields.size(); ++index) {
      if ((excluded.empty() || !excluded[index]) && alike(field, list.fields[index])) return index;
    }
  }
  return std::nullopt;
}

// How the fields of the old list correspond to those of the new one, for one map.
class ListChange {
 public:
  ListChange(const FieldList& old_list, const FieldList& new_list, const FieldFlags& used)
      : old_to_new_(old_list.fields.size(), kUnmapped), taken_(new_list.fields.size()) {
    // Unchanged fields go first, used or not: else a field would jump to the first one that shares its code or label.
    for (size_t index = 0; index < old_list.fields.size(); ++index) {
      if (const auto same = FindAlike(old_list.fields[index], new_list, kVerySame, taken_)) TakeOver(index, *same);
    }
    for (size_t index = 0; index < old_list.fields.size(); ++index) {
      const FieldRecord& field = old_list.fields[index];
      statuses_[KeyOf(field)] = Follow(index, field, new_list, used[index]);
    }
  }

  // kUnmapped for a field that has no successor, and for kUnmapped.
  uint16_t NewIndexOf(size_t old_index) const {
    return old_index < old_to_new_.size() ? old_to_new_[old_index] : kUnmapped;
  }

  // The status of the old field that had this one's code, label and name.
  std::optional<FieldStatus> StatusOf(const FieldRecord& new_field) const {
    const auto found = statuses_.find(KeyOf(new_field));
    return found == statuses_.end() ? std::nullopt : std::optional(found->second);
  }

 private:
  static std::string KeyOf(const FieldRecord& field) {
    return std::to_string(field.MapCode).append(FixedText(field.Label)).append(FixedText(field.Name));
  }

  void TakeOver(size_t old_index, size_t new_index) {
    old_to_new_[old_index] = static_cast<uint16_t>(new_index);
    taken_[new_index] = true;
  }

  FieldStatus Follow(size_t index, const FieldRecord& field, const FieldList& new_list, bool used) {
    const std::optional<size_t> successor =
        old_to_new_[index] != kUnmapped ? old_to_new_[index] : FindAlike(field, new_list, kSuccessor, taken_);
    if (!successor) return FieldStatus::kGone;
    if (!used) return field.Attribs & kFieldMustMap ? FieldStatus::kUnusedMustMap : FieldStatus::kKept;
    TakeOver(index, *successor);
    const FieldRecord& new_field = new_list.fields[*successor];
    if (new_field.MapCode != field.MapCode) return FieldStatus::kCodeChanged;
    return new_field.Type != field.Type ? FieldStatus::kTypeChanged : FieldStatus::kKept;
  }

  std::vector<uint16_t> old_to_new_;
  FieldFlags taken_;
  std::map<std::string, FieldStatus> statuses_;
};

// The partners that the default map gives the fields of the new list. Built at most once, and only when asked for.
class DefaultPartners {
 public:
  DefaultPartners(const FieldList& new_list, const FieldList& other) : new_list_(new_list), other_(other) {}

  uint16_t Of(size_t index) {
    if (!entries_) entries_ = Build(new_list_, other_);
    return (*entries_)[index];
  }

 private:
  static std::vector<uint16_t> Build(FieldList a, FieldList b) {
    ClearMapLinks(&a);
    ClearMapLinks(&b);
    FieldDefinitionSelection selection;
    static_cast<void>(BuildDefaultFieldMap(&selection, &a, &b));  // after a failure the links made so far still serve
    return MapEntriesFromLinks(a);
  }

  const FieldList& new_list_;
  const FieldList& other_;
  std::optional<std::vector<uint16_t>> entries_;
};

bool NeedsPartner(FieldStatus status) { return status == FieldStatus::kGone || status == FieldStatus::kUnusedMustMap; }

bool IsUniqueId(const FieldRecord& field) { return FixedText(field.Label) == kUniqueIdLabel; }

bool TypeStillSuits(const FieldRecord& field, const FieldList& other) {
  if (field.Type == kTextType) return true;
  const auto partner = FindAlike(field, other, kPartner);
  return partner && other.fields[*partner].Type == field.Type;
}

FieldFlags MappedSourceFields(const FieldMap& map) {
  FieldFlags mapped;
  for (const uint16_t entry : map.entries) mapped.push_back(entry != kUnmapped);
  return mapped;
}

FieldFlags MappedTargetFields(const FieldMap& map, const FieldList& target) {
  FieldFlags mapped(target.fields.size());
  for (const uint16_t entry : map.entries) {
    if (entry != kUnmapped) mapped[entry] = true;
  }
  return mapped;
}

}  // namespace

void RebuildTargetSide(const FieldList& source, const FieldList& old_target, const FieldList& new_target,
                       FieldMap* map) {
  const ListChange change(old_target, new_target, MappedTargetFields(*map, old_target));
  for (uint16_t& entry : map->entries) entry = change.NewIndexOf(entry);
  const FieldFlags busy_sources = MappedSourceFields(*map);

  DefaultPartners defaults(new_target, source);
  for (size_t index = 0; index < new_target.fields.size(); ++index) {
    const FieldRecord& field = new_target.fields[index];
    const auto target = static_cast<uint16_t>(index);
    const std::optional<FieldStatus> status = change.StatusOf(field);
    if (status == FieldStatus::kTypeChanged && !TypeStillSuits(field, source)) {
      std::ranges::replace(map->entries, target, kUnmapped);
    }
    if (!status || !NeedsPartner(*status) || (field.Attribs & kFieldNoAutoRemap)) continue;

    if (const auto partner = FindAlike(field, source, kPartner, busy_sources)) {
      if (!IsUniqueId(source.fields[*partner])) map->entries[*partner] = target;
    } else if (defaults.Of(index) != kUnmapped) {
      map->entries[defaults.Of(index)] = target;
    }
  }
}

void RebuildSourceSide(const FieldList& old_source, const FieldList& new_source, const FieldList& target,
                       FieldMap* map) {
  const ListChange change(old_source, new_source, MappedSourceFields(*map));
  std::vector<uint16_t> entries(new_source.fields.size(), kUnmapped);
  for (size_t index = 0; index < map->entries.size(); ++index) {
    if (change.NewIndexOf(index) != kUnmapped) entries[change.NewIndexOf(index)] = map->entries[index];
  }

  DefaultPartners defaults(new_source, target);
  for (size_t index = 0; index < entries.size(); ++index) {
    const FieldRecord& field = new_source.fields[index];
    const std::optional<FieldStatus> status = change.StatusOf(field);
    const bool code_changed = status == FieldStatus::kCodeChanged;
    if (code_changed || (status == FieldStatus::kTypeChanged && !TypeStillSuits(field, target))) {
      entries[index] = kUnmapped;
    }
    if (!status || !(code_changed || NeedsPartner(*status))) continue;
    if (entries[index] != kUnmapped && (field.Attribs & kFieldNoAutoRemap)) continue;

    const auto partner = FindAlike(field, target, kPartner);
    if (!partner) {
      entries[index] = defaults.Of(index);
    } else if (!IsUniqueId(target.fields[*partner])) {
      entries[index] = static_cast<uint16_t>(*partner);
    }
  }
  map->entries = std::move(entries);
}

}  // namespace zrbond
