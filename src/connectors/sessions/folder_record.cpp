#include "connectors/sessions/folder_record.h"

#include <charconv>

#include "zrbond/result_codes.h"

namespace zrbond {

FolderKey::FolderKey(const void* bytes, int64_t length) {
  if (bytes && length > 0) bytes_.assign(static_cast<const char*>(bytes), static_cast<size_t>(length));
}

std::string_view FolderKey::Significant() const {
  std::string_view bytes = bytes_;
  if (bytes.ends_with('\0')) bytes.remove_suffix(1);
  return bytes;
}

uint32_t FolderKey::Number() const {
  int64_t number = 0;  // wide enough for connectors that write their numbers signed
  std::from_chars(bytes_.data(), bytes_.data() + bytes_.size(), number);
  return static_cast<uint32_t>(number);
}

FolderInfo FolderRecord::View() const {
  const std::string& key_bytes = key.bytes();
  return {.first_word = first_word,
          .name = name.c_str(),
          .section_type = section_type,
          .flags = flags,
          .key_length = static_cast<uint32_t>(key_bytes.size()),
          .key = key_bytes.empty() ? nullptr : key_bytes.c_str(),
          .extra = has_extra ? "" : nullptr};
}

Result DuplicateFolderInfo(FolderRecord* destination, const FolderInfo& source) {
  if (!source.name || (!source.key && source.key_length != 0)) return SE_E_CONNECTOR_REQUEST_FAILED;
  *destination = {.first_word = source.first_word,
                  .name = source.name,
                  .section_type = source.section_type,
                  .flags = source.flags,
                  .key = FolderKey(source.key, source.key_length),
                  .has_extra = source.extra != nullptr};
  return kOk;
}

}  // namespace zrbond
