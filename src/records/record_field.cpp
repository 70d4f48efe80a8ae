#include "records/record_field.h"

#include <algorithm>
#include <memory>

#include "connectors/fields/field_definitions.h"
#include "records/history_transfer.h"
#include "runtime/errors/guard.h"
#include "runtime/interface/text_out.h"
#include "runtime/interface/value_out.h"

namespace zrbond {

CRecordFieldImpl::CRecordFieldImpl(const LegacyFieldDefinition& definition)
    : CRecordFieldImpl(std::make_shared<const FieldDescription>(ToFieldDefinition(definition))) {}

CRecordFieldImpl::~CRecordFieldImpl() { ReleaseTransfer(); }

Result CRecordFieldImpl::GetText(Char* buffer, int32_t* size) {
  if (!size || *size < 0) return SE_E_NULL_POINTER;
  if (!text_) return SE_E_CODE_15341;
  return CopyTextOut(*text_, buffer, size);
}

Result CRecordFieldImpl::SetText(const Char* text) {
  if (!text) return SE_E_NULL_POINTER;
  return Guarded([&] { return StoreText(text); });
}

Result CRecordFieldImpl::StoreText(std::u16string text) {
  if (locked_) return SE_E_FIELD_READ_ONLY;
  text_ = std::move(text);
  ++text_version_;
  return kOk;
}

Result CRecordFieldImpl::ReplaceTextEnd(size_t kept, std::u16string_view tail) {
  if (locked_) return SE_E_FIELD_READ_ONLY;
  text_->reserve(kept + tail.size());  // the one step that can fail, before anything changes
  text_->resize(kept);
  text_->append(tail);
  ++text_version_;
  return kOk;
}

Result CRecordFieldImpl::GetState(uint32_t* state) { return ValueOut(state_, state); }

Result CRecordFieldImpl::SetState(uint32_t state) {
  state_ = state;
  return kOk;
}

Result CRecordFieldImpl::SetBinary(const void* bytes, uint32_t size) {
  if (!bytes && size > 0) return SE_E_NULL_POINTER;
  return Guarded([&] {
    const auto* first = static_cast<const uint8_t*>(bytes);
    StoreBinary(Bytes(first, first + size));
    return kOk;
  });
}

Result CRecordFieldImpl::GetBinary(void* buffer, int32_t* size) {
  if (!size) return SE_E_NULL_POINTER;
  const ByteSpan bytes = binary();
  const bool fits = std::cmp_greater_equal(*size, bytes.size());
  if (fits && !buffer && !bytes.empty()) return SE_E_NULL_POINTER;
  *size = static_cast<int32_t>(bytes.size());
  if (!fits) return SE_E_BUFFER_TOO_SMALL;
  std::copy(bytes.begin(), bytes.end(), static_cast<uint8_t*>(buffer));
  return kOk;
}

Result CRecordFieldImpl::SetAttachmentRef(void* transfer, uint32_t kind) {
  ReleaseTransfer();
  transfer_ = transfer;
  transfer_kind_ = kind;
  return kOk;
}

Result CRecordFieldImpl::GetAttachmentRef(void** transfer, uint32_t* kind) {
  RETURN_IF_FAILED(ValueOut(transfer_, transfer));
  if (kind) *kind = transfer_kind_;
  return kOk;
}

void CRecordFieldImpl::ReleaseTransfer() {
  if (transfer_ && transfer_kind_ != kConnectorTransfer) static_cast<IHistoryTransfer*>(transfer_)->Release();
}

Result CRecordFieldImpl::SetTextKind(uint32_t kind) {
  text_kind_ = kind;
  return kOk;
}

Result CRecordFieldImpl::GetTextKind(uint32_t* kind) { return ValueOut(text_kind_, kind); }

}  // namespace zrbond
