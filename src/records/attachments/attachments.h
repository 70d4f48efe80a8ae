// The view of a field as the list of attachments that its text describes.
#pragma once

#include <cstdint>
#include <vector>

#include "records/attachments/attachment.h"
#include "records/record_field.h"
#include "runtime/memory/ref_counted.h"
#include "zrbond/attachments.h"

namespace zrbond {

// The attachments that a field's text describes when the view is made; none when the attachment library is missing or
// rejects the text. Reference-counted.
class CAttachmentsImpl final : public IAttachments {
 public:
  explicit CAttachmentsImpl(CRecordFieldImpl& field);

  [[nodiscard]] Result GetCount(uint32_t* count) override;
  [[nodiscard]] Result AddNew(int32_t* index, IAttachment** attachment) override;
  [[nodiscard]] Result GetItem(int32_t index, IAttachment** attachment) override;
  void Release() override { references_.Release(this); }
  [[nodiscard]] Result GetAttachmentData(IAttachmentData** data) override;
  uint32_t AddRef() override { return references_.Add(); }
  // The deleting destructor's numbered slot, for a module that deletes the object by number.
  virtual void Destroy() { delete this; }
  virtual ~CAttachmentsImpl() = default;

 private:
  RefCount references_;
  RefPtr<CRecordFieldImpl> field_;
  std::vector<RefPtr<CAttachmentImpl>> attachments_;
};

}  // namespace zrbond
