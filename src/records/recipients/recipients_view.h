// The view of a field as a list of recipients.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "records/recipients/recipient.h"
#include "records/record_field.h"
#include "runtime/memory/ref_counted.h"
#include "zrbond/recipients.h"

namespace zrbond {

// Parses a field's text on first use. Not every list reads back as it was written, so the text is written again only
// when the recipients differ from those parsed. A text written again keeps what it wrote before the first recipient
// that changed, so that adding recipients one by one costs what they add. Reference-counted.
class CRecipientsImpl final : public IRecipients {
 public:
  explicit CRecipientsImpl(CRecordFieldImpl& field) : field_(RefPtr<CRecordFieldImpl>::Share(&field)) {}
  ~CRecipientsImpl();

  [[nodiscard]] Result GetCount(int32_t* count) override;
  [[nodiscard]] Result AddNew(int32_t* index, IRecipient** recipient) override;
  [[nodiscard]] Result GetItem(int32_t index, IRecipient** recipient) override;
  void Release() override { references_.Release(this); }
  uint32_t AddRef() override { return references_.Add(); }
  // The deleting destructor's numbered slot, for a module that deletes the object by number.
  virtual void Destroy() { delete this; }

 private:
  // Tries again with each call until it has succeeded.
  [[nodiscard]] Result ParseOnce();
  [[nodiscard]] Result Parse(const std::u16string& text);
  [[nodiscard]] Result WriteBack();
  void Watch(CRecipientImpl& recipient, size_t position);

  RefPtr<CRecordFieldImpl> field_;
  RefCount references_;
  std::vector<RefPtr<CRecipientImpl>> recipients_;
  std::optional<std::vector<RecipientValue>> parsed_;
  std::shared_ptr<RecipientChanges> changes_ = std::make_shared<RecipientChanges>();
  // Where the part of each recipient in the text that the view wrote last begins, and the text's length after them:
  // valid while the field has that text.
  std::vector<size_t> written_starts_;
  std::optional<uint64_t> written_version_;
};

}  // namespace zrbond
