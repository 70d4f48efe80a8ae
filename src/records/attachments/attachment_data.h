// The view through which a host reads the contents of a field's attachments.
#pragma once

#include <cstdint>

#include "records/attachments/content_source.h"
#include "zrbond/attachments.h"

namespace zrbond {

// Reads attachment contents through a field's transfer object, to which it holds a reference. Release destroys it.
class CAttachmentDataImplEx final : public IAttachmentData {
 public:
  CAttachmentDataImplEx(void* transfer, uint32_t kind) : source_(transfer, kind) {}

  [[nodiscard]] Result Open(IAttachment* attachment) override;
  [[nodiscard]] Result Read(uint32_t* size, void* buffer) override { return source_.Read(size, buffer); }
  [[nodiscard]] Result Rewind() override { return source_.Rewind(); }
  [[nodiscard]] Result Close() override { return source_.Close(); }
  void Release() override { delete this; }

 private:
  ContentSource source_;
};

}  // namespace zrbond
