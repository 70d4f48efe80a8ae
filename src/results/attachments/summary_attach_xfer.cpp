/*
 * Reads one stored content in parts: Open has the manager find its stream, and Read, Rewind and
 * Close then work on that stream until it is closed.
 */
#include "results/attachments/summary_attach_xfer.h"

#include "platform/return_if.h"
#include "status_store/shared_root.h"
#include "zrbond/result_codes.h"

namespace zrbond {

Result CSyncSummaryAttachXfer::Open(const char* /*text*/, const char* content_id) {
  stream_.Close();
  if (!manager_) return SE_E_ATTACHMENT_XFER_NOT_READY;
  RETURN_IF_FAILED(manager_->OpenAttachmentContent(record_id_, content_id, &stream_));
  return Rewind();
}

Result CSyncSummaryAttachXfer::Read(uint32_t* size, void* buffer) {
  if (!size || !buffer) return SE_E_NULL_POINTER;
  if (!stream_.is_open()) return SE_E_ATTACHMENT_XFER_NOT_READY;
  size_t count = 0;
  if (Failed(stream_.Read(buffer, *size, &count))) return SE_E_ATTACHMENT_XFER_NOT_READY;
  // With a buffer of 32768 and a content of 40000 bytes, the first call fills it, and the second
  // gives 7232 bytes and kOk.
  const bool filled = count == *size;
  *size = static_cast<uint32_t>(count);
  return filled ? SE_E_NO_ATTACHMENT_CONTENT : kOk;
}

Result CSyncSummaryAttachXfer::Rewind() {
  if (!stream_.is_open()) return SE_E_ATTACHMENT_XFER_NOT_READY;
  // The content's bytes begin after the count at the stream's start.
  return stream_.Seek(sizeof(ContentReferenceCount));
}

Result CSyncSummaryAttachXfer::Close() {
  if (!stream_.is_open()) return SE_E_ATTACHMENT_XFER_NOT_READY;
  stream_.Close();
  return kOk;
}

}  // namespace zrbond
