#include "records/recipients/recipients_view.h"

#include <algorithm>
#include <utility>

#include "platform/return_if.h"
#include "platform/text.h"
#include "records/recipients/recipient_list.h"
#include "records/view_items.h"
#include "runtime/errors/guard.h"
#include "runtime/interface/value_out.h"

namespace zrbond {
namespace {

constexpr char16_t kRecipientSeparator[] = u", ";

}  // namespace

CRecipientsImpl::~CRecipientsImpl() {
  if (parsed_) IgnoreFailure(WriteBack(), "a destructor has nobody to tell");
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
  Watch(*recipients_.back(), recipients_.size() - 1);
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
  for (const CRecip& entry : list.items()) {
    recipients_.push_back(MakeRef<CRecipientImpl>(FromListEntry(entry)));
    Watch(*recipients_.back(), recipients_.size() - 1);
  }
  parsed_ = ValuesOf(recipients_);
  return kOk;
}

void CRecipientsImpl::Watch(CRecipientImpl& recipient, size_t position) {
  recipient.ReportChanges(changes_, position);
  changes_->Note(position);
}

// Gives the text that CRecipList::Format makes of the recipients, but formats only those from the first one that
// changed, while the field still has the text that the view wrote.
Result CRecipientsImpl::WriteBack() {
  return Guarded([&] {
    if (recipients_.size() == parsed_->size() && ValuesOf(recipients_) == parsed_) return kOk;
    const bool text_is_ours = written_version_ == field_->text_version();
    const size_t from = text_is_ours ? std::min(changes_->first, written_starts_.size() - 1) : 0;
    const size_t kept = text_is_ours ? written_starts_[from] : 0;
    std::vector<size_t> starts;
    std::u16string tail;
    for (size_t position = from; position < recipients_.size(); ++position) {
      starts.push_back(kept + tail.size());
      const CRecip entry = ToListEntry(recipients_[position]->value());
      if (entry.display_name.empty() && entry.email_address.empty()) continue;
      std::string text;
      RETURN_IF_FAILED(CRecipList::FormatRecipient(entry, &text, kFormatForField));
      if (kept + tail.size() > 0) tail += kRecipientSeparator;
      tail += platform::Utf8ToUtf16(text);
    }
    starts.push_back(kept + tail.size());
    RETURN_IF_FAILED(field_->ReplaceTextEnd(kept, tail));
    written_starts_.resize(from);
    written_starts_.insert(written_starts_.end(), starts.begin(), starts.end());
    written_version_ = field_->text_version();
    changes_->first = RecipientChanges::kNone;
    return kOk;
  });
}

}  // namespace zrbond
