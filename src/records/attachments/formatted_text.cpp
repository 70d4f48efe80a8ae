#include "records/attachments/formatted_text.h"

#include <string_view>
#include <utility>

#include "platform/bytes.h"
#include "platform/return_if.h"
#include "platform/text.h"
#include "records/attachments/attachment_list_text.h"
#include "runtime/errors/guard.h"
#include "runtime/interface/text_out.h"

namespace zrbond {
namespace {

// Skips whatever is not in the alphabet: line breaks and padding, but also stray characters.
std::string DecodeBase64(std::string_view text) {
  constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  constexpr int kDigitBits = 6;
  constexpr int kByteBits = 8;
  std::string bytes;
  uint32_t bits = 0;
  int bit_count = 0;
  for (const char character : text) {
    const size_t digit = kAlphabet.find(character);
    if (digit == std::string_view::npos) continue;
    bits = bits << kDigitBits | static_cast<uint32_t>(digit);
    bit_count += kDigitBits;
    if (bit_count < kByteBits) continue;
    bit_count -= kByteBits;
    bytes.push_back(static_cast<char>(bits >> bit_count));
  }
  return bytes;
}

std::u16string DecodePlainText(std::string_view base64) {
  std::string bytes = DecodeBase64(base64);
  if (!bytes.empty()) bytes.pop_back();  // the terminator, whatever its value
  return platform::Utf8ToUtf16(UpToNul(bytes));
}

// Empty unless the list has exactly one item, with an id.
std::string IdOfOnlyItem(const AttachmentListText& list) {
  CVqAttachmentInfo* item = list.item_count() == 1 ? list.item(0) : nullptr;
  const char* id = nullptr;
  return item && Succeeded(item->GetAttachmentID(&id)) && id ? id : "";
}

}  // namespace

CFormattedTextFieldImpl::~CFormattedTextFieldImpl() {
  if (open_content_) IgnoreFailure(open_content_->Close(), "it was only read");
}

Result CFormattedTextFieldImpl::GetPlainText(Char* buffer, int32_t* length) {
  const Result parsed = ParseOnce();
  RETURN_IF_FAILED(CopyTextOut(plain_text_, buffer, length));
  return parsed;
}

Result CFormattedTextFieldImpl::TransferAll() {
  RETURN_IF_FAILED(AttachTransfer());
  return open_content_ ? open_content_->Rewind() : kOk;
}

Result CFormattedTextFieldImpl::TransferItem(uint32_t* size, void* buffer) {
  RETURN_IF_FAILED(AttachTransfer());
  return open_content_ ? open_content_->Read(size, buffer) : kOk;
}

Result CFormattedTextFieldImpl::ParseOnce() {
  if (parsed_) return kOk;
  const Result result = Guarded([&] { return Parse(); });
  parsed_ = Succeeded(result);
  return result;
}

Result CFormattedTextFieldImpl::Parse() {
  if (!field_->text()) return SE_E_CODE_15341;
  AttachmentListText list;
  if (!list.has_encoder()) return kOk;
  RETURN_IF_FAILED(list.Parse(platform::Utf16ToUtf8(*field_->text())));
  item_id_ = IdOfOnlyItem(list);
  const char* base64 = nullptr;
  const Result found = list.GetTag(kPlainTextTag, &base64);
  if (Succeeded(found) && base64) plain_text_ = DecodePlainText(base64);
  return found;
}

Result CFormattedTextFieldImpl::AttachTransfer() {
  RETURN_IF_FAILED(ParseOnce());
  if (open_content_) return kOk;
  void* transfer = nullptr;
  uint32_t kind = kConnectorTransfer;
  RETURN_IF_FAILED(field_->GetAttachmentRef(&transfer, &kind));
  if (!transfer) return kOk;
  ContentSource content(transfer, kind);
  RETURN_IF_FAILED(content.Open(nullptr, item_id_.c_str()));
  open_content_ = std::move(content);
  return kOk;
}

}  // namespace zrbond
