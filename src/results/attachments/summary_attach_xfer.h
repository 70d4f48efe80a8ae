// Reads a stored content back, for an attachment of a record of a past run.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/compound_file.h"
#include "records/history_transfer.h"
#include "results/attachments/summary_attachments_manager.h"
#include "runtime/memory/ref_counted.h"

namespace zrbond {

// A history record's attachments field holds one as its attachment reference. It shares the manager, which stays open
// as long as this does. Reference-counted.
class CSyncSummaryAttachXfer final : public IHistoryTransfer {
 public:
  CSyncSummaryAttachXfer(std::shared_ptr<SyncSummaryAttachmentsManagerImpl> manager, int32_t record_id)
      : manager_(std::move(manager)), record_id_(record_id) {}

  [[nodiscard]] Result Open(const char* text, const char* content_id) override;
  // SE_E_NO_ATTACHMENT_CONTENT when the buffer was filled; more may follow.
  [[nodiscard]] Result Read(uint32_t* size, void* buffer) override;
  [[nodiscard]] Result Rewind() override;
  [[nodiscard]] Result Close() override;
  uint32_t AddRef() override { return references_.Add(); }
  uint32_t Release() override { return references_.Release(this); }

 private:
  RefCount references_;
  std::shared_ptr<SyncSummaryAttachmentsManagerImpl> manager_;
  int32_t record_id_;
  platform::Stream stream_;  // closed while no content is open
};

}  // namespace zrbond
