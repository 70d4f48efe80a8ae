#include "records/attachments/content_source.h"

#include "peers/record_interfaces.h"
#include "zrbond/result_codes.h"

namespace zrbond {

ContentSource::ContentSource(void* transfer, uint32_t kind) {
  if (kind == kConnectorTransfer) {
    connector_ = RefPtr<IVqAttachXfer>::Share(static_cast<IVqAttachXfer*>(transfer));
  } else {
    history_ = RefPtr<IHistoryTransfer>::Share(static_cast<IHistoryTransfer*>(transfer));
  }
}

template <typename Operation>
Result ContentSource::Call(Operation operation) {
  if (connector_) return operation(*connector_);
  if (history_) return operation(*history_);
  return SE_E_ATTACHMENT_NOT_OPEN;
}

Result ContentSource::Open(const char* text, const char* content_id) {
  return Call([&](auto& transfer) { return transfer.Open(text, content_id); });
}

Result ContentSource::Read(uint32_t* size, void* buffer) {
  const Result result = Call([&](auto& transfer) { return transfer.Read(size, buffer); });
  return result == kMoreContentFollows ? SE_E_NO_ATTACHMENT_CONTENT : result;
}

Result ContentSource::Rewind() {
  return Call([](auto& transfer) { return transfer.Rewind(); });
}

Result ContentSource::Close() {
  return Call([](auto& transfer) { return transfer.Close(); });
}

}  // namespace zrbond
