// Parsing the attachment list in a field's text with the attachment library.
#pragma once

#include <cstdint>
#include <string_view>

#include "peers/attachment_library.h"

namespace zrbond {

// The text of an attachments field or of a formatted text, as the attachment library understands it. Owns the library's
// encoder and list; the items and texts that it hands out last as long as it does.
class AttachmentListText {
 public:
  AttachmentListText();
  AttachmentListText(const AttachmentListText&) = delete;
  AttachmentListText& operator=(const AttachmentListText&) = delete;
  ~AttachmentListText();

  // False when the library is missing or gives no encoder. Nothing else may be called then.
  bool has_encoder() const { return encoder_ != nullptr; }

  // Called once, and the rest only after it has succeeded.
  [[nodiscard]] Result Parse(std::string_view utf8);
  uint32_t item_count() const;
  // Null when the library cannot hand it out.
  CVqAttachmentInfo* item(uint32_t index) const;
  [[nodiscard]] Result GetTag(const char* name, const char** value) const { return list_->GetTag(name, value); }

 private:
  CVqAttachmentEncoder* encoder_ = nullptr;
  CVqAttachmentInfoList* list_ = nullptr;
};

}  // namespace zrbond
