/*
 * Loads one stored run from the status store and answers questions about it by the session's
 * section index. LoadSyncRun comes first and fills runs_, which has one slot for each session
 * section. The operations on a section check their out-pointers, then call CheckSection, and only
 * then use run(), which dereferences the slot without a test. GetSyncResult builds a side's result
 * on first demand and keeps it in results_; GetConflict reads its two records through those same
 * results.
 */
#include "results/outcome/sync_status.h"

#include <algorithm>
#include <optional>

#include "platform/paths.h"
#include "platform/return_if.h"
#include "records/dates/date_time.h"
#include "results/outcome/sync_conflict.h"
#include "runtime/errors/guard.h"
#include "runtime/errors/result_translation.h"
#include "runtime/interface/text_out.h"
#include "runtime/interface/value_out.h"
#include "status_store/status_store.h"

namespace zrbond {

// If the session has the pairs (1,1), (2,1), (3,1) and the store holds (3,1) and (1,1), slots 2
// and 0 are filled and slot 1 stays null. A failure before the end leaves runs_ untouched.
Result CSyncStatusImpl::LoadSyncRun(const std::string& folder, int32_t section, int32_t subsection, int32_t run_index) {
  std::vector<StoredRun> loaded;
  const auto read = CSyncAttributesStorage(folder).Load(&loaded, run_index, section, subsection);
  if (read == kStatusFileMissing) return SE_E_NO_SYNC_STATUS;
  RETURN_IF_FAILED(ResultFromStatusError(read));
  folder_ = folder;
  int32_t count = 0;
  RETURN_IF_FAILED(engine_->GetSectionCount(&count));

  // A negative count must become 0 here, as the cast to size_t would turn it into a huge size.
  std::vector<std::shared_ptr<const StoredRun>> placed(static_cast<size_t>(std::max(count, 0)));
  // Asked of the session once, and only when some pair needs it.
  std::optional<std::map<std::pair<int32_t, int32_t>, int32_t>> indexes;
  bool has_any = false;
  for (StoredRun& stored : loaded) {
    if (!indexes) RETURN_IF_FAILED(SectionIndexes(count, &indexes.emplace()));
    const auto found = indexes->find({stored.systems.section, stored.systems.subsection});
    if (found == indexes->end()) continue;
    // The index is below `count`, because SectionIndexes numbers just that many sections, so it
    // fits `placed`. If the store gives the same pair twice, the later one replaces the earlier.
    placed[found->second] = std::make_shared<const StoredRun>(std::move(stored));
    has_any = true;
  }
  // Without any run, every operation answers that there is none.
  if (has_any) runs_ = std::move(placed);
  run_index_ = run_index;
  return kOk;
}

// This asks the session and not the loaded run, so it works before LoadSyncRun and also finds
// sections that have no run.
Result CSyncStatusImpl::FindSectionIndex(int32_t section, int32_t subsection, int32_t* index) const {
  int32_t count = 0;
  RETURN_IF_FAILED(engine_->GetSectionCount(&count));
  std::map<std::pair<int32_t, int32_t>, int32_t> indexes;
  RETURN_IF_FAILED(SectionIndexes(count, &indexes));
  const auto found = indexes.find({section, subsection});
  return found == indexes.end() ? SE_E_END_OF_LIST : ValueOut(found->second, index);
}

// The first of the sections with the same type and sub-type wins. A section whose ids cannot be read just now may be
// the one, and must not make its run look missing.
Result CSyncStatusImpl::SectionIndexes(int32_t count, std::map<std::pair<int32_t, int32_t>, int32_t>* indexes) const {
  for (int32_t candidate = 0; candidate < count; ++candidate) {
    int32_t id = 0;
    int32_t sub_id = 0;
    RETURN_IF_FAILED(engine_->GetSectionIds(candidate, &id, &sub_id));
    // emplace leaves an existing key alone: if sections 0 and 2 both have the ids (4, 1), the pair
    // stays mapped to 0.
    indexes->emplace(std::pair(id, sub_id), candidate);
  }
  return kOk;
}

Result CSyncStatusImpl::CheckSection(int32_t section) const {
  // This test goes first, so that with nothing loaded any index reports the missing status and not
  // a bad index.
  if (runs_.empty()) return SE_E_NO_SYNC_STATUS;
  if (!InRange(section, runs_)) return SE_E_INDEX_OUT_OF_RANGE;
  // The index is valid, but this section had no part in the loaded run.
  return runs_[section] ? kOk : SE_E_NO_SYNC_STATUS;
}

Result CSyncStatusImpl::GetSyncTime(int32_t section, IDateTime** time) {
  if (!time) return SE_E_NULL_POINTER;
  RETURN_IF_FAILED(CheckSection(section));
  return Guarded([&] {
    *time = new CDateTimeImpl(DateTimeFromSystemTime(run(section).outcome.time));
    return kOk;
  });
}

Result CSyncStatusImpl::GetSectionCount(int32_t* count) {
  if (!count) return SE_E_NULL_POINTER;
  if (runs_.empty()) return SE_E_NO_SYNC_STATUS;
  // Empty slots are not counted, so the count can be lower than the highest usable index: with
  // runs in slots 0 and 2 it is 2, and index 2 is valid.
  return ValueOut(std::ranges::count_if(runs_, [](const auto& stored) { return stored != nullptr; }), count);
}

Result CSyncStatusImpl::GetSectionIds(int32_t section, int32_t* id, int32_t* sub_id) {
  if (!id || !sub_id) return SE_E_NULL_POINTER;
  RETURN_IF_FAILED(CheckSection(section));
  *id = run(section).systems.section;
  *sub_id = run(section).systems.subsection;
  return kOk;
}

Result CSyncStatusImpl::GetMainSystemGuid(Guid* connector) {
  if (!connector) return SE_E_NULL_POINTER;
  // The first filled slot supplies the main system. With no runs loaded, the search ends at once
  // and reports the missing status.
  const auto first = std::ranges::find_if(runs_, [](const auto& stored) { return stored != nullptr; });
  if (first == runs_.end()) return SE_E_NO_SYNC_STATUS;
  *connector = (*first)->systems.MainGuid();
  return kOk;
}

Result CSyncStatusImpl::GetSystemName(int32_t section, Char* buffer, int32_t* size) {
  if (!buffer || !size) return SE_E_NULL_POINTER;
  RETURN_IF_FAILED(CheckSection(section));
  return CopyTextOut(FixedText(run(section).systems.system_name), buffer, NegativeAsNoRoom(size));
}

Result CSyncStatusImpl::GetSystemGuid(int32_t section, Guid* connector) {
  if (!connector) return SE_E_NULL_POINTER;
  RETURN_IF_FAILED(CheckSection(section));
  *connector = run(section).systems.OtherGuid();
  return kOk;
}

Result CSyncStatusImpl::GetSyncResult(int32_t section, ISyncResult** result, bool side) {
  if (!result) return SE_E_NULL_POINTER;
  RETURN_IF_FAILED(CheckSection(section));
  return Guarded([&] {
    const auto key = std::make_pair(section, side);
    // A repeated request gets the same object. The caller receives a reference of its own, while
    // the map keeps one for as long as this status lives.
    if (const auto cached = results_.find(key); cached != results_.end()) {
      *result = cached->second.NewReference();
      return kOk;
    }
    const std::shared_ptr<const StoredRun>& stored = runs_[section];
    const bool is_main = side == kMainSide;
    const SideOutcome& outcome = is_main ? stored->outcome.main : stored->outcome.other;
    auto made = MakeRef<CSyncResultImpl>(outcome, platform::JoinPath(folder_, stored->outcome.history_name), is_main,
                                         run_index_);
    // This pointer leads to the conflicts but shares ownership of the whole stored run. The list
    // is not copied, and it stays alive even if the result outlives this status.
    const std::shared_ptr<const ConflictList> conflicts(stored, &stored->outcome.conflicts);
    // A failed Setup returns before the result is stored in the map, so the next request builds it
    // afresh.
    RETURN_IF_FAILED(made->Setup(*engine_, stored->systems, conflicts, section));
    *result = made.NewReference();
    // The caller's reference has to be taken before this line, since the move empties `made`.
    results_.emplace(key, std::move(made));
    return kOk;
  });
}

Result CSyncStatusImpl::GetConflictCount(int32_t section, int32_t* count) {
  if (!count) return SE_E_NULL_POINTER;
  RETURN_IF_FAILED(CheckSection(section));
  return ValueOut(run(section).outcome.conflicts.size(), count);
}

Result CSyncStatusImpl::GetConflict(int32_t section, int32_t index, ISyncConflict** conflict) {
  if (!conflict) return SE_E_NULL_POINTER;
  RETURN_IF_FAILED(CheckSection(section));
  const StoredRun& stored = run(section);
  // The index is checked only after CheckSection, because `stored` refers to a filled slot.
  if (!InRange(index, stored.outcome.conflicts)) return SE_E_INDEX_OUT_OF_RANGE;
  return Guarded([&] {
    const StoredConflict& item = stored.outcome.conflicts[index];
    RefPtr<CRecordImpl> records[2];
    // Both sides read the same record number. The main side's record goes to place 0 and the other
    // side's to place 1, the order in which the calls below expect them.
    for (const bool side : {kMainSide, kOtherSide}) {
      ISyncResult* raw = nullptr;
      RETURN_IF_FAILED(GetSyncResult(section, &raw, side));
      // Adopt takes over the reference that GetSyncResult handed out, so it is given back at the
      // end of each pass. The cast holds because GetSyncResult hands out only CSyncResultImpl
      // objects.
      const auto result = RefPtr<CSyncResultImpl>::Adopt(static_cast<CSyncResultImpl*>(raw));
      RETURN_IF_FAILED(result->ReadConflictRecord(item.record_id, &records[side == kOtherSide]));
    }
    // This needs both records and must run before they are moved into the conflict object.
    RETURN_IF_FAILED(ApplyStoredConflict(item, *records[0], *records[1]));
    *conflict = new CSyncConflictImpl(item, stored.systems, std::move(records[0]), std::move(records[1]));
    return kOk;
  });
}

}  // namespace zrbond
