#include "records/attachments/attachments.h"

#include <memory>

#include "platform/text.h"
#include "records/attachments/attachment_data.h"
#include "records/attachments/attachment_list_text.h"
#include "records/view_items.h"
#include "runtime/errors/guard.h"
#include "runtime/interface/value_out.h"

namespace zrbond {

CAttachmentsImpl::CAttachmentsImpl(CRecordFieldImpl& field) : field_(RefPtr<CRecordFieldImpl>::Share(&field)) {
  if (!field.text()) return;
  const auto text = std::make_shared<const std::u16string>(*field.text());
  AttachmentListText list;
  if (!list.has_encoder() || Failed(list.Parse(platform::Utf16ToUtf8(*text)))) return;
  for (uint32_t i = 0, count = list.item_count(); i < count; ++i) {
    if (CVqAttachmentInfo* item = list.item(i)) attachments_.push_back(MakeRef<CAttachmentImpl>(*item, text));
  }
}

Result CAttachmentsImpl::GetCount(uint32_t* count) {
  if (!count) return SE_E_NULL_POINTER;
  if (attachments_.empty()) return SE_E_OBJECT_CREATE_FAILED;
  return ValueOut(attachments_.size(), count);
}

Result CAttachmentsImpl::AddNew(int32_t* index, IAttachment** attachment) {
  return NewItemOut(attachments_, index, attachment);
}

Result CAttachmentsImpl::GetItem(int32_t index, IAttachment** attachment) {
  if (!attachment) return SE_E_NULL_POINTER;
  if (attachments_.empty()) return SE_E_OBJECT_CREATE_FAILED;
  return ItemOut(attachments_, index, attachment);
}

Result CAttachmentsImpl::GetAttachmentData(IAttachmentData** data) {
  if (!data) return SE_E_NULL_POINTER;
  void* transfer = nullptr;
  uint32_t kind = kConnectorTransfer;
  if (Failed(field_->GetAttachmentRef(&transfer, &kind)) || !transfer) return SE_E_CODE_15395;
  return Guarded([&] { return ValueOut(new CAttachmentDataImplEx(transfer, kind), data); });
}

}  // namespace zrbond
