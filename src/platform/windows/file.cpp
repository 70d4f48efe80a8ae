/*
 * Opens files and moves bytes through synchronous Win32 handles. File::Open looks the mode up in a
 * table, and the object takes over the new handle only after each step has succeeded. The FileView
 * methods work on that handle; Read, Write, Seek and Truncate share its one file pointer, so their
 * order matters. Transfers loop because one call is given at most MAXLONG bytes.
 */
#include "platform/file.h"

#include <algorithm>

#include "platform/return_if.h"
#include "platform/windows/system.h"

namespace zrbond::platform {
namespace {

using windows::ErrorUnless;
using windows::SystemHandleOf;

struct Opening {
  OpenMode mode;
  DWORD access;
  DWORD creation;
};
constexpr Opening kOpenings[] = {
    {OpenMode::kRead, GENERIC_READ, OPEN_EXISTING},
    {OpenMode::kCreate, GENERIC_WRITE, CREATE_ALWAYS},
    {OpenMode::kAppend, GENERIC_WRITE, OPEN_ALWAYS},
    {OpenMode::kReadWrite, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING},
    {OpenMode::kCreateNew, GENERIC_WRITE, CREATE_NEW},
    {OpenMode::kCreateMadeUp, GENERIC_WRITE, CREATE_NEW},
};
// Indexed by the numeric value of Sharing, as kOrigins is by that of SeekFrom, so the entries must
// keep the order of those enumerations. kOpenings is searched instead and may be in any order.
constexpr DWORD kShareModes[] = {0, FILE_SHARE_READ, FILE_SHARE_READ | FILE_SHARE_WRITE};
constexpr DWORD kOrigins[] = {FILE_BEGIN, FILE_CURRENT, FILE_END};

// As much of `size` as one call can move.
DWORD Portion(size_t size) { return static_cast<DWORD>(std::min<size_t>(size, MAXLONG)); }

}  // namespace

Error File::Open(std::string_view path, OpenMode mode, Sharing sharing) {
  // The old file is closed first, so a failed opening does not bring it back.
  RETURN_IF_ERROR(Close());
  const auto* const opening = std::ranges::find(kOpenings, mode, &Opening::mode);
  if (opening == std::end(kOpenings)) return Error::kInvalidParameter;
  const std::wstring wide_path = windows::WidePath(path);
  const bool is_new = mode == OpenMode::kCreateNew || mode == OpenMode::kCreateMadeUp;
  // New files are left out because CREATE_NEW itself fails on an existing name, and the caller
  // then learns that the file exists.
  if (mode != OpenMode::kRead && !is_new && windows::IsReadOnly(wide_path)) return Error::kAccessDenied;

  File file(
      windows::FileHandleOf(CreateFileW(wide_path.c_str(), opening->access, kShareModes[static_cast<size_t>(sharing)],
                                        nullptr, opening->creation, FILE_ATTRIBUTE_NORMAL, nullptr)));
  if (!file.is_open()) return windows::LastError();
  // OPEN_ALWAYS starts at offset 0, where writing would overwrite the existing content. The
  // pointer is placed just once; a later Seek can move it away from the end.
  if (mode == OpenMode::kAppend) RETURN_IF_ERROR(file.Seek(0, SeekFrom::kEnd));
  *this = std::move(file);
  return Error::kOk;
}

// Release gives up the handle before the result is known, so a failed close is not tried again on
// the same handle.
Error File::Close() { return is_open() ? ErrorUnless(CloseHandle(SystemHandleOf(Release()))) : Error::kOk; }

// Reaching the end is no error: with 4 bytes left and 10 wanted, the first turn moves 4, the
// second 0, and *count is 4.
Error FileView::Read(void* buffer, size_t size, size_t* count) const {
  *count = 0;
  while (*count < size) {
    DWORD moved = 0;
    char* const rest = static_cast<char*>(buffer) + *count;
    RETURN_IF_ERROR(ErrorUnless(ReadFile(SystemHandleOf(handle_), rest, Portion(size - *count), &moved, nullptr)));
    if (moved == 0) break;
    *count += moved;
  }
  return Error::kOk;
}

// Fills the whole buffer or fails, unlike Read. On a synchronous handle the system also moves the
// file pointer, so a following Read continues after these bytes.
Error FileView::ReadAt(int64_t offset, void* buffer, size_t size) const {
  if (offset < 0) return Error::kNegativeSeek;
  for (size_t done = 0; done < size;) {
    const uint64_t start = static_cast<uint64_t>(offset) + done;
    OVERLAPPED place = {};
    // The offset is passed in two halves: 0x100000010 becomes Offset 0x10 and OffsetHigh 1.
    place.Offset = static_cast<DWORD>(start);
    place.OffsetHigh = static_cast<DWORD>(start >> 32);
    DWORD moved = 0;
    char* const rest = static_cast<char*>(buffer) + done;
    RETURN_IF_ERROR(ErrorUnless(ReadFile(SystemHandleOf(handle_), rest, Portion(size - done), &moved, &place)));
    if (moved == 0) return Error::kEndOfFile;
    done += moved;
  }
  return Error::kOk;
}

Error FileView::Write(const void* data, size_t size) const {
  for (size_t done = 0; done < size;) {
    DWORD moved = 0;
    const char* const rest = static_cast<const char*>(data) + done;
    RETURN_IF_ERROR(ErrorUnless(WriteFile(SystemHandleOf(handle_), rest, Portion(size - done), &moved, nullptr)));
    // Without this test a write that succeeds but moves nothing would repeat forever.
    if (moved == 0) return Error::kDiskFull;
    done += moved;
  }
  return Error::kOk;
}

Error FileView::Seek(int64_t offset, SeekFrom from, int64_t* position) const {
  const LARGE_INTEGER distance = {.QuadPart = offset};
  LARGE_INTEGER reached = {};
  RETURN_IF_ERROR(
      ErrorUnless(SetFilePointerEx(SystemHandleOf(handle_), distance, &reached, kOrigins[static_cast<size_t>(from)])));
  if (position) *position = reached.QuadPart;
  return Error::kOk;
}

Error FileView::Size(int64_t* size) const {
  LARGE_INTEGER length = {};
  RETURN_IF_ERROR(ErrorUnless(GetFileSizeEx(SystemHandleOf(handle_), &length)));
  *size = length.QuadPart;
  return Error::kOk;
}

Error FileView::WriteTime(FileTime* time) const {
  FILETIME written = {};
  RETURN_IF_ERROR(ErrorUnless(GetFileTime(SystemHandleOf(handle_), nullptr, nullptr, &written)));
  *time = windows::FileTimeOf(written);
  return Error::kOk;
}

// Cuts or extends the file at the current file pointer, so Seek to the wanted length first.
Error FileView::Truncate() const { return ErrorUnless(SetEndOfFile(SystemHandleOf(handle_))); }

Error FileView::Flush() const { return ErrorUnless(FlushFileBuffers(SystemHandleOf(handle_))); }

}  // namespace zrbond::platform
