// The attachment library, which alone knows how a field's text describes attachments and formatted text.
//
// Texts are UTF-8 and failures negative. A text or item that a list hands out belongs to the list.
//
// The library's objects are plain C++ classes, not COM objects: their operations use the compiler's own convention for
// member functions (thiscall on 32-bit Windows), and only the two entry points are __stdcall.
#pragma once

#include <cstdint>

#include "zrbond/base.h"

namespace zrbond {

inline constexpr char kAttachmentLibrary[] = "VqAttach.dll";

// The tag of a formatted text's list that holds the plain text: Base64 of UTF-8 with its terminator.
inline constexpr char kPlainTextTag[] = "X-VQ-FormattedPlain-text";

// One attachment.
class CVqAttachmentInfo {
 public:
  [[nodiscard]] virtual Result GetAttachmentID(const char** id) = 0;
  [[nodiscard]] virtual Result GetNumTags(uint32_t* count) = 0;
  // Each call gives the next tag.
  [[nodiscard]] virtual Result GetNextTag(const char** name, const char** value) = 0;

 protected:
  ~CVqAttachmentInfo() = default;
};

class CVqAttachmentInfoList {
 public:
  [[nodiscard]] virtual Result GetNumAttachmentItems(uint32_t* count) = 0;
  [[nodiscard]] virtual Result GetAttachment(uint32_t index, CVqAttachmentInfo** item) = 0;
  // A tag of the list as a whole.
  [[nodiscard]] virtual Result GetTag(const char* name, const char** value) = 0;

 protected:
  ~CVqAttachmentInfoList() = default;
};

class CVqAttachmentEncoder {
 public:
  // The library is bound at run time, so its lists are constructed and destroyed through these two. Null without
  // memory.
  virtual CVqAttachmentInfoList* ConstructList() = 0;
  virtual void DestroyList(CVqAttachmentInfoList* list) = 0;
  // Fills the list from `*length` bytes of text.
  [[nodiscard]] virtual Result Parse(uint32_t* length, const char* text, CVqAttachmentInfoList* list) = 0;

 protected:
  ~CVqAttachmentEncoder() = default;
};

// `GetAttachmentEncoderDecoder` gives an encoder or null; `FreeAttachmentEncoderDecoder` takes it back.
using GetAttachmentEncoderFunction = Result ZRBOND_STDCALL(CVqAttachmentEncoder** encoder);
using FreeAttachmentEncoderFunction = void ZRBOND_STDCALL(CVqAttachmentEncoder* encoder);

}  // namespace zrbond
