// The interface that reads the attachment contents kept in the history of a past run.
#pragma once

#include <cstdint>

#include "zrbond/base.h"

namespace zrbond {

// Reads back the attachment contents that were stored for one record of a past run. A field holds it as its attachment
// reference of kind kHistoryTransfer. Reference-counted. Texts are UTF-8.
class IHistoryTransfer {
 public:
  // Opens the content with that Content-ID, in place of the one before. `text` is the field's text.
  [[nodiscard]] virtual Result Open(const char* text, const char* content_id) = 0;
  // Reads up to `*size` bytes and sets it to the number read. SE_E_NO_ATTACHMENT_CONTENT means that more follows.
  [[nodiscard]] virtual Result Read(uint32_t* size, void* buffer) = 0;
  [[nodiscard]] virtual Result Rewind() = 0;
  [[nodiscard]] virtual Result Close() = 0;
  // Both return the new count.
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;

 protected:
  ~IHistoryTransfer() = default;
};

}  // namespace zrbond
