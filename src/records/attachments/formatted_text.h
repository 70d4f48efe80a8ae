// The view of a field as a formatted text: its plain text and its formatted content.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "records/attachments/content_source.h"
#include "records/record_field.h"
#include "runtime/memory/ref_counted.h"
#include "zrbond/attachments.h"

namespace zrbond {

// A formatted text is an attachment list with the formatted content as its one item and the plain text in a tag. The
// field's text is parsed on first use. Release destroys the view.
class CFormattedTextFieldImpl final : public IFormattedTextField {
 public:
  explicit CFormattedTextFieldImpl(CRecordFieldImpl& field) : field_(RefPtr<CRecordFieldImpl>::Share(&field)) {}

  [[nodiscard]] Result GetTextKind(uint32_t* kind) override { return field_->GetTextKind(kind); }
  [[nodiscard]] Result GetPlainText(Char* buffer, int32_t* length) override;
  [[nodiscard]] Result TransferAll() override;
  [[nodiscard]] Result TransferItem(uint32_t* size, void* buffer) override;
  void Release() override { delete this; }
  // The deleting destructor's numbered slot, for a module that deletes the object by number.
  virtual void Destroy() { delete this; }
  virtual ~CFormattedTextFieldImpl();

 private:
  [[nodiscard]] Result ParseOnce();
  [[nodiscard]] Result Parse();
  // Parses, and opens the content unless it is open or the field has no transfer object.
  [[nodiscard]] Result AttachTransfer();

  RefPtr<CRecordFieldImpl> field_;
  std::string item_id_;
  std::u16string plain_text_;
  std::optional<ContentSource> open_content_;
  bool parsed_ = false;
};

}  // namespace zrbond
