/*
 * Works out what a run changes in the two stores, without writing to either. PlanPair first
 * matches the history's entries to records by identifier: a pair with both records is merged field
 * by field, and a pair with one record left becomes a deletion or a conflict. Records that no
 * entry claimed are then paired with one another when they are alike, and those still left are
 * copied across under new identifiers. Two vectors of paired flags carry the state from step to
 * step, so their order matters. Conflicts stay open in the plan until an Apply function or
 * KeepAsBefore settles them.
 */
#include "translator/pair_plan.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <string>

#include "runtime/dates/dates.h"

namespace zrbond::standin {
namespace {

// Appointments are limited to the range by this field.
constexpr int32_t kStartDateMapCode = 17020;

// A field with this bit tells apart records that have no common history.
constexpr uint32_t kKeyFieldAttrib = 0x40000;

using RecordsById = std::map<std::string, size_t, std::less<>>;

// Gives an empty text both when the section has no identifier field and when the values stop short
// of it.
std::string RawIdOf(const PairSide& side, const FieldValues& values) {
  const auto id = side.FindField(kRecordIdName);
  return id && *id < values.size() ? values[*id] : std::string();
}

// What tells a side's records apart: the identifier, within its folder where the section has folders.
std::string IdOf(const PairSide& side, const FieldValues& values) {
  const auto folder = side.FindField(kFolderIdName);
  const std::string id = RawIdOf(side, values);
  // Folder "3" and identifier "17" give "3/17", so equal identifiers in two folders stay apart in
  // the index.
  return folder && *folder < values.size() ? values[*folder] + '/' + id : id;
}

// Without an identifier field the index stays empty, so no history entry finds a record of this
// side and its records all count as new. When two records share an identifier, emplace keeps the
// first; the later one is not claimed through the history and is treated as new too.
RecordsById IndexById(const PairSide& side, const std::vector<FieldValues>& records) {
  RecordsById index;
  if (!side.FindField(kRecordIdName)) return index;
  for (size_t i = 0; i < records.size(); ++i) index.emplace(IdOf(side, records[i]), i);
  return index;
}

// Reads the bare identifier, without the folder, so that NextId counts across all folders of a
// side. The whole text must be a number that fits: "17" gives 17, while "17a", an empty text or an
// overflow gives 0, which cannot raise the maximum.
uint64_t NumberOf(const PairSide& side, const FieldValues& values) {
  const std::string id = RawIdOf(side, values);
  uint64_t number = 0;
  const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), number);
  return error == std::errc() && end == id.data() + id.size() ? number : 0;
}

// The number after the highest one that a store's records have, or that the history knows of for that side. A number
// of a deleted record is not given again: a history left from a run that was cut short after writing the stores
// would take the new record for the old one.
uint64_t NextId(const PairSide& side, const std::vector<FieldValues>& records, const std::vector<HistoryEntry>& history,
                bool is_main) {
  uint64_t highest = 0;
  for (const FieldValues& values : records) highest = std::max(highest, NumberOf(side, values));
  for (const HistoryEntry& entry : history)
    highest = std::max(highest, NumberOf(side, is_main ? entry.main : entry.partner));
  // With 4 and 9 in the store and 12 in the history this gives 13; with no numeric identifier at
  // all it gives 1.
  return highest + 1;
}

// Only the first field with the start date code decides, and both ends of the range count as
// inside. A record without such a field, or with a date that can't be read, is let through.
bool InRange(const PairSide& side, const FieldValues& values, std::optional<DayRange> range) {
  if (!range) return true;
  for (size_t i = 0; i < side.fields.fields.size(); ++i) {
    if (side.fields.fields[i].MapCode != kStartDateMapCode) continue;
    const std::string& text = values[i];
    CalendarDate date;
    int32_t day = 0;
    // The text is cut at fixed widths: "20240315" gives year 2024, month 3 and day 15, which then
    // become one day number to compare.
    if (text.size() != 8 || std::from_chars(text.data(), text.data() + 4, date.year).ec != std::errc() ||
        std::from_chars(text.data() + 4, text.data() + 6, date.month).ec != std::errc() ||
        std::from_chars(text.data() + 6, text.data() + 8, date.day).ec != std::errc() ||
        IsFailure(DateToDayNumber(date, &day))) {
      return true;
    }
    return day >= range->first && day <= range->last;
  }
  return true;
}

// The record that a new one of the other side becomes: its carried values and a new identifier.
FieldValues CarriedToPartner(const PairLayout& layout, const FieldValues& main, IFieldValueMatch* maps) {
  // Fields that aren't carried stay empty here. The caller puts in the identifier, since a new
  // record takes the next number and a restored one its old number.
  FieldValues partner(layout.partner.fields.fields.size());
  for (const CarriedField& field : layout.carried)
    partner[field.partner] = layout.ToPartner(field, main[field.main], maps);
  return partner;
}

FieldValues CarriedToMain(const PairLayout& layout, const FieldValues& partner, IFieldValueMatch* maps) {
  FieldValues main(layout.main.fields.fields.size());
  for (const CarriedField& field : layout.carried)
    main[field.main] = layout.ToMain(field, partner[field.partner], maps);
  return main;
}

// Looks at carried fields only, each against the main side's own earlier value. An edit to a field
// that the other side doesn't get therefore doesn't stand in the way of a deletion.
bool MainChanged(const PairLayout& layout, const FieldValues& now, const FieldValues& before) {
  return std::ranges::any_of(layout.carried, [&](const CarriedField& f) { return now[f.main] != before[f.main]; });
}

bool PartnerChanged(const PairLayout& layout, const FieldValues& now, const FieldValues& before) {
  return std::ranges::any_of(layout.carried,
                             [&](const CarriedField& f) { return now[f.partner] != before[f.partner]; });
}

// Compares the whole record with what was read from the store, not with the history. Only kNone is
// raised to kChanged, so a planned addition or deletion keeps its mark.
void MarkChanged(SideState& side, const FieldValues& before) {
  if (side.values && *side.values != before && side.change == Change::kNone) side.change = Change::kChanged;
}

// Both records exist: each field goes the way of the side that changed it.
void MergeFields(const PairLayout& layout, PlannedPair& pair, RunDirections directions, IFieldValueMatch* maps) {
  // Needs the history entry and both records, which PlanPair has checked. The references lead into
  // the pair, so the assignments below change the plan itself.
  const HistoryEntry& base = *pair.base;
  FieldValues& main = *pair.main.values;
  FieldValues& partner = *pair.partner.values;
  for (const CarriedField& field : layout.carried) {
    // Each side is compared with its own value in the history, so a fixed-list value that reads
    // differently on the two sides doesn't look like a change.
    const bool main_changed = main[field.main] != base.main[field.main];
    const bool partner_changed = partner[field.partner] != base.partner[field.partner];
    const std::string main_as_partner = layout.ToPartner(field, main[field.main], maps);
    // The same change made on both sides is no conflict. Different changes are one only in a
    // two-way run; in a one-way run the side that the run reads from wins below.
    if (main_changed && partner_changed && main_as_partner != partner[field.partner]) {
      if (directions.to_main && directions.to_partner) {
        pair.conflicting.push_back(field);
        // Both values stay as they are, so ApplyFieldChoices still has them to choose from. The
        // pair's other fields are merged all the same.
        continue;
      }
    }
    // Take plain text with "A" in the history for both sides. Main "B" and partner "A" make the
    // partner "B". If the partner has "C" instead, a run to the partner alone overwrites it with
    // "B", and a run to main alone makes main "C". A change on the receiving side of a one-way run
    // stays there when the other side didn't change.
    if (main_changed && directions.to_partner && (!partner_changed || !directions.to_main)) {
      partner[field.partner] = main_as_partner;
    } else if (partner_changed && directions.to_main) {
      main[field.main] = layout.ToMain(field, partner[field.partner], maps);
    }
  }
  if (!pair.conflicting.empty()) pair.conflict = kConflictBothChanged;
  MarkChanged(pair.main, pair.main_before);
  MarkChanged(pair.partner, pair.partner_before);
}

// One record is gone since the last run.
void PlanDeletion(const PairLayout& layout, PlannedPair& pair, RunDirections directions) {
  // Relies on PlanPair having dropped entries with both records gone: the survivor's values are
  // read without a check.
  const bool main_gone = !pair.main.values;
  SideState& survivor = main_gone ? pair.partner : pair.main;
  const bool survivor_changed = main_gone ? PartnerChanged(layout, *survivor.values, pair.base->partner)
                                          : MainChanged(layout, *survivor.values, pair.base->main);
  // A deletion travels from the side that lost the record, so a missing main record needs the
  // direction to the partner.
  const bool may_delete = main_gone ? directions.to_partner : directions.to_main;
  // An edited survivor is a conflict only in a two-way run. In a one-way run it is deleted despite
  // its edits if the deletion goes that way; otherwise the pair stays in the plan with no change
  // marked.
  if (survivor_changed && directions.to_main && directions.to_partner) {
    pair.conflict = kConflictChangedAndDeleted;
  } else if (may_delete) {
    survivor.values.reset();
    survivor.change = Change::kDeleted;
  }
}

// The folder of the other side that a new record goes to: none without folders, and nothing when its folder is not
// mapped.
std::optional<std::string> RouteFolder(const PairSide& from, const PairSide& to, const FieldValues& record,
                                       const FolderRouting* routing, bool from_main) {
  // An empty text means that there is no folder to set, while nothing means that the record must
  // be skipped. PlanPair depends on the difference.
  if (!routing) return std::string();
  const auto field = from.FindField(kFolderIdName);
  if (!field || !to.FindField(kFolderIdName)) return std::nullopt;
  const auto& routes = from_main ? routing->main_to_partner : routing->partner_to_main;
  const auto found = routes.find(record[*field]);
  return found == routes.end() ? std::nullopt : std::optional(found->second);
}

void SetFolder(const PairSide& side, const std::string& folder, FieldValues& record) {
  if (const auto field = side.FindField(kFolderIdName); field && !folder.empty()) record[*field] = folder;
}

// Whether a new main record and a new partner record stand for the same thing: their key fields are all alike.
bool AreAlike(const PairLayout& layout, const FieldValues& main, const FieldValues& partner, IFieldValueMatch* maps) {
  // Without this flag, a layout with no carried key field would make every new main record alike
  // to every new partner record.
  bool has_key = false;
  for (const CarriedField& field : layout.carried) {
    if (!(layout.main.fields.fields[field.main].Attribs & kKeyFieldAttrib)) continue;
    has_key = true;
    // Compared in the partner's form, so that a fixed-list value matches its mapped counterpart.
    if (layout.ToPartner(field, main[field.main], maps) != partner[field.partner]) return false;
  }
  return has_key;
}

bool SameFolder(const PairSide& main_side, const PairSide& partner_side, const FieldValues& main,
                const FieldValues& partner, const FolderRouting* routing) {
  if (!routing) return true;
  const auto main_folder = main_side.FindField(kFolderIdName);
  const auto partner_folder = partner_side.FindField(kFolderIdName);
  if (!main_folder || !partner_folder) return false;
  // Only the partner-to-main routes are asked, so a partner record in an unmapped folder finds no
  // match here.
  const auto found = routing->partner_to_main.find(partner[*partner_folder]);
  return found != routing->partner_to_main.end() && found->second == main[*main_folder];
}

// Records added on both sides since the last run that are alike become a pair: the same record, or a conflict of
// kConflictBothAdded when their other fields differ.
void PairNewRecords(const PairLayout& layout, const std::vector<FieldValues>& main_records,
                    const std::vector<FieldValues>& partner_records, RunDirections directions,
                    const FolderRouting* routing, IFieldValueMatch* maps, std::vector<bool>& main_paired,
                    std::vector<bool>& partner_paired, PairPlan& plan) {
  // Each main record takes the first free partner record that is alike, so two equal records on
  // each side give two pairs, not four. The date range doesn't limit this pairing, for it adds no
  // record to a store.
  for (size_t m = 0; m < main_records.size(); ++m) {
    if (main_paired[m]) continue;
    for (size_t p = 0; p < partner_records.size(); ++p) {
      if (partner_paired[p] || !AreAlike(layout, main_records[m], partner_records[p], maps) ||
          !SameFolder(layout.main, layout.partner, main_records[m], partner_records[p], routing)) {
        continue;
      }
      main_paired[m] = partner_paired[p] = true;
      PlannedPair pair;
      // The pair has no base. Both sides start as they were read, so MarkChanged below can tell
      // whether a one-way copy altered one of them.
      pair.main.values = pair.main_before = main_records[m];
      pair.partner.values = pair.partner_before = partner_records[p];
      pair.main_index = m;
      pair.partner_index = p;
      for (const CarriedField& field : layout.carried) {
        const std::string main_value = layout.ToPartner(field, main_records[m][field.main], maps);
        if (main_value == partner_records[p][field.partner]) continue;
        // There is no earlier value to show which side changed, so a two-way run leaves the field
        // for a decision.
        if (directions.to_main && directions.to_partner) {
          pair.conflicting.push_back(field);
        } else if (directions.to_partner) {
          (*pair.partner.values)[field.partner] = main_value;
        } else {
          (*pair.main.values)[field.main] = layout.ToMain(field, partner_records[p][field.partner], maps);
        }
      }
      if (!pair.conflicting.empty()) pair.conflict = kConflictBothAdded;
      MarkChanged(pair.main, pair.main_before);
      MarkChanged(pair.partner, pair.partner_before);
      plan.pairs.push_back(std::move(pair));
      break;
    }
  }
}

}  // namespace

// The result has one slot for each field of the layout, empty where the record has no value. The
// planning code indexes by field position and needs that length. Names that the layout doesn't
// know are ignored.
FieldValues ValuesOf(const PairSide& side, const StoreRecord& record) {
  FieldValues values(side.fields.fields.size());
  for (const auto& [name, value] : record) {
    if (const auto field = side.FindField(name)) values[*field] = value;
  }
  return values;
}

// Empty values are passed on as well, so the result names the fields in layout order without gaps.
StoreRecord RecordOf(const PairSide& side, const FieldValues& values) {
  StoreRecord record;
  for (size_t i = 0; i < values.size() && i < side.fields.fields.size(); ++i) {
    record.emplace_back(std::string(FixedText(side.fields.fields[i].Name)), values[i]);
  }
  return record;
}

PairPlan PlanPair(const PairLayout& layout, const std::vector<FieldValues>& main_records,
                  const std::vector<FieldValues>& partner_records, const std::vector<HistoryEntry>& history,
                  RunDirections directions, std::optional<DayRange> range, const FolderRouting* routing,
                  IFieldValueMatch* maps) {
  PairPlan plan;
  const RecordsById main_ids = IndexById(layout.main, main_records);
  const RecordsById partner_ids = IndexById(layout.partner, partner_records);
  std::vector<bool> main_paired(main_records.size());
  std::vector<bool> partner_paired(partner_records.size());

  for (const HistoryEntry& entry : history) {
    // Points into the caller's history, so that vector has to outlive the plan and must not be
    // resized while the plan is in use.
    PlannedPair pair{.base = &entry};
    // Where the section has folders the lookup includes the folder, so a record whose folder
    // differs from the one in the history isn't found.
    if (const auto found = main_ids.find(IdOf(layout.main, entry.main)); found != main_ids.end()) {
      // A record belongs to one pair at most: a later entry with the same identifier is passed
      // over.
      if (main_paired[found->second]) continue;
      main_paired[found->second] = true;
      pair.main.values = pair.main_before = main_records[found->second];
      pair.main_index = found->second;
    }
    if (const auto found = partner_ids.find(IdOf(layout.partner, entry.partner)); found != partner_ids.end()) {
      if (partner_paired[found->second]) continue;
      partner_paired[found->second] = true;
      pair.partner.values = pair.partner_before = partner_records[found->second];
      pair.partner_index = found->second;
    }
    if (!pair.main.values && !pair.partner.values) continue;  // gone from both
    if (pair.main.values && pair.partner.values) {
      MergeFields(layout, pair, directions, maps);
    } else {
      PlanDeletion(layout, pair, directions);
    }
    plan.pairs.push_back(std::move(pair));
  }

  // Has to come after the history, which claims the known records, and before the additions, which
  // would otherwise copy both halves of an alike pair across.
  PairNewRecords(layout, main_records, partner_records, directions, routing, maps, main_paired, partner_paired, plan);

  // Worked out once and counted up below, so that records added in the same run get different
  // numbers.
  uint64_t next_partner_id = NextId(layout.partner, partner_records, history, /*is_main=*/false);
  for (size_t i = 0; i < main_records.size(); ++i) {
    if (main_paired[i] || !directions.to_partner || !InRange(layout.main, main_records[i], range)) continue;
    const auto folder = RouteFolder(layout.main, layout.partner, main_records[i], routing, true);
    // A record skipped here doesn't enter the plan and uses up no number.
    if (!folder) continue;
    PlannedPair pair;
    pair.main.values = pair.main_before = main_records[i];
    pair.main_index = i;
    FieldValues added = CarriedToPartner(layout, main_records[i], maps);
    SetFolder(layout.partner, *folder, added);
    if (const auto id = layout.partner.FindField(kRecordIdName)) added[*id] = std::to_string(next_partner_id++);
    // partner_before stays empty, which is how KeepAsBefore knows that this record did not exist.
    pair.partner = {std::move(added), Change::kAdded};
    plan.pairs.push_back(std::move(pair));
  }
  uint64_t next_main_id = NextId(layout.main, main_records, history, /*is_main=*/true);
  // Goes over the records as they were read, so the additions planned above aren't copied back.
  for (size_t i = 0; i < partner_records.size(); ++i) {
    if (partner_paired[i] || !directions.to_main || !InRange(layout.partner, partner_records[i], range)) continue;
    const auto folder = RouteFolder(layout.partner, layout.main, partner_records[i], routing, false);
    if (!folder) continue;
    PlannedPair pair;
    pair.partner.values = pair.partner_before = partner_records[i];
    pair.partner_index = i;
    FieldValues added = CarriedToMain(layout, partner_records[i], maps);
    SetFolder(layout.main, *folder, added);
    if (const auto id = layout.main.FindField(kRecordIdName)) added[*id] = std::to_string(next_main_id++);
    pair.main = {std::move(added), Change::kAdded};
    plan.pairs.push_back(std::move(pair));
  }
  return plan;
}

// Empty earlier values mean that there was no record, so a planned addition goes away, while a
// planned deletion gets its values back. The conflict stays noted in the pair.
void KeepAsBefore(PlannedPair& pair) {
  pair.kept_as_before = true;
  pair.main = {pair.main_before.empty() ? std::nullopt : std::optional(pair.main_before), Change::kNone};
  pair.partner = {pair.partner_before.empty() ? std::nullopt : std::optional(pair.partner_before), Change::kNone};
}

// Choices go by position in `conflicting`: with two such fields and the single choice {true}, the
// first takes main's value and the second keeps its two different values. Both records must exist.
void ApplyFieldChoices(const PairLayout& layout, PlannedPair& pair, const std::vector<bool>& from_main,
                       IFieldValueMatch* maps) {
  for (size_t i = 0; i < pair.conflicting.size() && i < from_main.size(); ++i) {
    const CarriedField& field = pair.conflicting[i];
    FieldValues& main = *pair.main.values;
    FieldValues& partner = *pair.partner.values;
    if (from_main[i]) {
      partner[field.partner] = layout.ToPartner(field, main[field.main], maps);
    } else {
      main[field.main] = layout.ToMain(field, partner[field.partner], maps);
    }
  }
  // A side may count as changed only from here on, since MergeFields left the conflicting fields
  // alone.
  MarkChanged(pair.main, pair.main_before);
  MarkChanged(pair.partner, pair.partner_before);
}

void ApplyRecordChoice(const PairLayout& layout, PlannedPair& pair, bool keep_changed, IFieldValueMatch* maps) {
  const bool main_gone = !pair.main.values;
  SideState& survivor = main_gone ? pair.partner : pair.main;
  SideState& deleted = main_gone ? pair.main : pair.partner;
  if (!keep_changed) {
    // The other record is already gone, so this completes the deletion on both sides.
    survivor.values.reset();
    survivor.change = Change::kDeleted;
    return;
  }
  FieldValues restored =
      main_gone ? CarriedToMain(layout, *survivor.values, maps) : CarriedToPartner(layout, *survivor.values, maps);
  const PairSide& side = main_gone ? layout.main : layout.partner;
  const FieldValues& base_values = main_gone ? pair.base->main : pair.base->partner;
  // The restored record gets back its identifier from the history instead of a new number, so the
  // pair keeps its identity.
  if (const auto id = side.FindField(kRecordIdName)) restored[*id] = base_values[*id];
  // Marked kAdded although the pair is old, because that store no longer has the record.
  deleted = {std::move(restored), Change::kAdded};
}

}  // namespace zrbond::standin
