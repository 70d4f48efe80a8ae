#include "records/recipients/recipients_view.h"

#include <utility>

#include "platform/text.h"
#include "records/recipients/recipient_list.h"
#include "records/view_items.h"
#include "runtime/guard.h"
#include "runtime/value_out.h"

namespace zrbond {

CRecipientsImpl::~CRecipientsImpl() {
  if (parsed_) WriteBack();
}

Result CRecipientsImpl::GetCount(int32_t* count) {
  if (!count) return SE_E_NULL_POINTER;
  const Result result = ParseOnce();
  *count = static_cast<int32_t>(recipients_.size());
  return result;
}

Result CRecipientsImpl::AddNew(int32_t* index, IRecipient** recipient) {
  if (!index || !recipient) return SE_E_NULL_POINTER;
  const Result result = ParseOnce();
  RETURN_IF_FAILED(NewItemOut(recipients_, index, recipient));
  return parsed_ ? WriteBack() : result;
}

Result CRecipientsImpl::GetItem(int32_t index, IRecipient** recipient) {
  if (!recipient) return SE_E_NULL_POINTER;
  const Result result = ParseOnce();
  RETURN_IF_FAILED(ItemOut(recipients_, index, recipient));
  return result;
}

Result CRecipientsImpl::ParseOnce() {
  if (parsed_) return kOk;
  if (!field_->text()) return SE_E_CODE_15341;
  return Guarded([&] { return Parse(*field_->text()); });
}

Result CRecipientsImpl::Parse(const std::u16string& text) {
  recipients_.clear();
  CRecipList list;
  RETURN_IF_FAILED(list.Parse(platform::Utf16ToUtf8(text)));
  for (const CRecip& entry : list.items()) recipients_.push_back(MakeRef<CRecipientImpl>(FromListEntry(entry)));
  parsed_ = ValuesOf(recipients_);
  return kOk;
}

Result CRecipientsImpl::Format(std::u16string* text) const {
  CRecipList list;
  for (const RefPtr<CRecipientImpl>& recipient : recipients_) {
    CRecip entry = ToListEntry(recipient->value());
    if (!entry.display_name.empty() || !entry.email_address.empty()) list.Append(std::move(entry));
  }
  std::string utf8;
  RETURN_IF_FAILED(list.Format(&utf8, kNoFormatLimit, kFormatForField));
  *text = platform::Utf8ToUtf16(utf8);
  return kOk;
}

Result CRecipientsImpl::WriteBack() {
  return Guarded([&] {
    if (ValuesOf(recipients_) == parsed_) return kOk;
    std::u16string text;
    RETURN_IF_FAILED(Format(&text));
    return field_->StoreText(std::move(text));
  });
}

}  // namespace zrbond
