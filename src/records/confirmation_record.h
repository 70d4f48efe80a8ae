// A record that the host confirms or rejects before it is written.
#pragma once

#include <cstdint>

#include "records/record.h"
#include "runtime/interface/value_out.h"
#include "zrbond/confirmation.h"

namespace zrbond {

// A record with the host's answer to it. Both of its bases begin with the operations of IRecordBase, and the record
// part serves both.
class CConfirmationRecordImpl final : public IConfirmationRecord, public CRecordImpl {
 public:
  using CRecordImpl::CRecordImpl;

  Result GetFieldCount(int32_t* count) override { return CRecordImpl::GetFieldCount(count); }
  Result GetField(int32_t index, IRecordField** field) override { return CRecordImpl::GetField(index, field); }
  Result GetTag(uint32_t* tag) override { return CRecordImpl::GetTag(tag); }
  Result SetTag(uint32_t tag) override { return CRecordImpl::SetTag(tag); }
  Result GetUniqueID(char* buffer, int32_t* length) override { return CRecordImpl::GetUniqueID(buffer, length); }
  Result GetRecordID(char* buffer, int32_t* length) override { return CRecordImpl::GetRecordID(buffer, length); }
  Result GetFolderID(char* buffer, int32_t* length) override { return CRecordImpl::GetFolderID(buffer, length); }
  Result SetUniqueID(const char* bytes, int32_t length) override { return CRecordImpl::SetUniqueID(bytes, length); }
  Result SetRecordID(const char* bytes, int32_t length) override { return CRecordImpl::SetRecordID(bytes, length); }
  Result SetFolderID(const char* bytes, int32_t length) override { return CRecordImpl::SetFolderID(bytes, length); }
  void Release() override { CRecordImpl::Release(); }

  Result GetConfirmation(uint32_t* confirmation) override { return ValueOut(confirmation_, confirmation); }
  Result SetConfirmation(uint32_t confirmation) override {
    confirmation_ = confirmation;
    return kOk;
  }

 private:
  uint32_t confirmation_ = kConfirmationAccepted;
};

}  // namespace zrbond
