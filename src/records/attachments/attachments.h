#pragma once

#include <cstdint>
#include <vector>

#include "records/attachments/attachment.h"
#include "records/record_field.h"
#include "runtime/ref_counted.h"
#include "zrbond/attachments.h"

namespace zrbond {

// The attachments that a field's text describes when the view is made; none when the attachment library is missing or
// rejects the text. Reference-counted.
class CAttachmentsImpl final : public IAttachments {
 public:
  explicit CAttachmentsImpl(CRecordFieldImpl& field);

  Result GetCount(uint32_t* count) override;
  Result AddNew(int32_t* index, IAttachment** attachment) override;
  Result GetItem(int32_t index, IAttachment** attachment) override;
  void Release() override { references_.Release(this); }
  Result GetAttachmentData(IAttachmentData** data) override;
  virtual uint32_t AddRef() { return references_.Add(); }
  virtual ~CAttachmentsImpl() = default;

 private:
  RefCount references_;
  RefPtr<CRecordFieldImpl> field_;
  std::vector<RefPtr<CAttachmentImpl>> attachments_;
};

}  // namespace zrbond
