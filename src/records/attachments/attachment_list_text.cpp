#include "records/attachments/attachment_list_text.h"

#include <string>

#include "records/imported_library.h"
#include "zrbond/result_codes.h"

namespace zrbond {
namespace {

struct EntryPoints {
  ImportedLibrary library{kAttachmentLibrary};
  GetAttachmentEncoderFunction* get_encoder =
      library.Find<GetAttachmentEncoderFunction>({"GetAttachmentEncoderDecoder"});
  FreeAttachmentEncoderFunction* free_encoder =
      library.Find<FreeAttachmentEncoderFunction>({"FreeAttachmentEncoderDecoder"});
};

const EntryPoints& Library() {
  static const EntryPoints entry_points;
  return entry_points;
}

}  // namespace

AttachmentListText::AttachmentListText() {
  if (Library().get_encoder && Library().free_encoder) Library().get_encoder(&encoder_);
}

AttachmentListText::~AttachmentListText() {
  if (list_) encoder_->DestroyList(list_);
  if (encoder_) Library().free_encoder(encoder_);
}

Result AttachmentListText::Parse(std::string_view utf8) {
  list_ = encoder_->ConstructList();
  if (!list_) return SE_E_OUT_OF_MEMORY;
  auto length = static_cast<uint32_t>(utf8.size());
  return encoder_->Parse(&length, std::string(utf8).c_str(), list_);
}

uint32_t AttachmentListText::item_count() const {
  uint32_t count = 0;
  return Succeeded(list_->GetNumAttachmentItems(&count)) ? count : 0;
}

CVqAttachmentInfo* AttachmentListText::item(uint32_t index) const {
  CVqAttachmentInfo* item = nullptr;
  return Succeeded(list_->GetAttachment(index, &item)) ? item : nullptr;
}

}  // namespace zrbond
