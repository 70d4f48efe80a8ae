// One field in which the two records of a stored conflict differed.
#pragma once

#include "runtime/memory/ref_counted.h"
#include "status_store/run_records.h"
#include "zrbond/sync_status.h"

namespace zrbond {

// Reference-counted; holds its own copy of the stored field.
class CConflictFieldImpl final : public IConflictField {
 public:
  explicit CConflictFieldImpl(const ConflictFieldRecord& record) : record_(record) {}

  [[nodiscard]] Result GetName(Char* buffer, int32_t* size) override;
  [[nodiscard]] Result GetDisplayName(Char* buffer, int32_t* size) override;
  [[nodiscard]] Result GetFirstValue(Char* buffer, int32_t* size) override;
  [[nodiscard]] Result GetSecondValue(Char* buffer, int32_t* size) override;
  void Release() override { references_.Release(this); }
  void Destroy() override { delete this; }
  uint32_t AddRef() override { return references_.Add(); }
  ~CConflictFieldImpl() = default;

 private:
  ConflictFieldRecord record_;
  RefCount references_;
};

}  // namespace zrbond
