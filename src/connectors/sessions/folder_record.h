// The library's own copies of what a connector says about a folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "peers/connector_requests.h"
#include "zrbond/base.h"

namespace zrbond {

// The opaque bytes by which a connector knows a folder.
class FolderKey {
 public:
  FolderKey() = default;
  explicit FolderKey(std::string_view bytes) : bytes_(bytes) {}
  // Empty for a null address or a length below 1.
  FolderKey(const void* bytes, int64_t length);

  const std::string& bytes() const { return bytes_; }
  // The bytes without one closing NUL, which some connectors count and others do not. Keys are compared by these.
  std::string_view Significant() const;
  // The decimal number that the key starts with, as ZRWhatFolder and ZRWhatParentFolder take it; 0 when there is none.
  uint32_t Number() const;

  friend bool operator==(const FolderKey& a, const FolderKey& b) { return a.Significant() == b.Significant(); }

 private:
  std::string bytes_;
};

// A FolderInfo that owns its texts.
struct FolderRecord {
  uint32_t first_word = 0;
  std::string name;
  uint32_t section_type = 0;
  uint32_t flags = 0;
  FolderKey key;
  bool has_extra = false;  // the extra text itself is not kept: the connector gets an empty one back

  // For handing to a connector. It points into this record.
  FolderInfo View() const;
};

// SE_E_CONNECTOR_REQUEST_FAILED for a folder without a name, or without the key whose length it gives.
[[nodiscard]] Result DuplicateFolderInfo(FolderRecord* destination, const FolderInfo& source);

}  // namespace zrbond
