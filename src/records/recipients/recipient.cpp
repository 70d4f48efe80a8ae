#include "records/recipients/recipient.h"

#include "platform/text.h"
#include "records/recipients/address_types.h"
#include "runtime/errors/guard.h"
#include "runtime/interface/text_out.h"
#include "runtime/interface/value_out.h"

namespace zrbond {

RecipientValue FromListEntry(const CRecip& entry) {
  RecipientValue recipient;
  if (!entry.email_address.empty()) {
    recipient.name = platform::Utf8ToUtf16(entry.display_name);
    recipient.addresses.push_back(
        {platform::Utf8ToUtf16(entry.email_address), AddressTypeFromNameA(entry.address_type)});
  } else if (!entry.display_name.empty()) {
    recipient.addresses.push_back({platform::Utf8ToUtf16(entry.display_name), kAddressTypeUnknown});
  }
  return recipient;
}

CRecip ToListEntry(const RecipientValue& recipient) {
  CRecip entry;
  entry.display_name = platform::Utf16ToUtf8(recipient.name);
  if (recipient.addresses.empty()) return entry;
  const RecipientAddress& first = recipient.addresses.front();
  entry.email_address = platform::Utf16ToUtf8(first.text);
  if (!first.text.empty()) entry.address_type = AddressTypeNameA(first.type);
  return entry;
}

RecipientValue RecipientFromText(std::u16string_view text) {
  RecipientValue merged;
  CRecipList list;
  if (Failed(list.Parse(platform::Utf16ToUtf8(text)))) return merged;
  for (const CRecip& entry : list.items()) {
    const RecipientValue part = FromListEntry(entry);
    if (!entry.display_name.empty()) merged.name = part.name;
    merged.addresses.insert(merged.addresses.end(), part.addresses.begin(), part.addresses.end());
  }
  return merged;
}

Result CRecipientImpl::GetName(Char* buffer, int32_t* length) { return CopyTextOut(value_.name, buffer, length); }

Result CRecipientImpl::GetAddressCount(int32_t* count) { return ValueOut(value_.addresses.size(), count); }

namespace {

// GetAddress in either encoding: the type is written only with the text.
template <typename Unit, typename Convert>
[[nodiscard]] Result AddressOut(const std::vector<RecipientAddress>& addresses, int32_t index, Unit* buffer,
                                int32_t* length, int32_t* type, Convert convert) {
  if (!buffer || !length || !type) return SE_E_NULL_POINTER;
  if (!InRange(index, addresses)) return SE_E_INDEX_OUT_OF_RANGE;
  const RecipientAddress& address = addresses[index];
  return Guarded([&] {
    RETURN_IF_FAILED(CopyTextOut<Unit>(convert(address.text), buffer, length));
    *type = address.type;
    return kOk;
  });
}

}  // namespace

Result CRecipientImpl::GetAddress(int32_t index, Char* buffer, int32_t* length, int32_t* type) {
  return AddressOut(value_.addresses, index, buffer, length, type, [](std::u16string_view text) { return text; });
}

Result CRecipientImpl::SetName(const Char* name) {
  if (!name) return SE_E_NULL_POINTER;
  return Guarded([&] {
    value_.name = name;
    Changed();
    return kOk;
  });
}

Result CRecipientImpl::AddAddress(const Char* address, int32_t type) {
  if (!address) return SE_E_NULL_POINTER;
  return Guarded([&] {
    value_.addresses.push_back({address, type});
    Changed();
    return kOk;
  });
}

// ---- The same in UTF-8, for the library ----

Result CRecipientImpl::GetNameUtf8(char* buffer, int32_t* length) {
  return Guarded([&] { return CopyTextOut<char>(platform::Utf16ToUtf8(value_.name), buffer, length); });
}

Result CRecipientImpl::GetAddressUtf8(int32_t index, char* buffer, int32_t* length, int32_t* type) {
  return AddressOut(value_.addresses, index, buffer, length, type, platform::Utf16ToUtf8);
}

Result CRecipientImpl::SetNameUtf8(const char* name) {
  if (!name) return SE_E_NULL_POINTER;
  return Guarded([&] {
    value_.name = platform::Utf8ToUtf16(name);
    return kOk;
  });
}

Result CRecipientImpl::AddAddressUtf8(const char* address, int32_t type) {
  if (!address) return SE_E_NULL_POINTER;
  return Guarded([&] {
    value_.addresses.push_back({platform::Utf8ToUtf16(address), type});
    return kOk;
  });
}

}  // namespace zrbond
