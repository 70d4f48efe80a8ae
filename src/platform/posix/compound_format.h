// The layout of a compound file: a header, then sectors of the same size. A sector table links the sectors of each
// stream, of the directory and of the tables themselves; streams shorter than the cutoff lie in 64-byte pieces within
// the mini stream, which the root entry holds. Each storage's elements form a binary tree of directory entries, ordered
// by the length of their names, then by their upper-cased names.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/abi.h"

namespace zrbond::platform::posix {

// What this system writes: 512-byte sectors. Files of 4096-byte sectors are read too.
inline constexpr uint32_t kSectorShift = 9;
inline constexpr uint32_t kSectorSize = 1U << kSectorShift;
inline constexpr uint32_t kMiniSectorShift = 6;
inline constexpr uint32_t kMiniSectorSize = 1U << kMiniSectorShift;
inline constexpr uint32_t kMiniStreamCutoff = 4096;  // smaller streams lie in the mini stream
inline constexpr uint32_t kIdsPerSector = kSectorSize / sizeof(uint32_t);
inline constexpr uint32_t kHeaderDifatCount = 109;
inline constexpr uint32_t kIdsPerDifatSector = kIdsPerSector - 1;  // the last one links to the next

inline constexpr uint32_t kFreeSector = 0xFFFFFFFF;
inline constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
inline constexpr uint32_t kFatSectorMark = 0xFFFFFFFD;
inline constexpr uint32_t kDifatSectorMark = 0xFFFFFFFC;
inline constexpr uint32_t kNoEntry = 0xFFFFFFFF;

inline constexpr uint8_t kStorageEntry = 1;
inline constexpr uint8_t kStreamEntry = 2;
inline constexpr uint8_t kRootEntry = 5;
inline constexpr uint8_t kBlack = 1;

inline constexpr std::u16string_view kRootName = u"Root Entry";

ZRBOND_BEGIN_STORED
struct FileHeader {
  uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  uint8_t class_id[16] = {};
  uint16_t minor_version = 0x3E;
  uint16_t major_version = 3;
  uint16_t byte_order = 0xFFFE;
  uint16_t sector_shift = kSectorShift;
  uint16_t mini_sector_shift = kMiniSectorShift;
  uint8_t reserved[6] = {};
  uint32_t directory_sectors = 0;  // not counted with 512-byte sectors
  uint32_t fat_sectors = 0;
  uint32_t first_directory_sector = 0;
  uint32_t transaction = 0;
  uint32_t mini_stream_cutoff = kMiniStreamCutoff;
  uint32_t first_mini_fat_sector = kEndOfChain;
  uint32_t mini_fat_sectors = 0;
  uint32_t first_difat_sector = kEndOfChain;
  uint32_t difat_sectors = 0;
  uint32_t difat[kHeaderDifatCount] = {};
};

struct DirectoryEntry {
  char16_t name[32] = {};
  uint16_t name_size = 0;  // in bytes, with the closing NUL
  uint8_t type = 0;
  uint8_t color = kBlack;
  uint32_t left = kNoEntry;
  uint32_t right = kNoEntry;
  uint32_t child = kNoEntry;
  uint8_t class_id[16] = {};
  uint32_t state = 0;
  uint64_t created = 0;
  uint64_t modified = 0;
  uint32_t start = kEndOfChain;
  uint64_t size = 0;
};
ZRBOND_END_STORED
static_assert(sizeof(FileHeader) == kSectorSize);
static_assert(sizeof(DirectoryEntry) == 128);

inline constexpr uint32_t kEntriesPerSector = kSectorSize / sizeof(DirectoryEntry);

// How many units of `unit` bytes hold `count` bytes.
inline constexpr uint64_t CeilDiv(uint64_t count, uint64_t unit) { return (count + unit - 1) / unit; }

}  // namespace zrbond::platform::posix
