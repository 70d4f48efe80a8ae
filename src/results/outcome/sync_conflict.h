// A conflict of a stored run, with the two records as the history and the conflict's values make them.
#pragma once

#include <cstdint>

#include "records/record.h"
#include "runtime/memory/ref_counted.h"
#include "status_store/run_records.h"
#include "zrbond/sync_status.h"

namespace zrbond {

// Reference-counted. It keeps its own copy of what was stored, so it may outlive the status that made it.
class CSyncConflictImpl final : public ISyncConflict {
 public:
  CSyncConflictImpl(const StoredConflict& conflict, const SystemsInfoRecord& systems, RefPtr<CRecordImpl> main_record,
                    RefPtr<CRecordImpl> other_record);

  [[nodiscard]] Result GetFirstCode(uint32_t* code) override;
  [[nodiscard]] Result GetSecondCode(uint32_t* code) override;
  [[nodiscard]] Result GetFieldCount(int32_t* count) override;
  [[nodiscard]] Result GetConflictField(int32_t index, IConflictField** field) override;
  void Release() override { references_.Release(this); }
  [[nodiscard]] Result GetRecord(const Guid* connector, IRecord** record) override;
  [[nodiscard]] Result GetFieldValue(const Guid* connector, const Char* name, IRecordField** field) override;
  void Destroy() override { delete this; }
  uint32_t AddRef() override { return references_.Add(); }
  ~CSyncConflictImpl() = default;

 private:
  RefCount references_;
  StoredConflict conflict_;
  SystemsInfoRecord systems_;
  RefPtr<CRecordImpl> main_record_;
  RefPtr<CRecordImpl> other_record_;
};

// Fills the two records of a conflict from its stored fields: the tags that "_Delta" gives, the recurrences, and the
// conflicting values, which it marks. A field that a record does not have is skipped.
[[nodiscard]] Result ApplyStoredConflict(const StoredConflict& conflict, CRecordImpl& main_record,
                                         CRecordImpl& other_record);

}  // namespace zrbond
