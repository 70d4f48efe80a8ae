#include "records/attachments/app_attach_xfer.h"

#include <memory>
#include <new>
#include <string_view>

#include "platform/text.h"
#include "records/attachments/attachment.h"
#include "records/attachments/attachment_list_text.h"
#include "runtime/errors/guard.h"

namespace zrbond {
namespace {

// The first attachment of that id in the text. E_FAIL when there is none.
[[nodiscard]] Result FindAttachment(std::string_view text, std::string_view content_id,
                                    RefPtr<CAttachmentImpl>* attachment) {
  AttachmentListText list;
  if (!list.has_encoder()) return E_FAIL;
  RETURN_IF_FAILED(list.Parse(text));
  for (uint32_t i = 0, count = list.item_count(); i < count; ++i) {
    CVqAttachmentInfo* item = list.item(i);
    if (!item) continue;
    const char* id = nullptr;
    RETURN_IF_FAILED(item->GetAttachmentID(&id));
    if (!id || id != content_id) continue;
    *attachment = MakeRef<CAttachmentImpl>(*item, std::make_shared<const std::u16string>(platform::Utf8ToUtf16(text)));
    return kOk;
  }
  return E_FAIL;
}

class CAppAttachXfer final : public IVqAttachXfer {
 public:
  explicit CAppAttachXfer(IAttachmentData* handler) : handler_(handler) {}

  [[nodiscard]] Result ZRBOND_STDCALL QueryInterface(const Guid& id, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (id != kUnknownInterfaceId && id != kAttachXferInterfaceId) return E_NOINTERFACE;
    AddRef();
    *object = static_cast<IVqAttachXfer*>(this);
    return kOk;
  }

  uint32_t ZRBOND_STDCALL AddRef() override { return references_.Add(); }
  uint32_t ZRBOND_STDCALL Release() override { return references_.Release(this); }

  [[nodiscard]] Result ZRBOND_STDCALL Open(const char* attachments_text, const char* content_id) override {
    if (!handler_) return SE_E_ATTACHMENT_XFER_NOT_READY;
    if (!attachments_text || !content_id) return SE_E_NULL_POINTER;
    RefPtr<CAttachmentImpl> attachment;
    RETURN_IF_FAILED(Guarded([&] { return FindAttachment(attachments_text, content_id, &attachment); }));
    return handler_->Open(attachment.Detach());  // the handler releases it
  }

  [[nodiscard]] Result ZRBOND_STDCALL Rewind() override {
    return handler_ ? handler_->Rewind() : SE_E_ATTACHMENT_XFER_NOT_READY;
  }

  // Connectors get the handler's SE_E_NO_ATTACHMENT_CONTENT as it is, not as kMoreContentFollows.
  [[nodiscard]] Result ZRBOND_STDCALL Read(uint32_t* size, void* buffer) override {
    return handler_ ? handler_->Read(size, buffer) : SE_E_ATTACHMENT_XFER_NOT_READY;
  }

  [[nodiscard]] Result ZRBOND_STDCALL CheckReady(void* /*unused*/) override {
    return handler_ ? kOk : SE_E_ATTACHMENT_XFER_NOT_READY;
  }

  [[nodiscard]] Result ZRBOND_STDCALL Close() override {
    return handler_ ? handler_->Close() : SE_E_ATTACHMENT_XFER_NOT_READY;
  }
  virtual ~CAppAttachXfer() = default;

 private:
  IAttachmentData* const handler_;
  RefCount references_;
};

}  // namespace

RefPtr<IVqAttachXfer> CreateAppAttachXfer(IAttachmentData* handler) {
  return RefPtr<IVqAttachXfer>::Adopt(new (std::nothrow) CAppAttachXfer(handler));
}

}  // namespace zrbond
