// The entries of a profile's multi-file map, which says which folders belong to which data file of a section pair.
// The operations on the map are those of CZRXProfile.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/abi.h"
#include "runtime/memory/counted_string.h"

namespace zrbond {

inline constexpr uint32_t kFileMapSingleList = 0;  // both list heads denote one list
inline constexpr uint32_t kFileMapTwoLists = 1;    // every mode but 0 acts as this one

// The name of the entry that stands for the section itself, and the file index that it owns.
inline constexpr std::string_view kSectionEntryName = "__SECTION__";
inline constexpr int32_t kSectionFileIndex = 0;
inline constexpr uint32_t kFirstFileIndex = 1;  // of those that are handed out

inline constexpr uint32_t kFileMapPrimary = 0x1;  // in FileMapEntry::flags

// A copy of one entry. A text ends at its first NUL once it is in the map.
struct FileMapEntry {
  std::string key;
  std::string name;  // unique within its list
  std::string extra;
  uint32_t flags = 0;
  uint64_t value = 0;

  bool operator==(const FileMapEntry&) const = default;
};

ZRBOND_BEGIN_SHARED

// An entry as it is linked into a profile, where the translator engine reads it.
struct FileMapNode {
  int32_t file_index = 0;
  CountedString key;
  CountedString name;
  CountedString extra;
  uint32_t flags = 0;
  uint64_t value = 0;
  uint32_t is_section_file = 0;  // set by SelectFileMap only, and not stored
  FileMapNode* next = nullptr;
};

ZRBOND_END_SHARED

ZRBOND_ASSERT_SHARED_SIZE(FileMapNode, 48);

}  // namespace zrbond
