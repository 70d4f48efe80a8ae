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

  [[nodiscard]] Result GetFieldCount(int32_t* count) override { return CRecordImpl::GetFieldCount(count); }
  [[nodiscard]] Result GetField(int32_t index, IRecordField** field) override {
    return CRecordImpl::GetField(index, field);
  }
  [[nodiscard]] Result GetTag(uint32_t* tag) override { return CRecordImpl::GetTag(tag); }
  [[nodiscard]] Result SetTag(uint32_t tag) override { return CRecordImpl::SetTag(tag); }
  [[nodiscard]] Result GetUniqueID(char* buffer, int32_t* length) override {
    return CRecordImpl::GetUniqueID(buffer, length);
  }
  [[nodiscard]] Result GetRecordID(char* buffer, int32_t* length) override {
    return CRecordImpl::GetRecordID(buffer, length);
  }
  [[nodiscard]] Result GetFolderID(char* buffer, int32_t* length) override {
    return CRecordImpl::GetFolderID(buffer, length);
  }
  [[nodiscard]] Result SetUniqueID(const char* bytes, int32_t length) override {
    return CRecordImpl::SetUniqueID(bytes, length);
  }
  [[nodiscard]] Result SetRecordID(const char* bytes, int32_t length) override {
    return CRecordImpl::SetRecordID(bytes, length);
  }
  [[nodiscard]] Result SetFolderID(const char* bytes, int32_t length) override {
    return CRecordImpl::SetFolderID(bytes, length);
  }
  void Release() override { CRecordImpl::Release(); }

  [[nodiscard]] Result GetConfirmation(uint32_t* confirmation) override {
    return ValueOut(confirmation_, confirmation);
  }
  [[nodiscard]] Result SetConfirmation(uint32_t confirmation) override {
    confirmation_ = confirmation;
    return kOk;
  }

 private:
  uint32_t confirmation_ = kConfirmationAccepted;
};

}  // namespace zrbond
