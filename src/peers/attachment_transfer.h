// The COM interface through which attachment contents pass between a connector and the library, in either direction.
#pragma once

#include <cstdint>

#include "zrbond/base.h"

namespace zrbond {

inline constexpr Guid kUnknownInterfaceId = {0, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr Guid kAttachXferInterfaceId = {
    0xC7D2A419, 0x3E6B, 0x4F0A, {0x9D, 0x58, 0x1B, 0x7E, 0x26, 0x4A, 0xF0, 0xC3}};

// A connector's Read filled the buffer, and more follows. The library's own transfer object says the same with
// SE_E_NO_ATTACHMENT_CONTENT.
inline constexpr Result kMoreContentFollows = 0x51172;

// Reference-counted. Texts are UTF-8.
class IVqAttachXfer {
 public:
  // IUnknown
  [[nodiscard]] virtual Result ZRBOND_STDCALL QueryInterface(const Guid& id, void** object) = 0;
  virtual uint32_t ZRBOND_STDCALL AddRef() = 0;
  virtual uint32_t ZRBOND_STDCALL Release() = 0;

  // Opens the content of that id. `attachments_text` is the text of the field that describes it; null for the content
  // of a formatted text.
  [[nodiscard]] virtual Result ZRBOND_STDCALL Open(const char* attachments_text, const char* content_id) = 0;
  [[nodiscard]] virtual Result ZRBOND_STDCALL Rewind() = 0;
  // Reads up to `*size` bytes and sets it to the number read. 0 comes with the last part.
  [[nodiscard]] virtual Result ZRBOND_STDCALL Read(uint32_t* size, void* buffer) = 0;
  [[nodiscard]] virtual Result ZRBOND_STDCALL CheckReady(void* unused) = 0;
  [[nodiscard]] virtual Result ZRBOND_STDCALL Close() = 0;

 protected:
  ~IVqAttachXfer() = default;
};

}  // namespace zrbond
