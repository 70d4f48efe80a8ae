/*
 * Reads back the records of one side of a stored run. The stored lists say which record numbers
 * belong to each kind, and the values come from two history files: the run's own, and the backup
 * name derived from it for the run before. Setup has to come first, since it supplies the field
 * definitions, the layout mode that decides which side of a file is read, the conflicts and the
 * value maps. GetRecordList then walks a list through ReadRecord; a changed record also gets its
 * earlier version, which is read or rebuilt from conflicts and then compared field by field.
 */
#include "results/outcome/sync_result.h"

#include <algorithm>
#include <functional>
#include <tuple>
#include <utility>

#include "platform/paths.h"
#include "platform/return_if.h"
#include "platform/text.h"
#include "runtime/errors/guard.h"
#include "runtime/interface/value_out.h"
#include "runtime/log/logging.h"
#include "status_store/history_names.h"

namespace zrbond {
namespace {

constexpr int32_t kListTraceLevel = 100;

// Results cut record numbers to 16 bits, as the history files hold no more.
constexpr uint32_t kRecordIdMask = 0xFFFF;

struct KindEntry {
  int32_t kind;
  uint32_t tag;
  std::vector<uint32_t> OutcomeRecordLists::* list;
};
// One row ties a kind to its tag and its list. Rows are found by their kind, so their order
// carries no meaning.
constexpr KindEntry kKinds[] = {
    {kSyncRecordsAdded, kRecordTagAdded, &OutcomeRecordLists::added},
    {kSyncRecordsDeleted, kRecordTagDeleted, &OutcomeRecordLists::deleted},
    {kSyncRecordsChanged, kRecordTagChanged, &OutcomeRecordLists::changed},
    {kSyncRecordsOther, kRecordTagNone, &OutcomeRecordLists::other},
};

const KindEntry* FindKind(int32_t kind) {
  for (const KindEntry& entry : kKinds) {
    if (entry.kind == kind) return &entry;
  }
  return nullptr;
}

// A record that the file does not hold stays empty; so does a record whose file is not there any more.
bool IsMissingRecord(Result result) { return result == SE_E_NOT_FOUND; }

}  // namespace

// kSyncRecordsOther carries kRecordTagNone too, so the answer alone does not tell that kind from
// an unknown one.
uint32_t MapListKind(int32_t kind) {
  const KindEntry* entry = FindKind(kind);
  return entry ? entry->tag : kRecordTagNone;
}

// The backup name is made from current_path_, as history_path has been moved from by then. This
// relies on current_path_ being declared before earlier_path_ in the class.
CSyncResultImpl::CSyncResultImpl(const SideOutcome& side, std::string history_path, bool is_main_side,
                                 int32_t run_index)
    : side_(side),
      is_main_side_(is_main_side),
      current_path_(std::move(history_path)),
      earlier_path_(MakeBackupName(current_path_)),
      run_index_(run_index) {}

Result CSyncResultImpl::GetCount(int32_t kind, int32_t* count) {
  if (!count) return SE_E_NULL_POINTER;
  // This kind is answered from the stored counter, not from the length of its list.
  if (kind == kSyncRecordsOther) return ValueOut(side_.counts.other, count);
  const KindEntry* entry = FindKind(kind);
  // An unknown kind succeeds and leaves the count as the caller set it.
  return entry ? ValueOut((side_.records.*entry->list).size(), count) : kOk;
}

Result CSyncResultImpl::Setup(ResultsEngine& engine, const SystemsInfoRecord& systems,
                              std::shared_ptr<const ConflictList> conflicts, int32_t section_index) {
  conflicts_ = std::move(conflicts);
  conflicts_by_record_.clear();
  if (conflicts_) {
    // These pointers lead into the list that conflicts_ holds, so they are valid only while
    // conflicts_ keeps that list. Stored conflicts for records 7, 3, 7 end up as 3, first 7,
    // second 7.
    for (const StoredConflict& conflict : *conflicts_) conflicts_by_record_.push_back(&conflict);
    // They lie in one list, so that their addresses keep the stored order.
    std::ranges::sort(conflicts_by_record_, [](const StoredConflict* a, const StoredConflict* b) {
      return a->record_id != b->record_id ? a->record_id < b->record_id : a < b;
    });
  }
  history_mode_ = systems.history_mode;

  // The first is this side's system, the second the one whose layout the history file has. The pairs of the first
  // mode are as its writers expect them.
  const bool main_layout = history_mode_ == kHistoryOfMainSystem;
  const Guid main = systems.MainGuid();
  const Guid other = systems.OtherGuid();
  // With the main layout, the main side pairs the other system with the main one, and the other
  // side pairs the main system with itself. In the other mode, the main side pairs main with
  // other, and the other side pairs the other system with itself.
  const Guid& system = main_layout ? (is_main_side_ ? other : main) : (is_main_side_ ? main : other);
  const Guid& layout_system = main_layout ? main : other;

  uint16_t layout_number = kNoSystemNumber;
  RETURN_IF_FAILED(engine.BuildFieldDefinitions(system, layout_system, systems.section, systems.subsection,
                                                &definitions_, &layout_number));

  const std::string status_folder = platform::FolderOf(current_path_);
  // Without a folder in the path, Setup succeeds here, and the readers get neither value maps nor
  // attachments.
  if (status_folder.empty()) return kOk;
  std::string folder = status_folder;
  // A value map file beside the history files takes precedence over the one in the profile folder.
  if (!platform::PathExists(folder + kValuesMapFileName)) folder = engine.ProfileFolder();
  value_maps_ = std::make_unique<CFixedListValuesManager>(static_cast<uint32_t>(section_index), layout_number, folder);
  // The readers get a plain pointer while value_maps_ stays the owner. It is declared before both
  // readers, so it is destroyed after them.
  current_.SetValueMapManager(value_maps_.get());
  earlier_.SetValueMapManager(value_maps_.get());
  return OpenAttachments(systems, status_folder);
}

// The status store lies beside the history files.
Result CSyncResultImpl::OpenAttachments(const SystemsInfoRecord& systems, const std::string& folder) {
  constexpr uint32_t kNoLimit = 0;
  constexpr uint32_t kReadOnly = 0;
  const std::u16string wide_folder = platform::Utf8ToUtf16(folder);
  Result last = kOk;
  // The run before has the next higher index: run -1 is paired with run 0. A failed opening leaves
  // that reader without attachments, and the loop still goes on to the other.
  for (auto [manager, reader, run] : {std::tuple(&current_attachments_, &current_, run_index_),
                                      std::tuple(&earlier_attachments_, &earlier_, run_index_ + 1)}) {
    *manager = std::make_shared<SyncSummaryAttachmentsManagerImpl>();
    last = (*manager)->Open(kNoLimit, systems.section, systems.subsection, wide_folder.c_str(), kReadOnly, run);
    if (Succeeded(last)) reader->SetAttachmentsManager(*manager);
  }
  return last;
}

// The side of the history records that this result reads, by how the file is laid out.
uint32_t CSyncResultImpl::ReadSide() const {
  // The two modes mirror each other: the side that reads kHistoryLayoutSide in one reads
  // kHistoryPartnerSide in the other.
  if (history_mode_ == kHistoryOfMainSystem) return is_main_side_ ? kHistoryLayoutSide : kHistoryPartnerSide;
  return is_main_side_ ? kHistoryPartnerSide : kHistoryLayoutSide;
}

Result CSyncResultImpl::ReadRecord(CHistoryFile& reader, const std::string& path, uint32_t record_id,
                                   CRecordImpl& record) {
  RETURN_IF_FAILED(reader.Open(path));
  // The cut makes record number 70000 read entry 4464 (70000 - 65536).
  return reader.ReadRecord(static_cast<int32_t>(record_id & kRecordIdMask), record, ReadSide());
}

Result CSyncResultImpl::ReadConflictRecord(uint32_t record_id, RefPtr<CRecordImpl>* record) {
  return Guarded([&] {
    auto read = MakeRef<CRecordImpl>();
    // The fields are added before the read, so a record that is not found still comes back with
    // its full set of fields.
    RETURN_IF_FAILED(read->AddFields(definitions_.data(), static_cast<int32_t>(definitions_.size())));
    const Result result = ReadRecord(current_, current_path_, record_id, *read);
    if (Failed(result) && !IsMissingRecord(result) && result != SE_E_END_OF_LIST) return result;
    *record = std::move(read);
    return kOk;
  });
}

Result CSyncResultImpl::GetRecordList(int32_t kind, IRecordList** records, IRecordList** earlier) {
  if (!records) return SE_E_NULL_POINTER;
  // Cleared up front, so that the other kinds and every later failure leave no earlier list
  // behind.
  if (earlier) *earlier = nullptr;
  return Guarded([&] {
    const KindEntry* entry = FindKind(kind);
    if (!entry) return SE_E_INDEX_OUT_OF_RANGE;
    const bool is_changed = kind == kSyncRecordsChanged;
    // Both lists stay owned here until the loop is through, so an early return frees them and
    // `records` is not written.
    auto list = std::make_unique<CRecordListImpl>(definitions_);
    auto earlier_list = std::make_unique<CRecordListImpl>(definitions_);

    const std::vector<uint32_t>& ids = side_.records.*entry->list;
    for (size_t position = 0; position < ids.size(); ++position) {
      // The record is appended before it is read. One that is missing thus keeps its place, and
      // list positions match those in ids.
      CRecordImpl& record = list->AppendRecord(list->layout());
      ZRUTLogPrintf(kListTraceLevel, "New record added to list - %d", static_cast<int>(position));
      RETURN_IF_FAILED(record.SetTag(entry->tag));

      Result result;
      if (is_changed) {
        // Missing entries of the list beside it count as no earlier version.
        const std::vector<int32_t>& from = side_.records.changed_from;
        // With ids {5, 9} and changed_from {3}, record 5 is compared with earlier record 3, while
        // record 9 gets 0 and is rebuilt from conflicts.
        const int32_t earlier_id = position < from.size() ? from[position] : 0;
        // One earlier record is appended for each changed one, so the same position in both lists
        // means the same record.
        result = ReadChangedRecord(ids[position], earlier_id, record, earlier_list->AppendRecord(list->layout()));
      } else if (kind == kSyncRecordsDeleted) {
        // A deleted record is looked up in the file of the run before.
        result = ReadRecord(earlier_, earlier_path_, ids[position], record);
      } else {
        result = ReadRecord(current_, current_path_, ids[position], record);
      }
      if (Failed(result) && !IsMissingRecord(result)) return result;
    }

    *records = list.release();
    if (is_changed && earlier) *earlier = earlier_list.release();
    return kOk;
  });
}

Result CSyncResultImpl::ReadChangedRecord(uint32_t record_id, int32_t earlier_id, CRecordImpl& record,
                                          CRecordImpl& earlier) {
  RETURN_IF_FAILED(ReadRecord(current_, current_path_, record_id, record));
  if (earlier_id < 1) {
    // The earlier file does not hold it: the run kept its earlier values among its conflicts.
    RETURN_IF_FAILED(ReadRecord(current_, current_path_, record_id, earlier));
    // The copy starts with the current values, and the conflicts then put back the fields they
    // know about. Other fields therefore compare as unchanged.
    ApplyConflicts(record_id, earlier);
  } else {
    const Result result = ReadRecord(earlier_, earlier_path_, static_cast<uint32_t>(earlier_id), earlier);
    if (Failed(result) && !IsMissingRecord(result)) return result;
  }
  // The comparison has to wait until `earlier` has its final values, as it sets the field states
  // once.
  BuildRecordFields(record, earlier);
  return kOk;
}

void CSyncResultImpl::ApplyConflicts(uint32_t record_id, CRecordImpl& earlier) const {
  const uint32_t wanted_side = is_main_side_ ? kConflictSideMain : kConflictSideOther;
  // The binary search depends on Setup having sorted the pointers by record number. Without
  // conflicts the range is empty and the record stays as it is.
  const auto same_record = std::ranges::equal_range(conflicts_by_record_, record_id, std::less{},
                                                    [](const StoredConflict* conflict) { return conflict->record_id; });
  for (const StoredConflict* conflict : same_record) {
    for (const ConflictFieldRecord& field : conflict->fields) {
      // Only fields noted for this result's side count, and of those only the ones whose two
      // values differ.
      if (FixedText(field.first_value) == FixedText(field.second_value) || field.side != wanted_side) continue;
      const auto name = is_main_side_ ? FixedText(field.first_name) : FixedText(field.second_name);
      const auto value = is_main_side_ ? FixedText(field.first_value) : FixedText(field.second_value);
      if (CRecordFieldImpl* target = earlier.FieldByName(FieldKey(name))) {
        // The conflicts come in stored order, so if two of them name the same field, the later
        // value stays.
        IgnoreFailure(target->StoreText(std::u16string(value)), "a locked field shows the value it has");
      }
    }
  }
}

void BuildRecordFields(CRecordImpl& record, const CRecordImpl& earlier) {
  for (const auto& field : record.fields()) {
    const CRecordFieldImpl* before = earlier.FieldByLabel(field->description().label_key(), field->GetItemNo());
    // A field without a counterpart in the earlier record counts as changed.
    const bool is_same = before && field->FieldValuesMatch(*before);
    IgnoreFailure(field->SetState(is_same ? kFieldStateUnchanged : kFieldStateChanged), "a field takes any state");
  }
}

}  // namespace zrbond
