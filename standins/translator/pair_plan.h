// What one run does to a section pair: for each pair of records, the values that each store ends up with and what
// the run did to it. Made by PlanPair, settled by the host's answers, then applied.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "connector_host/store_request.h"
#include "translator/pair_layout.h"
#include "translator/run_history.h"
#include "zrbond/conflict_resolution.h"

namespace zrbond::standin {

enum class Change { kNone, kAdded, kChanged, kDeleted };

struct RunDirections {
  bool to_main = true;
  bool to_partner = true;
};

// The first day and the last of the records that a run adds to the other side; appointments only.
struct DayRange {
  int32_t first;
  int32_t last;
};

// The records of one side of a pair of records: absent, or its values.
struct SideState {
  std::optional<FieldValues> values;
  Change change = Change::kNone;
};

struct PlannedPair {
  const HistoryEntry* base = nullptr;  // the pair as the last run left it; null for a new record
  SideState main;
  SideState partner;
  FieldValues main_before;  // empty when the record did not exist
  FieldValues partner_before;
  std::optional<size_t> main_index;  // of the record among those that were read
  std::optional<size_t> partner_index;

  std::optional<ConflictKind> conflict;
  std::vector<CarriedField> conflicting;  // of kConflictBothChanged
  ConflictResolution resolution = kResolutionIgnore;
  bool kept_as_before = false;  // unresolved or refused: stores and history stay as the last run left them
};

// For sections of folders: which folder of the other side a new record goes to, by the folder map. A record whose
// folder is not mapped is not carried over.
struct FolderRouting {
  std::map<std::string, std::string, std::less<>> main_to_partner;
  std::map<std::string, std::string, std::less<>> partner_to_main;
};

// Each record of a section of folders has its folder's key here; it is not carried over.
inline constexpr char kFolderIdName[] = "_FolderID";

struct PairPlan {
  std::vector<PlannedPair> pairs;
};

// Compares each store with the history and with the other store.
PairPlan PlanPair(const PairLayout& layout, const std::vector<FieldValues>& main_records,
                  const std::vector<FieldValues>& partner_records, const std::vector<HistoryEntry>& history,
                  RunDirections directions, std::optional<DayRange> range, const FolderRouting* routing,
                  IFieldValueMatch* maps);

// Leaves a pair as the last run left it.
void KeepAsBefore(PlannedPair& pair);

// For a decided conflict of kConflictBothChanged: each conflicting field takes the value of the side that `from_main`
// says, and both sides get it.
void ApplyFieldChoices(const PairLayout& layout, PlannedPair& pair, const std::vector<bool>& from_main,
                       IFieldValueMatch* maps);

// For a decided conflict of kConflictChangedAndDeleted: the changed record is restored on the other side, or deleted.
void ApplyRecordChoice(const PairLayout& layout, PlannedPair& pair, bool keep_changed, IFieldValueMatch* maps);

// The positions of the fields in a store's records.
FieldValues ValuesOf(const PairSide& side, const StoreRecord& record);
StoreRecord RecordOf(const PairSide& side, const FieldValues& values);

}  // namespace zrbond::standin
