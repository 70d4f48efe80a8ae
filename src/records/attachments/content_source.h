// Reading attachment contents through either kind of transfer object that a field may hold.
#pragma once

#include <cstdint>

#include "peers/attachment_transfer.h"
#include "records/history_transfer.h"
#include "runtime/memory/ref_counted.h"

namespace zrbond {

// Holds a reference to a field's transfer object, whichever kind it is, and calls it as what it is. Without an object
// every operation gives SE_E_ATTACHMENT_NOT_OPEN.
class ContentSource {
 public:
  // The arguments are those of IPrivRecordField::SetAttachmentRef.
  ContentSource(void* transfer, uint32_t kind);

  [[nodiscard]] Result Open(const char* text, const char* content_id);
  // Both kinds say "more follows" with SE_E_NO_ATTACHMENT_CONTENT here.
  [[nodiscard]] Result Read(uint32_t* size, void* buffer);
  [[nodiscard]] Result Rewind();
  [[nodiscard]] Result Close();

 private:
  template <typename Operation>
  [[nodiscard]] Result Call(Operation operation);

  RefPtr<IVqAttachXfer> connector_;
  RefPtr<IHistoryTransfer> history_;
};

}  // namespace zrbond
