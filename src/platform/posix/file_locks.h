// Marks on an open file that other openings can see, in this process and in others.
//
// They are locks on bytes far beyond any file's end, owned by the open file description: the system drops them when it
// is closed, also when its process is killed.
#pragma once

#include <cstdint>
#include <string>

#include "platform/error.h"
#include "platform/file.h"

namespace zrbond::platform::posix {

// Positions run from 0 to kMarkPositions - 1.
inline constexpr int64_t kMarkPositions = int64_t{1} << 60;

// Any number of readable openings can mark one position; a write-only opening must have it to itself.
Error SetMark(FileHandle file, int64_t position);
// Whether another opening has marked any of `count` positions.
bool IsMarkedByOthers(FileHandle file, int64_t first, int64_t count);

// Keeps other openings from looking at the marks and setting their own for a short while.
class MarkGuard {
 public:
  explicit MarkGuard(FileHandle file);
  MarkGuard(const MarkGuard&) = delete;
  MarkGuard& operator=(const MarkGuard&) = delete;
  ~MarkGuard();

 private:
  FileHandle file_;
};

// Whether the open file still is the one at the path. Marks on a file that has been replaced exclude nobody.
bool IsFileAt(FileHandle file, const std::string& native_path);

// Applies the Windows rules of sharing to a new opening, and marks the file for those that come later.
Error ClaimSharing(FileHandle file, bool reads, bool writes, Sharing sharing);
// Whether any opening has claimed the file.
bool IsInUse(const std::string& native_path);

}  // namespace zrbond::platform::posix
