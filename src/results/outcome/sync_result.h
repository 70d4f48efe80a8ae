// One side of one section pair in one stored run, with its records read back from the run's history files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "peers/field_definition.h"
#include "records/record.h"
#include "records/record_list.h"
#include "results/attachments/summary_attachments_manager.h"
#include "results/history/history_file.h"
#include "results/outcome/results_engine.h"
#include "runtime/memory/ref_counted.h"
#include "status_store/run_records.h"
#include "valuemaps/fixed_list_values_manager.h"
#include "zrbond/sync_status.h"

namespace zrbond {

// The RecordTag that a record of each SyncRecordKind carries; kRecordTagNone for an unknown kind.
uint32_t MapListKind(int32_t kind);

// Reference-counted. It keeps its own copy of the side's lists and shares the section's conflicts, so it may outlive
// the status that made it.
class CSyncResultImpl final : public ISyncResult {
 public:
  // `history_path` is the run's history file; the one before it is read for deleted records and earlier versions.
  CSyncResultImpl(const SideOutcome& side, std::string history_path, bool is_main_side, int32_t run_index);

  [[nodiscard]] Result GetCount(int32_t kind, int32_t* count) override;
  void Release() override { references_.Release(this); }
  [[nodiscard]] Result GetRecordList(int32_t kind, IRecordList** records, IRecordList** earlier) override;
  void Destroy() override { delete this; }
  uint32_t AddRef() override { return references_.Add(); }
  ~CSyncResultImpl() = default;

  // Learns how the section's records look, and opens the attachment contents of this run and of the one before; the
  // failure of the first step, else the result of the last opening, is the result. From then on the result keeps the
  // status store open: a host releases its results before the next run.
  [[nodiscard]] Result Setup(ResultsEngine& engine, const SystemsInfoRecord& systems,
                             std::shared_ptr<const ConflictList> conflicts, int32_t section_index);

  // A new record with that record's values from the run's history file; it stays empty when the file does not hold it.
  [[nodiscard]] Result ReadConflictRecord(uint32_t record_id, RefPtr<CRecordImpl>* record);

  const std::vector<FieldDefinition>& definitions() const { return definitions_; }
  // The stored run that this result belongs to, kCurrentRun or an older one.
  int32_t run_index() const { return run_index_; }

 private:
  uint32_t ReadSide() const;
  [[nodiscard]] Result OpenAttachments(const SystemsInfoRecord& systems, const std::string& folder);
  [[nodiscard]] Result ReadRecord(CHistoryFile& reader, const std::string& path, uint32_t record_id,
                                  CRecordImpl& record);
  [[nodiscard]] Result ReadChangedRecord(uint32_t record_id, int32_t earlier_id, CRecordImpl& record,
                                         CRecordImpl& earlier);
  void ApplyConflicts(uint32_t record_id, CRecordImpl& earlier) const;

  RefCount references_;
  SideOutcome side_;
  std::shared_ptr<const ConflictList> conflicts_;
  // The conflicts by the record that they belong to, each record's in their stored order.
  std::vector<const StoredConflict*> conflicts_by_record_;
  bool is_main_side_;
  std::string current_path_;
  std::string earlier_path_;
  int32_t run_index_;
  std::vector<FieldDefinition> definitions_;
  uint32_t history_mode_ = kHistoryOfOtherSystem;
  std::unique_ptr<CFixedListValuesManager> value_maps_;
  // Shared with the transfer objects of the records' attachments fields, which may outlive this.
  std::shared_ptr<SyncSummaryAttachmentsManagerImpl> current_attachments_;
  std::shared_ptr<SyncSummaryAttachmentsManagerImpl> earlier_attachments_;
  CHistoryFile current_;
  CHistoryFile earlier_;
};

// Marks each field of `record` as changed or unchanged against the field of the same Label and item in `earlier`.
void BuildRecordFields(CRecordImpl& record, const CRecordImpl& earlier);

}  // namespace zrbond
