#include "records/attachments/attachment_data.h"

#include <array>
#include <string>

#include "platform/return_if.h"
#include "platform/text.h"
#include "records/attachments/attachment.h"
#include "runtime/errors/guard.h"

namespace zrbond {
namespace {

constexpr uint32_t kMaxContentIdLength = 1024;

[[nodiscard]] Result ReadSourceText(IPrivAttachment& attachment, std::string* text) {
  uint32_t size = 0;
  IgnoreFailure(attachment.GetSourceText(nullptr, &size), "asks only for the size; the reading below reports");
  std::u16string wide(size, u'\0');
  RETURN_IF_FAILED(attachment.GetSourceText(wide.data(), &size));
  *text = platform::Utf16ToUtf8(wide.c_str());
  return kOk;
}

[[nodiscard]] Result ReadContentId(IAttachment& attachment, std::string* id) {
  std::array<Char, kMaxContentIdLength + 1> wide{};
  uint32_t size = wide.size();
  RETURN_IF_FAILED(attachment.GetContentID(wide.data(), &size));
  *id = platform::Utf16ToUtf8(wide.data());
  return kOk;
}

}  // namespace

Result CAttachmentDataImplEx::Open(IAttachment* attachment) {
  if (!attachment) return SE_E_NULL_POINTER;
  return Guarded([&] {
    std::string text;
    std::string id;
    RETURN_IF_FAILED(ReadSourceText(static_cast<IPrivAttachment&>(*attachment), &text));
    RETURN_IF_FAILED(ReadContentId(*attachment, &id));
    return source_.Open(text.c_str(), id.c_str());
  });
}

}  // namespace zrbond
