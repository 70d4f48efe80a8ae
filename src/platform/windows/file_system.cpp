// The operations of file.h that work by path.
#include <algorithm>

#include "platform/file.h"
#include "platform/native.h"
#include "platform/paths.h"
#include "platform/return_if.h"
#include "platform/windows/system.h"

namespace zrbond::platform {
namespace {

using windows::ErrorUnless;
using windows::LastError;
using windows::WidePath;

// Search handles must be ended with FindClose; CloseHandle does not accept them.
struct EndSearch {
  void operator()(HANDLE search) const { FindClose(search); }
};

}  // namespace

Error QueryFile(std::string_view path, FileInfo* info) {
  WIN32_FILE_ATTRIBUTE_DATA data = {};
  RETURN_IF_ERROR(ErrorUnless(GetFileAttributesExW(WidePath(path).c_str(), GetFileExInfoStandard, &data)));
  info->attributes = data.dwFileAttributes;
  info->size = windows::Join(data.nFileSizeHigh, data.nFileSizeLow);
  info->write_time = windows::FileTimeOf(data.ftLastWriteTime);
  return Error::kOk;
}

Error SetReadOnly(std::string_view path, bool read_only) {
  FileInfo info;
  // The present attributes are read first so that the others, such as hidden, survive the change.
  RETURN_IF_ERROR(QueryFile(path, &info));
  const DWORD attributes = read_only ? info.attributes | kAttributeReadOnly : info.attributes & ~kAttributeReadOnly;
  // Clearing the bit may leave 0, when read-only was the only attribute. FILE_ATTRIBUTE_NORMAL is
  // how the system is told that a file has none.
  return ErrorUnless(SetFileAttributesW(WidePath(path).c_str(), attributes ? attributes : FILE_ATTRIBUTE_NORMAL));
}

// Overwrites an existing target. An error from the attribute step comes back although the content
// has already been copied.
Error native::CopyOver(std::string_view source, std::string_view target) {
  RETURN_IF_ERROR(ErrorUnless(CopyFileW(WidePath(source).c_str(), WidePath(target).c_str(), /*bFailIfExists=*/FALSE)));
  // Wine leaves the attributes of an existing target alone.
  return windows::IsReadOnly(WidePath(source)) ? SetReadOnly(target, true) : Error::kOk;
}

Error RenameFile(std::string_view source, std::string_view target, IfExists if_exists) {
  const bool replace = if_exists == IfExists::kReplace;
  const std::wstring to = WidePath(target);
  if (replace && windows::IsReadOnly(to)) return Error::kAccessDenied;
  // Without the replace flag an existing target makes the move fail. Copying is not allowed
  // either, so a file cannot be moved to another volume this way.
  return ErrorUnless(MoveFileExW(WidePath(source).c_str(), to.c_str(), replace ? MOVEFILE_REPLACE_EXISTING : 0));
}

// Returns an empty string for a device, which cannot be replaced by renaming a file over it. A
// path whose attributes cannot be read, for instance because nothing is there yet, is returned
// unchanged.
std::string native::ReplacementTarget(std::string_view path) {
  const DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
  const bool is_device = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DEVICE) != 0;
  return is_device ? std::string() : std::string(path);
}

// The system's journal keeps a rename that has been written through.
Error InstallFile(std::string_view source, std::string_view target) {
  const std::wstring to = WidePath(target);
  if (windows::IsReadOnly(to)) return Error::kAccessDenied;
  return ErrorUnless(
      MoveFileExW(WidePath(source).c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
}

Error RemoveFile(std::string_view path) { return ErrorUnless(DeleteFileW(WidePath(path).c_str())); }

Error MakeFolder(std::string_view path) { return ErrorUnless(CreateDirectoryW(WidePath(path).c_str(), nullptr)); }

// The system removes only an empty folder, so its content has to go first.
Error RemoveFolder(std::string_view path) { return ErrorUnless(RemoveDirectoryW(WidePath(path).c_str())); }

Error ListFolder(std::string_view path, std::vector<std::string>* names) {
  // Cleared before the search, so a failure never leaves names of an earlier listing. One that
  // occurs midway leaves those found so far, unsorted.
  names->clear();
  WIN32_FIND_DATAW entry = {};
  const HANDLE first = FindFirstFileW(WidePath(JoinPath(path, "*")).c_str(), &entry);
  if (first == INVALID_HANDLE_VALUE) return LastError();
  const std::unique_ptr<void, EndSearch> search(first);
  do {
    const std::wstring_view name = entry.cFileName;
    if (name != L"." && name != L"..") names->push_back(windows::Narrow(name));
  } while (FindNextFileW(search.get(), &entry));
  // FindNextFileW returns false both at the end and on failure, and only the last error tells them
  // apart. Nothing that could change it may come between the loop and this test.
  if (GetLastError() != ERROR_NO_MORE_FILES) return LastError();
  // The order in which the system lists entries depends on the file system; sorting by UTF-8 bytes
  // makes it the same everywhere.
  std::ranges::sort(*names);
  return Error::kOk;
}

}  // namespace zrbond::platform
