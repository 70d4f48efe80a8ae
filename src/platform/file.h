// Open files, and operations on files and folders by path.
//
// Paths are UTF-8. On Linux `\` separates as `/` does, and a name that does not exist as spelled is matched without
// regard to case. The Windows rules of sharing and of the read-only attribute hold on every system, within one
// process too: a file that is open can be neither deleted nor renamed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/error.h"

namespace zrbond::platform {

// The system's own value for an open file. It can lie in a block shared with another module and be used there.
using FileHandle = int32_t;
inline constexpr FileHandle kNoFile = -1;

enum class OpenMode {
  kRead = 1,       // an existing file, for reading
  kCreate = 2,     // a new or emptied file, for writing
  kAppend = 3,     // a new or existing file, for writing, positioned at its end
  kReadWrite = 4,  // an existing file, for reading and writing
  kCreateNew = 5,  // a new file, for writing, private to the user on Linux; Error::kFileExists when there is one
  // As kCreateNew, for a name that the caller has made up to be unlike any other, such as a temporary file's. On Linux
  // a file whose name differs from it only in case does not count, so the folder is not listed to look for one.
  kCreateMadeUp = 6,
};

// What others may do with the file while it is open. An opening that does not agree with every other opening of the
// same file, in both directions, fails with Error::kSharingViolation.
enum class Sharing { kNone, kRead, kReadWrite };

enum class SeekFrom { kStart, kCurrent, kEnd };

// Works on an open file without owning it, for a handle that lies in a record. Nothing is buffered.
class FileView {
 public:
  constexpr explicit FileView(FileHandle handle) : handle_(handle) {}

  FileHandle handle() const { return handle_; }
  bool is_open() const { return handle_ != kNoFile; }

  // Reads up to `size` bytes. `*count` is smaller only at the end of the file.
  Error Read(void* buffer, size_t size, size_t* count) const;
  // Reads exactly `size` bytes; Error::kEndOfFile when fewer remain.
  Error ReadExactly(void* buffer, size_t size) const;
  // As a Seek and a ReadExactly, in one system call. It leaves the position unspecified.
  Error ReadAt(int64_t offset, void* buffer, size_t size) const;
  // Reads from the position to the end of the file.
  Error ReadToEnd(std::string* bytes) const;

  // Writes all of the bytes or fails.
  Error Write(const void* data, size_t size) const;
  Error Write(std::string_view bytes) const { return Write(bytes.data(), bytes.size()); }

  Error Seek(int64_t offset, SeekFrom from = SeekFrom::kStart, int64_t* position = nullptr) const;
  Error Size(int64_t* size) const;
  Error WriteTime(FileTime* time) const;
  // Makes the position the end of the file.
  Error Truncate() const;
  // Returns once what was written is on the disk.
  Error Flush() const;

 protected:
  FileHandle handle_;
};

// Owns an open file. Whoever has written calls Close, since the destructor cannot report a failure.
class File : public FileView {
 public:
  File() : FileView(kNoFile) {}
  // Takes over a handle that Release gave, in this module or another.
  explicit File(FileHandle handle) : FileView(handle) {}
  File(File&& other) noexcept : FileView(other.Release()) {}
  File& operator=(File&& other) noexcept {
    const File previous(std::exchange(handle_, other.Release()));
    return *this;
  }
  ~File() { IgnoreFailure(Close(), "a destructor has no one to tell"); }

  // Closes the file held before, if any, and opens `path`.
  Error Open(std::string_view path, OpenMode mode, Sharing sharing = Sharing::kRead);
  // The handle is gone whatever the result. Succeeds when nothing is open.
  Error Close();
  // Gives the handle up without closing it.
  [[nodiscard]] FileHandle Release() { return std::exchange(handle_, kNoFile); }
};

inline constexpr uint32_t kAttributeReadOnly = 0x01;
inline constexpr uint32_t kAttributeFolder = 0x10;
inline constexpr uint32_t kAttributeArchive = 0x20;

struct FileInfo {
  uint32_t attributes = 0;  // Windows attribute bits
  int64_t size = 0;
  FileTime write_time = 0;

  bool is_read_only() const { return (attributes & kAttributeReadOnly) != 0; }
  bool is_folder() const { return (attributes & kAttributeFolder) != 0; }
};

// Describes a file or folder, whoever has it open.
Error QueryFile(std::string_view path, FileInfo* info);
// Whether there is a file or a folder at the path.
bool PathExists(std::string_view path);
bool IsFolder(std::string_view path);

// A read-only file cannot be opened for writing, replaced or deleted (Error::kAccessDenied), even by an administrator.
Error SetReadOnly(std::string_view path, bool read_only);

enum class IfExists { kFail, kReplace };

// The copy has the write time and the read-only attribute of its source. A failure leaves the target as it was.
Error CopyFileTo(std::string_view source, std::string_view target, IfExists if_exists);
Error RenameFile(std::string_view source, std::string_view target, IfExists if_exists = IfExists::kFail);
Error RemoveFile(std::string_view path);

// Makes one folder, whose parent must exist.
Error MakeFolder(std::string_view path);
// Removes one empty folder.
Error RemoveFolder(std::string_view path);
// The names in a folder, sorted, without "." and "..".
Error ListFolder(std::string_view path, std::vector<std::string>* names);

// Reads a file even while someone is writing it.
Error ReadWholeFile(std::string_view path, std::string* bytes);
// Gives the file these bytes as a whole: they are written beside it and then take its place, so that a crash or a full
// disk leaves the old file, or none, rather than a torn one. A device is written as it is.
Error WriteWholeFile(std::string_view path, std::string_view bytes);

// Gives a closed file that was written and flushed beside `target` the target's name, in place of any file there, and
// returns once the new name is on the disk. A crash leaves the old file or the new one. Fails as RenameFile does.
Error InstallFile(std::string_view source, std::string_view target);

// Removes what a crashed run left in a folder: the files whose names are the prefix, six characters and ".tmp" (the
// names that TemporaryFile gives), that nobody has open, and that were last written before `written_before` (0: at
// any time). What cannot be removed stays.
void RemoveLeftovers(std::string_view folder, std::string_view prefix, FileTime written_before = 0);

}  // namespace zrbond::platform
