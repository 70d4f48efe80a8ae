// Stands in for the attachment library: parses the text form that README.md describes.
#include "peers/attachment_library.h"

#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/log/logging.h"
#include "zrbond/result_codes.h"

namespace zrbond::standin {
namespace {

constexpr LogSource kLog("VqAttach");
constexpr std::string_view kItemSeparator = "--";
constexpr std::string_view kIdTag = "Content-ID";

struct Tag {
  std::string name;
  std::string value;
};

// The last value of that name.
const Tag* FindTag(const std::vector<Tag>& tags, std::string_view name) {
  for (auto tag = tags.rbegin(); tag != tags.rend(); ++tag) {
    if (tag->name == name) return &*tag;
  }
  return nullptr;
}

class AttachmentInfo final : public CVqAttachmentInfo {
 public:
  explicit AttachmentInfo(std::vector<Tag> tags) : tags_(std::move(tags)) {
    if (const Tag* id = FindTag(tags_, kIdTag)) id_ = id->value;
  }

  [[nodiscard]] Result GetAttachmentID(const char** id) override {
    if (!id) return E_POINTER;
    *id = id_.c_str();
    return kOk;
  }

  [[nodiscard]] Result GetNumTags(uint32_t* count) override {
    if (!count) return E_POINTER;
    *count = static_cast<uint32_t>(tags_.size());
    return kOk;
  }

  [[nodiscard]] Result GetNextTag(const char** name, const char** value) override {
    if (!name || !value) return E_POINTER;
    if (next_tag_ >= tags_.size()) return E_FAIL;
    const Tag& tag = tags_[next_tag_++];
    *name = tag.name.c_str();
    *value = tag.value.c_str();
    return kOk;
  }

 private:
  std::vector<Tag> tags_;
  std::string id_;
  size_t next_tag_ = 0;
};

class AttachmentInfoList final : public CVqAttachmentInfoList {
 public:
  [[nodiscard]] Result GetNumAttachmentItems(uint32_t* count) override {
    if (!count) return E_POINTER;
    *count = static_cast<uint32_t>(items_.size());
    return kOk;
  }

  [[nodiscard]] Result GetAttachment(uint32_t index, CVqAttachmentInfo** item) override {
    if (!item) return E_POINTER;
    *item = nullptr;
    if (index >= items_.size()) return E_FAIL;
    *item = items_[index].get();
    return kOk;
  }

  [[nodiscard]] Result GetTag(const char* name, const char** value) override {
    if (!name || !value) return E_POINTER;
    const Tag* tag = FindTag(list_tags_, name);
    if (!tag) return E_FAIL;
    *value = tag->value.c_str();
    return kOk;
  }

  void Replace(std::vector<Tag> list_tags, std::vector<std::vector<Tag>> items) {
    list_tags_ = std::move(list_tags);
    items_.clear();
    for (std::vector<Tag>& tags : items) items_.push_back(std::make_unique<AttachmentInfo>(std::move(tags)));
  }

 private:
  std::vector<Tag> list_tags_;
  std::vector<std::unique_ptr<AttachmentInfo>> items_;
};

// Undoes the escapes of a name or value. Nothing for an unknown escape.
std::optional<std::string> Unescape(std::string_view text) {
  constexpr std::pair<char, char> kEscapes[] = {{'\\', '\\'}, {'n', '\n'}, {'r', '\r'}, {':', ':'}};
  std::string plain;
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '\\') {
      plain += text[at];
      continue;
    }
    if (++at == text.size()) return std::nullopt;
    bool known = false;
    for (const auto& [letter, byte] : kEscapes) {
      if (text[at] == letter) {
        plain += byte;
        known = true;
      }
    }
    if (!known) return std::nullopt;
  }
  return plain;
}

// The colon that ends a tag's name: the first one without a backslash before it.
size_t FindNameEnd(std::string_view line) {
  for (size_t at = 0; at < line.size(); ++at) {
    if (line[at] == '\\') {
      ++at;
    } else if (line[at] == ':') {
      return at;
    }
  }
  return std::string_view::npos;
}

std::optional<Tag> ParseTag(std::string_view line) {
  const size_t colon = FindNameEnd(line);
  if (colon == std::string_view::npos) return std::nullopt;
  std::string_view value = line.substr(colon + 1);
  if (value.starts_with(' ')) value.remove_prefix(1);
  std::optional<std::string> name = Unescape(line.substr(0, colon));
  std::optional<std::string> plain_value = Unescape(value);
  if (!name || !plain_value) return std::nullopt;
  return Tag{std::move(*name), std::move(*plain_value)};
}

class AttachmentEncoder final : public CVqAttachmentEncoder {
 public:
  CVqAttachmentInfoList* ConstructList() override { return new (std::nothrow) AttachmentInfoList; }
  void DestroyList(CVqAttachmentInfoList* list) override { delete static_cast<AttachmentInfoList*>(list); }

  [[nodiscard]] Result Parse(uint32_t* length, const char* text, CVqAttachmentInfoList* list) override {
    if (!length || (!text && *length > 0) || !list) return E_POINTER;
    try {
      return ParseText({text ? text : "", *length}, *static_cast<AttachmentInfoList*>(list));
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
  }

 private:
  [[nodiscard]] static Result ParseText(std::string_view text, AttachmentInfoList& list) {
    std::vector<Tag> list_tags;
    std::vector<std::vector<Tag>> items;
    int32_t line_number = 0;
    while (!text.empty()) {
      const size_t end = std::min(text.find('\n'), text.size());
      std::string_view line = text.substr(0, end);
      text.remove_prefix(std::min(end + 1, text.size()));
      ++line_number;
      if (line.ends_with('\r')) line.remove_suffix(1);
      if (line.empty()) continue;
      if (line == kItemSeparator) {
        items.emplace_back();
        continue;
      }
      std::optional<Tag> tag = ParseTag(line);
      if (!tag) {
        kLog.ErrorSL("An attachment list has a line that cannot be read", line_number, E_INVALIDARG);
        return E_INVALIDARG;
      }
      (items.empty() ? list_tags : items.back()).push_back(std::move(*tag));
    }
    list.Replace(std::move(list_tags), std::move(items));
    return kOk;
  }
};

}  // namespace

ZRBOND_EXPORT Result ZRBOND_STDCALL GetAttachmentEncoderDecoder(CVqAttachmentEncoder** encoder) {
  if (!encoder) return E_POINTER;
  *encoder = new (std::nothrow) AttachmentEncoder;
  return *encoder ? kOk : E_OUTOFMEMORY;
}
static_assert(std::is_same_v<decltype(GetAttachmentEncoderDecoder), GetAttachmentEncoderFunction>);

ZRBOND_EXPORT void ZRBOND_STDCALL FreeAttachmentEncoderDecoder(CVqAttachmentEncoder* encoder) {
  delete static_cast<AttachmentEncoder*>(encoder);
}
static_assert(std::is_same_v<decltype(FreeAttachmentEncoderDecoder), FreeAttachmentEncoderFunction>);

}  // namespace zrbond::standin
