// One attachment of a field: its tags, and the text of the field that describes it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "peers/attachment_library.h"
#include "runtime/memory/ref_counted.h"
#include "zrbond/attachments.h"

namespace zrbond {

class IPrivAttachment : public IAttachment {
 public:
  // The whole text of the field that describes the attachment; empty for a new one. A null buffer asks for the size.
  using IAttachment::GetSourceText;

 protected:
  ~IPrivAttachment() = default;
};

// A field's text, which all its attachments share.
using SharedSourceText = std::shared_ptr<const std::u16string>;

// Reference-counted.
class CAttachmentImpl final : public IPrivAttachment {
 public:
  CAttachmentImpl() = default;
  // Copies the item's tags.
  CAttachmentImpl(CVqAttachmentInfo& item, SharedSourceText source_text);

  [[nodiscard]] Result GetTagCount(uint32_t* count) override;
  [[nodiscard]] Result GetTag(int32_t index, Char* name, uint32_t* name_length, Char* value,
                              uint32_t* value_length) override;
  [[nodiscard]] Result GetTagValue(const Char* name, Char* buffer, uint32_t* length) override;
  [[nodiscard]] Result SetTagValue(const Char* name, const Char* value) override;
  [[nodiscard]] Result GetContentID(Char* buffer, uint32_t* length) override {
    return GetTagValue(kIdTag, buffer, length);
  }
  [[nodiscard]] Result SetContentID(const Char* value) override { return SetTagValue(kIdTag, value); }
  [[nodiscard]] Result GetContentDescription(Char* buffer, uint32_t* length) override {
    return GetTagValue(kDescriptionTag, buffer, length);
  }
  [[nodiscard]] Result SetContentDescription(const Char* value) override { return SetTagValue(kDescriptionTag, value); }
  [[nodiscard]] Result GetContentSize(uint32_t* size) override;
  [[nodiscard]] Result GetContentDate(IDateTime** date) override;
  [[nodiscard]] Result SetContentDate(IDateTime* date) override;
  [[nodiscard]] Result GetContentType(Char* buffer, uint32_t* length) override {
    return GetTagValue(kTypeTag, buffer, length);
  }
  [[nodiscard]] Result SetContentType(const Char* value) override { return SetTagValue(kTypeTag, value); }
  void Release() override { references_.Release(this); }
  [[nodiscard]] Result GetSourceText(Char* buffer, uint32_t* length) override;
  uint32_t AddRef() override { return references_.Add(); }
  // The deleting destructor's numbered slot, for a module that deletes the object by number.
  virtual void Destroy() { delete this; }
  virtual ~CAttachmentImpl() = default;

 private:
  static constexpr Char kIdTag[] = u"Content-ID";
  static constexpr Char kDescriptionTag[] = u"Content-Description";
  static constexpr Char kTypeTag[] = u"Content-Type";
  static constexpr Char kSizeTag[] = u"X-VQ-Content-Size";
  static constexpr Char kDateTag[] = u"X-VQ-Content-Date";  // Unix seconds, signed 32-bit

  // The decimal number that a tag's value starts with; nothing without the tag.
  std::optional<int64_t> NumberOf(const Char* name) const;

  std::map<std::u16string, std::u16string, std::less<>> tags_;
  RefCount references_;
  SharedSourceText source_text_;
};

}  // namespace zrbond
