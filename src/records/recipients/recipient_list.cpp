#include "records/recipients/recipient_list.h"

#include <cstdio>

#include "platform/text.h"
#include "records/recipients/recipient_parser.h"
#include "records/recipients/recipient_quoting.h"
#include "runtime/errors/guard.h"

namespace zrbond {
namespace {

bool NameRepeatsAddress(const CRecip& recipient) {
  return !recipient.email_address.empty() &&
         (platform::EqualsIgnoreCase(recipient.display_name, recipient.email_address) ||
          platform::EqualsIgnoreCase(recipient.display_name, "'" + recipient.email_address + "'"));
}

// The scanner knows these two types by their form.
bool NeedsTypePrefix(std::string_view type) {
  return !type.empty() && !platform::EqualsIgnoreCase(type, "SMTP") && !platform::EqualsIgnoreCase(type, "NGW");
}

std::string FormatAddress(const CRecip& recipient, uint32_t flags) {
  const bool prefixed = !(flags & kFormatWithoutType) && NeedsTypePrefix(recipient.address_type);
  return (prefixed ? recipient.address_type + ":" : "") +
         NormalizeRecipientAddress(recipient.address_type, recipient.email_address);
}

}  // namespace

Result CRecipList::Parse(const std::string& text) {
  std::vector<CRecip> parsed;
  std::string diagnostics;
  RETURN_IF_FAILED(ParseRecipientText(text.c_str(), &parsed, &diagnostics));
  std::fwrite(diagnostics.data(), 1, diagnostics.size(), stdout);
  items_ = std::move(parsed);
  return kOk;
}

Result CRecipList::Format(std::string* text, size_t max_length, uint32_t flags) const {
  std::string joined;
  for (const CRecip& recipient : items_) {
    std::string entry;
    RETURN_IF_FAILED(FormatRecipient(recipient, &entry, flags));
    const size_t length_before = joined.size();
    joined += (joined.empty() ? "" : ", ") + entry;
    if (joined.size() > max_length) {
      joined.resize(length_before > 0 ? length_before : max_length);
      break;
    }
  }
  *text = std::move(joined);
  return kOk;
}

Result CRecipList::FormatRecipient(CRecip recipient, std::string* text, uint32_t flags) {
  if ((flags & kFormatExByName) && recipient.address_type == "EX" && !recipient.display_name.empty()) {
    recipient.email_address.clear();
  }
  if ((flags & kFormatDropRepeatedName) && NameRepeatsAddress(recipient)) recipient.display_name.clear();

  const bool named = !recipient.display_name.empty();
  if (recipient.email_address.empty()) {
    if (!named) return E_UNEXPECTED;
    *text = QuoteRecipientText(recipient.display_name);
  } else {
    const std::string address = FormatAddress(recipient, flags);
    *text = named ? QuoteRecipientText(recipient.display_name) + " <" + address + ">" : address;
  }
  return kOk;
}

}  // namespace zrbond
