#include "records/attachments/attachment.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <utility>

#include "platform/text.h"
#include "records/dates/date_time.h"
#include "runtime/errors/guard.h"
#include "runtime/interface/text_out.h"
#include "runtime/interface/value_out.h"

namespace zrbond {
namespace {

template <typename Number>
Number Nearest(int64_t number) {
  return static_cast<Number>(
      std::clamp<int64_t>(number, std::numeric_limits<Number>::min(), std::numeric_limits<Number>::max()));
}

}  // namespace

CAttachmentImpl::CAttachmentImpl(CVqAttachmentInfo& item, SharedSourceText source_text)
    : source_text_(std::move(source_text)) {
  uint32_t count = 0;
  if (Failed(item.GetNumTags(&count))) return;
  for (uint32_t i = 0; i < count; ++i) {
    const char* name = nullptr;
    const char* value = nullptr;
    if (Failed(item.GetNextTag(&name, &value)) || !name || !value) continue;
    tags_[platform::Utf8ToUtf16(name)] = platform::Utf8ToUtf16(value);
  }
}

Result CAttachmentImpl::GetTagCount(uint32_t* count) { return ValueOut(tags_.size(), count); }

Result CAttachmentImpl::GetTag(int32_t index, Char* name, uint32_t* name_length, Char* value, uint32_t* value_length) {
  if (!name || !name_length || !value || !value_length) return SE_E_NULL_POINTER;
  if (tags_.empty()) return SE_E_OBJECT_CREATE_FAILED;
  if (!InRange(index, tags_)) return SE_E_INDEX_OUT_OF_RANGE;
  const auto& [tag_name, tag_value] = *std::next(tags_.begin(), index);
  // Only the length that was too small changes, and nothing is copied unless both texts fit.
  if (*name_length <= tag_name.size()) return CopyTextOut(tag_name, name, name_length);
  RETURN_IF_FAILED(CopyTextOut(tag_value, value, value_length));
  return CopyTextOut(tag_name, name, name_length);
}

Result CAttachmentImpl::GetTagValue(const Char* name, Char* buffer, uint32_t* length) {
  if (!name || !buffer || !length) return SE_E_NULL_POINTER;
  if (tags_.empty()) return SE_E_OBJECT_CREATE_FAILED;
  const auto tag = tags_.find(name);
  if (tag == tags_.end()) return SE_E_NO_ATTACHMENT_DATA;
  return CopyTextOut(tag->second, buffer, length);
}

Result CAttachmentImpl::SetTagValue(const Char* name, const Char* value) {
  if (!name || !value) return SE_E_NULL_POINTER;
  return Guarded([&] {
    tags_.insert_or_assign(name, value);
    return kOk;
  });
}

std::optional<int64_t> CAttachmentImpl::NumberOf(const Char* name) const {
  constexpr int kDecimal = 10;
  const auto tag = tags_.find(name);
  if (tag == tags_.end()) return std::nullopt;
  return std::strtoll(platform::Utf16ToUtf8(tag->second).c_str(), nullptr, kDecimal);
}

Result CAttachmentImpl::GetContentSize(uint32_t* size) {
  if (!size) return SE_E_NULL_POINTER;
  return Guarded([&] {
    const std::optional<int64_t> bytes = NumberOf(kSizeTag);
    return bytes ? ValueOut(Nearest<uint32_t>(*bytes), size) : SE_E_NO_ATTACHMENT_DATA;
  });
}

Result CAttachmentImpl::GetContentDate(IDateTime** date) {
  if (!date) return SE_E_NULL_POINTER;
  return Guarded([&] {
    const std::optional<int64_t> seconds = NumberOf(kDateTag);
    return seconds ? NewDateOut(DateTimeFromUnixSeconds(Nearest<int32_t>(*seconds)), date) : SE_E_NO_ATTACHMENT_DATA;
  });
}

Result CAttachmentImpl::SetContentDate(IDateTime* date) {
  if (!date) return kOk;
  const std::optional<int32_t> seconds = UnixSecondsOf(*date);
  if (!seconds) return SE_E_NULL_POINTER;
  return Guarded([&] { return SetTagValue(kDateTag, platform::Utf8ToUtf16(std::to_string(*seconds)).c_str()); });
}

Result CAttachmentImpl::GetSourceText(Char* buffer, uint32_t* length) {
  return CopyTextOrSizeOut(source_text_ ? std::u16string_view(*source_text_) : u"", buffer, length);
}

}  // namespace zrbond
